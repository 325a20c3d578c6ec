#pragma once
#include "content/roads/SceneryKit.h"

#include <string_view>

namespace roads {

// Lettering for road signs, built into the scenery's own meshes: a blocky 5 x 7 dot font of capitals,
// digits and a few arrows ('^' ahead, '<' left, '>' right), each glyph drawn as a handful of quads
// (runs of dots merged into rectangles). The letters face -z, towards the cars driving along +z.
class SignLettering {
public:
    static constexpr int cGlyphWidth = 5;
    static constexpr int cGlyphHeight = 7;

    // Width of `text` in dots, one dot of space between glyphs.
    static int WidthInDots(std::string_view text);
    // Whether the font draws `c` (space included); others are drawn as a blank.
    static bool Knows(char c);
    // Dots of a glyph row, bit 4 the leftmost; 0 for a blank or unknown character. `row` 0 is the top.
    static unsigned Row(char c, int row);

    // Draws `text` on `layer` with its top left corner at `topLeft`, each dot `dot` metres square.
    // Returns the number of quads drawn.
    static int Draw(SceneryKit& kit, Layer layer, const engine::Vector3& topLeft, float dot, std::string_view text,
                    const engine::Color& color);
    // The same, centred on `centre` and shrunk to fit `maxWidth` metres when the text is longer.
    static int DrawCentred(SceneryKit& kit, Layer layer, const engine::Vector3& centre, float dot, float maxWidth,
                           std::string_view text, const engine::Color& color);
};

} // namespace roads
