#pragma once
#include "engine/render/Drawable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextAlignment { Left, Center, Right };
enum class FontStyle { Normal, Bold };

// A text label in the object's x/y plane, readable from a camera looking along +z. One em (the
// font's ascent to descent) is characterSize * fontSize / 10 world units before the object's scale
// (fontSize 0 means 13). The anchor says which point of the text block sits at the object's origin;
// alignment places the lines within the block. Rich text tags <color=#rrggbb[aa]> or <color=name>
// ... </color> colour runs; <b>, <i> and <size> tags are accepted and dropped.
class TextMesh : public Drawable {
public:
    struct GlyphQuad {
        Vector2 min, max;     // local units
        Vector2 uvMin, uvMax; // in the font atlas
        Color tint;           // from rich text, multiplied with color
    };

    TextMesh() : Drawable(DrawableKind::Text) {}

    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    float characterSize() const { return characterSize_; }
    void setCharacterSize(float size);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor anchor);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle style);
    float tabSize() const { return tabSize_; }
    void setTabSize(float spaces);
    bool richText() const { return richText_; }
    void setRichText(bool on);
    // Draws the letters a-z as capitals, the house style of titles and captions; text() keeps the
    // text as it was set.
    bool capitals() const { return capitals_; }
    void setCapitals(bool on);
    // Null means DejaVu Sans in the chosen style.
    void setFont(std::shared_ptr<Font> font);
    // The font drawn with (may be null when no font could be loaded: nothing is drawn).
    const std::shared_ptr<Font>& font() const;

    Color color = Color::White();
    // Moves the text along the object's z (towards the camera when negative).
    float offsetZ = 0;

    // Size of the text block in local units (before the object's scale).
    Vector2 LocalSize() const;
    float width() const { return LocalSize().x; }
    float height() const { return LocalSize().y; }
    // Lower-left corner of the text block in local space.
    Vector2 LocalOrigin() const;
    // The laid-out glyphs, recomputed after any change.
    const std::vector<GlyphQuad>& Quads() const;

    Bounds bounds() const override;

private:
    void MarkDirty() { dirty_ = true; }
    void Layout() const;

    std::string text_;
    int fontSize_ = 0;
    float characterSize_ = 1;
    float lineSpacing_ = 1;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    FontStyle fontStyle_ = FontStyle::Normal;
    float tabSize_ = 4;
    bool richText_ = true;
    bool capitals_ = false;
    std::shared_ptr<Font> font_;

    mutable bool dirty_ = true;
    mutable std::shared_ptr<Font> usedFont_;
    mutable std::vector<GlyphQuad> quads_;
    mutable Vector2 size_{0};
    mutable Vector2 origin_{0};
    // Scratch for layout, kept to avoid allocating on every text change.
    mutable std::vector<float> lineWidths_;
    mutable std::vector<size_t> lineStarts_; // first quad of each line, and the end
};

} // namespace engine
