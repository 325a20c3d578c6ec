// Word wrap measured with a real label and the real font (no GL context needed for layout).
#include "engine/gui/WordWrap.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class WordWrap : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        probe_ = GameObject::Create("label")->AddComponent<TextMesh>();
        probe_->setFontSize(10);
        probe_->setCharacterSize(1);
    }
    float Width(const std::string& line) {
        probe_->setText(line);
        return probe_->width();
    }
    Engine engine_;
    TextMesh* probe_ = nullptr;
};

TEST_F(WordWrap, LinesFillUpToTheWidthAndNoFurther) {
    const std::string text = "one two three four five six seven eight nine ten";
    const float maxWidth = Width("one two three") + 0.01f;
    const std::vector<std::string> lines = gui::WrapWords(text, maxWidth, 1, *probe_);
    const std::vector<std::string> expected = {"one two three", "four five six", "seven eight", "nine ten"};
    EXPECT_EQ(lines, expected);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_LE(Width(lines[i]), maxWidth) << lines[i];
        const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
        EXPECT_GT(Width(lines[i] + " " + next), maxWidth) << "the next word would have fitted on: " << lines[i];
    }
}

TEST_F(WordWrap, OddTexts) {
    const float narrow = Width("abc") + 0.01f;
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        // A word wider than the line stands alone rather than being cut or lost.
        {"abc unbreakableword abc", {"abc", "unbreakableword", "abc"}},
        // Runs of spaces collapse; a paragraph break starts a new line, an empty paragraph an empty line.
        {"abc   abc", {"abc", "abc"}},
        {"abc\nabc", {"abc", "abc"}},
        {"abc\n\nabc", {"abc", "", "abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(gui::WrapWords(c.text, narrow, 1, *probe_), c.lines);
    }
}

} // namespace
