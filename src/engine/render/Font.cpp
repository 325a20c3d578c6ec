/*
 * Turns a TrueType file into glyph metrics and a distance-field atlas in two stages. Load reads
 * the file, scales the metrics and reserves an atlas box for each visible glyph; the first call to
 * atlas() fills in the pixels, from a cache file if its version matches, otherwise by drawing each
 * placement. Both stages share the same scale and padding, which is why the uvs computed early fit
 * the pixels drawn later. Metrics are kept in pixels at bakeSize_, and MeasureWidth rescales them
 * to the requested size.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/io/CacheFile.h"
#include "engine/render/Texture.h"

#include <stb_truetype.h>
#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

struct Font::Info {
    // stb_truetype keeps a pointer to the font bytes instead of a copy, so data_ must stay alive
    // and unmoved as long as this is used.
    stbtt_fontinfo font;
};

namespace {

const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Beyond Latin-1: what menus and prices use.
const std::uint32_t kExtras[] = {0x20AC, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                 0x201D, 0x2022, 0x2026, 0x2122, 0x2605};

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // Covers both an empty file and ftell's -1 on failure.
    if (size <= 0) {
        std::fclose(f);
        return false;
    }
    out.resize(static_cast<size_t>(size));
    size_t got = std::fread(out.data(), 1, out.size(), f);
    std::fclose(f);
    return got == out.size();
}

// Rounds up: 300 gives 512, while 256 stays 256.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

} // namespace

// Defined here because Info is a complete type only in this source file.
Font::~Font() = default;

std::shared_ptr<Font> Font::Default(bool bold) {
    static std::shared_ptr<Font> regular, boldFont;
    static bool triedRegular = false, triedBold = false;
    std::shared_ptr<Font>& slot = bold ? boldFont : regular;
    bool& tried = bold ? triedBold : triedRegular;
    // The flag is set before loading, so a missing font is tried and logged once, and later calls
    // return null straight away.
    if (!tried) {
        tried = true;
        slot = Load(bold ? kBold : kRegular);
    }
    return slot;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float bakePixelHeight) {
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    if (!ReadFile(path, font->data_)) {
        Log::Error("font: cannot read '" + path + "'");
        return nullptr;
    }
    font->info_ = std::make_unique<Info>();
    const unsigned char* d = font->data_.data();
    // Picks the first font if the file is a collection; a negative offset means the data is not
    // recognised.
    int offset = stbtt_GetFontOffsetForIndex(d, 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_->font, d, offset)) {
        Log::Error("font: '" + path + "' is not a TrueType font");
        return nullptr;
    }
    stbtt_fontinfo& info = font->info_->font;
    // Sizes of 4 or less fall back to 48.
    font->bakeSize_ = bakePixelHeight > 4 ? bakePixelHeight : 48;
    font->scale_ = stbtt_ScaleForPixelHeight(&info, font->bakeSize_);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    font->ascent_ = asc * font->scale_;
    // Font descent is normally negative, being measured upwards from the baseline.
    font->descent_ = desc * font->scale_;
    font->lineGap_ = gap * font->scale_;

    // Lay out every glyph's distance-field box on shelves now (cheap); the pixels come later.
    std::vector<std::uint32_t> codepoints;
    for (std::uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
    for (std::uint32_t c = 160; c < 256; ++c) codepoints.push_back(c);
    for (std::uint32_t c : kExtras) codepoints.push_back(c);

    font->latin_.assign(256, Glyph{});
    const int pad = Padding;
    // The pens start at 1 and each box is followed by a spare pixel, so bilinear filtering does
    // not bleed neighbouring glyphs into each other.
    int penX = 1, penY = 1, shelf = 0;
    for (std::uint32_t cp : codepoints) {
        int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 is the font's missing-glyph shape. '?' is kept even then, because GetGlyph falls
        // back on it.
        if (glyph == 0 && cp != '?') continue; // not in this font
        Glyph g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &adv, &lsb);
        g.advance = adv * font->scale_;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, font->scale_, font->scale_, 0, 0, &x0, &y0, &x1, &y1);
        // Blank glyphs such as the space get no box but keep their advance.
        if (x1 > x0 && y1 > y0 && !stbtt_IsGlyphEmpty(&info, glyph)) {
            const int w = x1 - x0 + 2 * pad, h = y1 - y0 + 2 * pad;
            // When a box does not fit the row, a new shelf starts below the tallest box of the
            // current one.
            if (penX + w + 1 > font->atlasWidth_) {
                penX = 1;
                penY += shelf + 1;
                shelf = 0;
            }
            font->placements_.push_back({cp, penX, penY, w, h});
            // y0/y1 are y-down offsets from the baseline.
            g.min = {static_cast<float>(x0 - pad), static_cast<float>(-(y1 + pad))};
            // Negating flips to y-up: with a padding of 4, a y0 of -30 puts the top edge at 34.
            g.max = {static_cast<float>(x1 + pad), static_cast<float>(-(y0 - pad))};
            // uvMin takes the box's lower edge in the picture, to match g.min at the bottom of the
            // glyph.
            g.uvMin = {static_cast<float>(penX), static_cast<float>(penY + h)}; // atlas pixels for now
            g.uvMax = {static_cast<float>(penX + w), static_cast<float>(penY)};
            g.visible = true;
            penX += w + 1;
            shelf = std::max(shelf, h);
        }
        if (cp < 256)
            font->latin_[cp] = g;
        else
            font->extra_[cp] = g;
    }
    font->atlasHeight_ = NextPow2(penY + shelf + 1);
    // Atlas pixels to uv: u across, v from the bottom of the picture.
    const float W = static_cast<float>(font->atlasWidth_), H = static_cast<float>(font->atlasHeight_);
    auto toUv = [&](Glyph& g) {
        if (!g.visible) return;
        // Pixel row 64 of a 256-pixel-high atlas becomes v = 0.75.
        g.uvMin = {g.uvMin.x / W, 1 - g.uvMin.y / H};
        g.uvMax = {g.uvMax.x / W, 1 - g.uvMax.y / H};
    };
    for (auto& g : font->latin_) toUv(g);
    for (auto& [cp, g] : font->extra_) toUv(g);
    return font;
}

const Font::Glyph& Font::GetGlyph(std::uint32_t cp) const {
    if (cp < 256) {
        const Glyph& g = latin_[cp];
        // Slots that Load never filled have a zero advance, so they fall through to '?'.
        if (g.advance > 0 || cp == '?') return g;
    } else {
        auto it = extra_.find(cp);
        if (it != extra_.end()) return it->second;
    }
    return latin_['?'];
}

float Font::Kerning(std::uint32_t a, std::uint32_t b) const {
    if (!info_) return 0;
    return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b)) * scale_;
}

float Font::MeasureWidth(std::string_view text, float emSize) const {
    float widest = 0, pen = 0;
    std::uint32_t prev = 0;
    // NextCodepoint moves i forward itself, by at least one byte, so the loop has no increment.
    for (size_t i = 0; i < text.size();) {
        std::uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            widest = std::max(widest, pen);
            pen = 0;
            // Clearing prev stops kerning from being applied across a line break.
            prev = 0;
            continue;
        }
        if (prev) pen += Kerning(prev, cp);
        pen += GetGlyph(cp).advance;
        prev = cp;
    }
    // The last line has no newline to close it, so it is compared here.
    widest = std::max(widest, pen);
    return widest * emSize / bakeSize_;
}

std::string Font::AtlasVersion() const {
    // What the pixels depend on: this drawing code (the leading number), the font file's bytes, the bake
    // size, padding and layout.
    std::uint64_t hash = 1469598103934665603ull;
    // Xor then multiply makes the result depend on byte order as well as content; the unsigned
    // overflow wraps by definition.
    for (unsigned char b : data_) hash = (hash ^ b) * 1099511628211ull;
    char text[128];
    std::snprintf(text, sizeof text, "1-%016llx-%zu-%g-%d-%dx%d-%zu", static_cast<unsigned long long>(hash),
                  data_.size(), bakeSize_, Padding, atlasWidth_, atlasHeight_, placements_.size());
    return text;
}

const std::shared_ptr<Texture>& Font::atlas() {
    if (atlas_) return atlas_;
    atlas_ = std::make_shared<Texture>(atlasWidth_, atlasHeight_, TextureFormat::R8);
    atlas_->name = path_ + " atlas";
    atlas_->filterMode = FilterMode::Bilinear;
    // Mipmaps of a distance field blur the edge into grey; small text reads better without.
    atlas_->mipmaps = false;
    auto& px = atlas_->pixels();
    // Drawing the distance fields takes 0.1-0.2 s per atlas: a start-up after the first reads them back.
    char size[16];
    std::snprintf(size, sizeof size, "%g", bakeSize_);
    const std::string cacheName = "atlas-" + std::filesystem::path(path_).stem().string() + "-" + size + ".sdf";
    const std::string version = AtlasVersion();
    std::string cached;
    // The size must match too, since the copy below reads px.size() bytes from the cached data.
    if (CacheFile::Read(cacheName, version, cached) && cached.size() == px.size()) {
        std::memcpy(px.data(), cached.data(), px.size());
        atlas_->Apply();
        return atlas_;
    }
    const int pad = Padding;
    const unsigned char onEdge = 128;
    // The field is 128 on the outline and reaches 0 at pad pixels outside. With a padding of 4 it
    // drops 32 per pixel, so 2 pixels out reads 64.
    const float distScale = 128.f / pad;
    for (const Placement& p : placements_) {
        int w = 0, h = 0, xo = 0, yo = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&info_->font, scale_, static_cast<int>(p.codepoint), pad, onEdge,
                                                   distScale, &w, &h, &xo, &yo);
        if (!sdf) continue;
        // Copying only the overlap of the drawn and the reserved size keeps each glyph inside its
        // own box.
        for (int y = 0; y < std::min(h, p.h); ++y)
            std::memcpy(&px[static_cast<size_t>(p.y + y) * static_cast<size_t>(atlasWidth_) + static_cast<size_t>(p.x)],
                        &sdf[static_cast<size_t>(y) * static_cast<size_t>(w)], static_cast<size_t>(std::min(w, p.w)));
        stbtt_FreeSDF(sdf, nullptr);
    }
    CacheFile::Write(cacheName, version, std::string_view(reinterpret_cast<const char*>(px.data()), px.size()));
    atlas_->Apply();
    return atlas_;
}

// Decodes one UTF-8 sequence at i, which must be inside s. A bad lead byte, a cut-off sequence or
// a wrong continuation byte yields '?' and skips a single byte, so decoding picks up again at the
// next valid lead.
std::uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the number of bytes that follow; -1 marks a byte that cannot
    // start a sequence.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    const auto more = static_cast<size_t>(std::max(extra, 0));
    if (extra < 0 || (more != 0 && i + more >= s.size())) {
        ++i;
        return '?';
    }
    std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k <= more; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return '?';
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += 1 + more;
    return cp;
}

} // namespace engine
