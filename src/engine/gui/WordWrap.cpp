/*
 * Splits text into paragraphs and packs their words greedily, measuring each candidate line by
 * setting it on the probe label.
 */
#include "engine/gui/WordWrap.h"

#include "engine/render/TextMesh.h"

#include <sstream>

namespace engine::gui {

std::vector<std::string> WrapWords(const std::string& text, float maxWidth, float characterSize, TextMesh& probe) {
    auto width = [&](const std::string& line) {
        probe.setText(line);
        float w = probe.width();
        return w > 0 ? w : static_cast<float>(line.size()) * characterSize * 0.75f;
    };
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            // A word that starts a line is taken unmeasured, so an overlong one gets no blank line
            // before it.
            if (!line.empty() && width(candidate) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        // A paragraph without words still adds one empty line, which preserves blank lines.
        lines.push_back(line);
    }
    return lines;
}

} // namespace engine::gui
