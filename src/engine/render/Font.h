#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

// A TrueType font baked into a signed-distance atlas (ASCII, Latin-1 and common punctuation), which
// stays sharp at any size on screen. Metrics and layout work without a GL context; the atlas pixels
// are rendered on first use of atlas(), or read back from the cache folder (CacheFile) where an earlier
// run left them for the same font file and layout. Units of metrics are pixels of the bake size.
class Font {
public:
    struct Glyph {
        Vector2 min{0}, max{0};     // quad relative to the pen on the baseline, y up
        Vector2 uvMin{0}, uvMax{0}; // in the atlas
        float advance = 0;
        bool visible = false; // false for spaces
    };

    // DejaVu Sans (or Bold) from the system fonts, loaded once; null (and a log line) when missing.
    static std::shared_ptr<Font> Default(bool bold = false);
    // Null (and a log line) when the file cannot be read or is no font.
    static std::shared_ptr<Font> Load(const std::string& path, float bakePixelHeight = 48);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float bakeSize() const { return bakeSize_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; } // negative: below the baseline
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // The glyph of a code point; unknown ones get '?'.
    const Glyph& GetGlyph(std::uint32_t codepoint) const;
    // Extra advance between a pair of code points.
    float Kerning(std::uint32_t left, std::uint32_t right) const;
    // Width of the widest line of plain text when one em (ascent - descent) is `emSize` units.
    float MeasureWidth(std::string_view utf8, float emSize) const;

    // The distance field atlas (R8); 0.5 is the glyph edge.
    const std::shared_ptr<Texture>& atlas();
    const std::string& path() const { return path_; }

    // Next code point of UTF-8 text at `i` (advanced past it); malformed bytes read as '?'.
    static std::uint32_t NextCodepoint(std::string_view text, size_t& i);

    static constexpr int Padding = 6;

private:
    Font() = default;
    // The atlas cache file's version: it changes with anything the pixels depend on.
    std::string AtlasVersion() const;
    struct Placement {
        std::uint32_t codepoint;
        int x, y, w, h; // in the atlas, y from the top
    };

    std::string path_;
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    float bakeSize_ = 48;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::vector<Glyph> latin_; // code points 0-255
    std::unordered_map<std::uint32_t, Glyph> extra_;
    std::vector<Placement> placements_;
    int atlasWidth_ = 1024, atlasHeight_ = 0;
    std::shared_ptr<Texture> atlas_;
};

} // namespace engine
