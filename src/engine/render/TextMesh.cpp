/*
 * Turns a string with colour tags into positioned, tinted glyph quads in the object's local space.
 * Setters store a value and mark the layout stale; the const getters for font, size, origin and
 * quads run Layout() first when it is stale, so several changes in a row cost one layout. Layout()
 * places glyphs in the font's bake pixels, then aligns the lines, moves the anchor to the origin
 * and scales to local units. The world bounds come from that same cached size and origin.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"
#include "engine/render/Font.h"

#include <cstdlib>

namespace engine {
namespace {

// Reads two hex digits per channel: "ff8000" gives 255, 128, 0 and keeps the preset alpha of 255,
// while eight digits set alpha too. out is written only on success.
bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        char buf[3] = {hex[i * 2], hex[i * 2 + 1], 0};
        char* end = nullptr;
        v[i] = static_cast<unsigned>(std::strtoul(buf, &end, 16));
        // strtoul stops at the first character it cannot use, so "fg" ends after one and fails
        // here.
        if (end != buf + 2) return false;
    }
    out = Color::Rgb(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
    return true;
}

bool ParseColorValue(std::string_view v, Color& out) {
    // The length test keeps size() - 2 from wrapping below zero on a lone quote.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') return ParseHexColor(v.substr(1), out);
    struct Named {
        const char* name;
        Color color;
    };
    // Names match exactly, in lower case. "green" is the half-bright one; full green is "lime".
    static const Named names[] = {{"red", Color::Red()},
                                  {"green", Color(0, 0.5f, 0, 1)},
                                  {"lime", Color::Green()},
                                  {"blue", Color::Blue()},
                                  {"white", Color::White()},
                                  {"black", Color::Black()},
                                  {"yellow", Color::Yellow()},
                                  {"cyan", Color(0, 1, 1, 1)},
                                  {"magenta", Color(1, 0, 1, 1)},
                                  {"grey", Color(0.5f, 0.5f, 0.5f, 1)},
                                  {"gray", Color(0.5f, 0.5f, 0.5f, 1)},
                                  {"orange", Color(1, 0.65f, 0, 1)}};
    for (const Named& n : names)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

} // namespace

void TextMesh::setText(std::string_view text) {
    // Setting the same text every frame keeps the finished layout.
    if (text == text_) return;
    text_.assign(text);
    MarkDirty();
}

void TextMesh::setFontSize(int size) {
    // Negative sizes become 0, which Layout() reads as 13.
    fontSize_ = std::max(0, size);
    MarkDirty();
}

void TextMesh::setCharacterSize(float size) {
    characterSize_ = size;
    MarkDirty();
}

void TextMesh::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    MarkDirty();
}

void TextMesh::setAnchor(TextAnchor anchor) {
    anchor_ = anchor;
    MarkDirty();
}

void TextMesh::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    MarkDirty();
}

void TextMesh::setFontStyle(FontStyle style) {
    fontStyle_ = style;
    MarkDirty();
}

void TextMesh::setTabSize(float spaces) {
    tabSize_ = spaces;
    MarkDirty();
}

void TextMesh::setCapitals(bool on) {
    if (capitals_ == on) return;
    capitals_ = on;
    MarkDirty();
}

void TextMesh::setRichText(bool on) {
    richText_ = on;
    MarkDirty();
}

void TextMesh::setFont(std::shared_ptr<Font> font) {
    font_ = std::move(font);
    MarkDirty();
}

const std::shared_ptr<Font>& TextMesh::font() const {
    if (dirty_) Layout();
    return usedFont_;
}

Vector2 TextMesh::LocalSize() const {
    if (dirty_) Layout();
    return size_;
}

Vector2 TextMesh::LocalOrigin() const {
    if (dirty_) Layout();
    return origin_;
}

// The next layout refills this same vector, so don't hold references to its elements across a
// change.
const std::vector<TextMesh::GlyphQuad>& TextMesh::Quads() const {
    if (dirty_) Layout();
    return quads_;
}

void TextMesh::Layout() const {
    // Cleared before the font check: with no font the result stays empty, and no new attempt is
    // made until a setter marks the text dirty.
    dirty_ = false;
    quads_.clear();
    lineWidths_.clear();
    size_ = origin_ = Vector2(0);
    // The style only picks between the default fonts; a font given through setFont() is used as it
    // is.
    usedFont_ = font_ ? font_ : Font::Default(fontStyle_ == FontStyle::Bold);
    if (!usedFont_) return;
    const Font& f = *usedFont_;

    // Pass 1, in bake pixels: pen runs along each baseline, line i sits lineAdvance * i below the first.
    const float lineAdvance = f.lineHeight() * lineSpacing_;
    const float spaceAdvance = f.GetGlyph(' ').advance;
    // Kept between layouts: a label changed every frame (a speed read-out) lays out without allocating.
    std::vector<size_t>& lineStarts = lineStarts_;
    // Each finished line appends the quad count so far, giving one entry more than there are
    // lines, so pass 2 can read lineStarts[l + 1] for the last line as well.
    lineStarts.assign(1, 0);
    Color tint = Color::White();
    Color tintStack[8];
    int tintDepth = 0;
    float pen = 0;
    std::uint32_t prev = 0;
    int line = 0;
    for (size_t i = 0; i < text_.size();) {
        // An unknown tag, a colour that does not parse or a '<' without '>' falls through and is
        // drawn as ordinary text.
        if (richText_ && text_[i] == '<') {
            size_t close = text_.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text_.data() + i + 1, close - i - 1);
                bool known = true;
                Color c;
                if (tag.substr(0, 6) == "color=" && ParseColorValue(tag.substr(6), c)) {
                    if (tintDepth < 8) tintStack[tintDepth++] = tint;
                    tint = c;
                } else if (tag == "/color") {
                    // A closing tag with nothing open goes back to white.
                    tint = tintDepth > 0 ? tintStack[--tintDepth] : Color::White();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag.substr(0, 5) == "size=" ||
                           tag == "/size") {
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        std::uint32_t cp = Font::NextCodepoint(text_, i);
        if (capitals_ && cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
        // Dropped so that "\r\n" breaks the line once.
        if (cp == '\r') continue;
        if (cp == '\n') {
            lineWidths_.push_back(pen);
            lineStarts.push_back(quads_.size());
            pen = 0;
            prev = 0;
            ++line;
            continue;
        }
        if (cp == '\t') {
            // A fixed step from wherever the pen is, not a jump to the next tab column.
            pen += spaceAdvance * tabSize_;
            prev = 0;
            continue;
        }
        if (prev) pen += f.Kerning(prev, cp);
        const Font::Glyph& g = f.GetGlyph(cp);
        // Glyphs without a picture move the pen but add no quad, so quad indices are not character
        // indices.
        if (g.visible) {
            const float baseline = -lineAdvance * line;
            quads_.push_back(
                {{pen + g.min.x, baseline + g.min.y}, {pen + g.max.x, baseline + g.max.y}, g.uvMin, g.uvMax, tint});
        }
        pen += g.advance;
        prev = cp;
    }
    // The last line has no '\n' to close it. This also makes lines at least 1, even for empty
    // text, so lines - 1 below cannot wrap.
    lineWidths_.push_back(pen);
    lineStarts.push_back(quads_.size());

    float blockWidth = 0;
    for (float w : lineWidths_) blockWidth = std::max(blockWidth, w);
    const size_t lines = lineWidths_.size();
    const float top = f.ascent();
    const float bottom = f.descent() - lineAdvance * static_cast<float>(lines - 1);

    // Pass 2: align each line in the block, then put the anchor point at the origin.
    for (size_t l = 0; l < lines; ++l) {
        // In a block 100 wide, a line of 60 shifts by 20 when centred and by 40 when
        // right-aligned.
        float shift = alignment_ == TextAlignment::Left     ? 0
                      : alignment_ == TextAlignment::Center ? (blockWidth - lineWidths_[l]) * 0.5f
                                                            : blockWidth - lineWidths_[l];
        for (size_t q = lineStarts[l]; q < lineStarts[l + 1]; ++q) {
            quads_[q].min.x += shift;
            quads_[q].max.x += shift;
        }
    }
    // Relies on the order of TextAnchor, three columns per row: MiddleRight is 5, so column 2 and
    // row 1.
    const int a = static_cast<int>(anchor_);
    const int column = a % 3, row = a / 3;
    const float ax = column == 0 ? 0 : column == 1 ? blockWidth * 0.5f : blockWidth;
    const float ay = row == 0 ? top : row == 1 ? (top + bottom) * 0.5f : bottom;
    // With characterSize 1 and fontSize 0 an em is 1 * 13 / 10 = 1.3 units; k then converts bake
    // pixels to local units.
    const float em = characterSize_ * static_cast<float>(fontSize_ > 0 ? fontSize_ : 13) / 10.f;
    const float k = em / f.bakeSize();
    for (GlyphQuad& q : quads_) {
        // The anchor is still in bake pixels, so it is subtracted before scaling.
        q.min = (q.min - Vector2(ax, ay)) * k;
        q.max = (q.max - Vector2(ax, ay)) * k;
    }
    size_ = Vector2(blockWidth, top - bottom) * k;
    origin_ = Vector2(-ax, bottom - ay) * k;
}

Bounds TextMesh::bounds() const {
    Vector2 o = LocalOrigin(), s = LocalSize();
    // A flat box at offsetZ, which is read here and needs no new layout when it changes.
    Bounds local = Bounds::FromMinMax(Vector3(o, offsetZ), Vector3(o + s, offsetZ));
    return local.Transformed(transform().localToWorldMatrix());
}

} // namespace engine
