#pragma once
#include <string>
#include <vector>

namespace engine {
class TextMesh;
}

namespace engine::gui {

// Greedy word wrap of `text` into lines no wider than `maxWidth`, measured with `probe` (the label
// that will show the text; its text is left changed). Each "\n" starts a new paragraph; runs of
// spaces collapse to one; a word wider than the line stands alone on its own. Without a font the
// width is estimated from the character count at `characterSize`.
std::vector<std::string> WrapWords(const std::string& text, float maxWidth, float characterSize, TextMesh& probe);

} // namespace engine::gui
