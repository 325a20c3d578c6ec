/*
 * Turns sign text into flat rectangles of scenery. Row packs the dot strings of the glyph table
 * into bits; Draw merges the dots of each character into rectangles and hands them to the kit as
 * quads. DrawCentred works out a dot size and a top left corner from WidthInDots, then leaves the
 * rest to Draw. Nothing is kept here between calls: the result lives in the kit.
 */
#include "content/roads/SignLettering.h"

#include <algorithm>
#include <array>

namespace roads {

namespace {

// The seven string pieces of an entry join into one 35-character literal, where Row finds a dot at
// row * 5 + column. A piece of the wrong length would shift every dot after it.
struct Glyph {
    char c;
    const char* dots; // 7 rows of 5, '#' for a dot, top row first
};

// clang-format off
constexpr Glyph kGlyphs[] = {
    {'A', ".###." "#...#" "#...#" "#####" "#...#" "#...#" "#...#"},
    {'B', "####." "#...#" "#...#" "####." "#...#" "#...#" "####."},
    {'C', ".###." "#...#" "#...." "#...." "#...." "#...#" ".###."},
    {'D', "####." "#...#" "#...#" "#...#" "#...#" "#...#" "####."},
    {'E', "#####" "#...." "#...." "####." "#...." "#...." "#####"},
    {'F', "#####" "#...." "#...." "####." "#...." "#...." "#...."},
    {'G', ".###." "#...#" "#...." "#.###" "#...#" "#...#" ".####"},
    {'H', "#...#" "#...#" "#...#" "#####" "#...#" "#...#" "#...#"},
    {'I', ".###." "..#.." "..#.." "..#.." "..#.." "..#.." ".###."},
    {'J', "..###" "...#." "...#." "...#." "...#." "#..#." ".##.."},
    {'K', "#...#" "#..#." "#.#.." "##..." "#.#.." "#..#." "#...#"},
    {'L', "#...." "#...." "#...." "#...." "#...." "#...." "#####"},
    {'M', "#...#" "##.##" "#.#.#" "#.#.#" "#...#" "#...#" "#...#"},
    {'N', "#...#" "#...#" "##..#" "#.#.#" "#..##" "#...#" "#...#"},
    {'O', ".###." "#...#" "#...#" "#...#" "#...#" "#...#" ".###."},
    {'P', "####." "#...#" "#...#" "####." "#...." "#...." "#...."},
    {'Q', ".###." "#...#" "#...#" "#...#" "#.#.#" "#..#." ".##.#"},
    {'R', "####." "#...#" "#...#" "####." "#.#.." "#..#." "#...#"},
    {'S', ".####" "#...." "#...." ".###." "....#" "....#" "####."},
    {'T', "#####" "..#.." "..#.." "..#.." "..#.." "..#.." "..#.."},
    {'U', "#...#" "#...#" "#...#" "#...#" "#...#" "#...#" ".###."},
    {'V', "#...#" "#...#" "#...#" "#...#" "#...#" ".#.#." "..#.."},
    {'W', "#...#" "#...#" "#...#" "#.#.#" "#.#.#" "#.#.#" ".#.#."},
    {'X', "#...#" "#...#" ".#.#." "..#.." ".#.#." "#...#" "#...#"},
    {'Y', "#...#" "#...#" ".#.#." "..#.." "..#.." "..#.." "..#.."},
    {'Z', "#####" "....#" "...#." "..#.." ".#..." "#...." "#####"},
    {'0', ".###." "#...#" "#..##" "#.#.#" "##..#" "#...#" ".###."},
    {'1', "..#.." ".##.." "..#.." "..#.." "..#.." "..#.." ".###."},
    {'2', ".###." "#...#" "....#" "...#." "..#.." ".#..." "#####"},
    {'3', "#####" "...#." "..#.." "...#." "....#" "#...#" ".###."},
    {'4', "...#." "..##." ".#.#." "#..#." "#####" "...#." "...#."},
    {'5', "#####" "#...." "####." "....#" "....#" "#...#" ".###."},
    {'6', "..##." ".#..." "#...." "####." "#...#" "#...#" ".###."},
    {'7', "#####" "....#" "...#." "..#.." ".#..." ".#..." ".#..."},
    {'8', ".###." "#...#" "#...#" ".###." "#...#" "#...#" ".###."},
    {'9', ".###." "#...#" "#...#" ".####" "....#" "...#." ".##.."},
    {'^', "..#.." ".###." "#.#.#" "..#.." "..#.." "..#.." "..#.."},
    {'<', "....." "..#.." ".#..." "#####" ".#..." "..#.." "....."},
    {'>', "....." "..#.." "...#." "#####" "...#." "..#.." "....."},
    {'-', "....." "....." "....." ".###." "....." "....." "....."},
    {'.', "....." "....." "....." "....." "....." ".##.." ".##.."},
};
// clang-format on

const Glyph* Find(char c) {
    // A plain scan; the pointer refers to static data, so it stays valid. Capitals are the only
    // letters listed, so 'a' ends at the null below.
    for (const Glyph& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

} // namespace

bool SignLettering::Knows(char c) { return c == ' ' || Find(c) != nullptr; }

unsigned SignLettering::Row(char c, int row) {
    const Glyph* g = Find(c);
    // The range check keeps the index below within the glyph's 35 characters.
    if (!g || row < 0 || row >= cGlyphHeight) return 0;
    unsigned bits = 0;
    // The leftmost column goes to the highest bit: ".###." becomes 01110, which is 14.
    for (int x = 0; x < cGlyphWidth; ++x)
        if (g->dots[row * cGlyphWidth + x] == '#') bits |= 1u << (cGlyphWidth - 1 - x);
    return bits;
}

int SignLettering::WidthInDots(std::string_view text) {
    // The formula below would give -1 for an empty text.
    if (text.empty()) return 0;
    // The last glyph needs no space after it: two characters take 2 * 6 - 1 = 11 dots.
    return static_cast<int>(text.size()) * (cGlyphWidth + 1) - 1;
}

int SignLettering::Draw(SceneryKit& kit, Layer layer, const engine::Vector3& topLeft, float dot, std::string_view text,
                        const engine::Color& color) {
    int quads = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The glyph's dots, then the largest rectangles of them, each drawn once: a glyph costs a few
        // quads instead of one per dot.
        std::array<unsigned, cGlyphHeight> left{};
        for (int r = 0; r < cGlyphHeight; ++r) left[static_cast<size_t>(r)] = Row(text[i], r);
        // Spaces and unknown characters have empty rows: they add no quads but still move the next
        // glyph on by 6 dots.
        const float gx = topLeft.x + static_cast<float>(i) * (cGlyphWidth + 1) * dot;
        for (int r = 0; r < cGlyphHeight; ++r)
            for (int x = 0; x < cGlyphWidth; ++x) {
                const unsigned bit = 1u << (cGlyphWidth - 1 - x);
                if (!(left[static_cast<size_t>(r)] & bit)) continue;
                // Grow right along the row first, then down: 'T' becomes its 5 x 1 bar and a 1 x 6
                // stem, two quads for 11 dots.
                int w = 1;
                while (x + w < cGlyphWidth && (left[static_cast<size_t>(r)] & (bit >> w))) ++w;
                // Mask of the w columns from x on: x = 1 and w = 3 give 7 << 1, or 01110.
                const unsigned span = ((1u << w) - 1) << (cGlyphWidth - x - w);
                // A row below joins if it still has every dot of the span; one missing dot ends
                // the rectangle.
                int h = 1;
                while (r + h < cGlyphHeight && (left[static_cast<size_t>(r) + static_cast<size_t>(h)] & span) == span)
                    ++h;
                // Cleared dots are skipped by the rest of the scan, so no two quads overlap in the
                // same plane.
                for (int k = 0; k < h; ++k) left[static_cast<size_t>(r) + static_cast<size_t>(k)] &= ~span;
                const float x0 = gx + static_cast<float>(x) * dot, x1 = x0 + static_cast<float>(w) * dot;
                const float y1 = topLeft.y - static_cast<float>(r) * dot, y0 = y1 - static_cast<float>(h) * dot;
                const float z = topLeft.z;
                kit.Quad(layer, {x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {0, 0, -1}, color);
                ++quads;
            }
    }
    return quads;
}

int SignLettering::DrawCentred(SceneryKit& kit, Layer layer, const engine::Vector3& centre, float dot, float maxWidth,
                               std::string_view text, const engine::Color& color) {
    const int dots = WidthInDots(text);
    // Empty text leaves here, before its zero width could become a divisor.
    if (dots <= 0) return 0;
    // Shrinks but does not enlarge: 11 dots of 0.2 m need 2.2 m, so a maxWidth of 1.1 m brings the
    // dot down to 0.1 m.
    const float size = std::min(dot, maxWidth / static_cast<float>(dots));
    const engine::Vector3 topLeft(centre.x - size * static_cast<float>(dots) * 0.5f,
                                  centre.y + size * static_cast<float>(cGlyphHeight) * 0.5f, centre.z);
    return Draw(kit, layer, topLeft, size, text, color);
}

} // namespace roads
