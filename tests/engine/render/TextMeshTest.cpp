// Text layout without a GL context: sizes, anchors, alignment, rich text and UTF-8.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/CacheFile.h"
#include "engine/io/DataPaths.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace engine;

// Checks how a text label is laid out purely from numbers: the block's size and origin and the
// list of glyph quads, with nothing drawn. A fixture test starts from a fresh label, sets text or
// a property and reads the layout straight back, so the results must follow the setters with no
// rebuild call in between. Expected widths come from the font's own measuring, not from fixed
// figures. The tests outside the fixture look below the label, at the font's distance-field atlas
// and the copy of it kept on disk.
class TextLayout : public ::testing::Test {
protected:
    // A skip in here also keeps the test body from running, which is why the bodies use text_ and
    // Font::Default() without a null check.
    void SetUp() override {
        if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        text_ = GameObject::Create("label")->AddComponent<TextMesh>();
        // The em height is character size times font size / 10, so 10 and 1 give 1 * 10 / 10 = 1
        // unit.
        text_->setFontSize(10);
        text_->setCharacterSize(1); // one em = one unit
    }
    // The box around every glyph quad's ink-free padding removed: what the quads span.
    static void Span(const TextMesh& t, Vector2& lo, Vector2& hi) {
        // The box starts inside out so that the first quad sets both corners. With no quads it
        // stays that way, lo above hi.
        lo = Vector2(1e9f);
        hi = Vector2(-1e9f);
        for (const auto& q : t.Quads()) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
    }
    Engine engine_;
    TextMesh* text_ = nullptr;
};

TEST_F(TextLayout, SizeGrowsWithTextAndScalesWithCharacterAndFontSize) {
    text_->setText("Race");
    const Vector2 one = text_->LocalSize();
    // A loose range, about 0.4 to 0.9 em a letter, catches a wrong unit without tying the test to
    // exact font metrics.
    EXPECT_GT(one.x, 1.5f);
    EXPECT_LT(one.x, 3.5f);
    const Font& f = *Font::Default();
    EXPECT_NEAR(one.y, 1.f, 1e-4f) << "one line is one em (ascent to descent)";
    EXPECT_NEAR(text_->width(), f.MeasureWidth("Race", 1), 1e-4f);

    text_->setText("Race Race");
    // More than double, because the space between the words adds its own advance.
    EXPECT_GT(text_->width(), 2 * one.x);
    text_->setText("Race");
    text_->setCharacterSize(0.5f);
    EXPECT_NEAR(text_->width(), one.x * 0.5f, 1e-4f);
    // Character size is still 0.5 here: 0.5 * 40 / 10 = 2 units per em, twice the first width.
    text_->setFontSize(40);
    EXPECT_NEAR(text_->width(), one.x * 2, 1e-4f);
    text_->setFontSize(0);
    EXPECT_NEAR(text_->width(), one.x * 0.5f * 1.3f, 1e-4f) << "font size 0 means 13";
    EXPECT_EQ(text_->Quads().size(), 4u);
}

TEST_F(TextLayout, AnchorPutsTheChosenPointOfTheBlockAtTheOrigin) {
    text_->setText("Anchor");
    // Measured once before the loop: an anchor may move the block but must not resize it.
    const Vector2 size = text_->LocalSize();
    struct Case {
        TextAnchor anchor;
        Vector2 origin; // lower-left corner of the block, in units of its size
    };
    // Y points up, so an upper anchor hangs the block below the origin (y from -1 to 0) and a
    // lower one stands it on top (0 to 1). Right anchors shift it left by its whole width.
    const Case cases[] = {{TextAnchor::UpperLeft, {0, -1}},
                          {TextAnchor::UpperCenter, {-0.5f, -1}},
                          {TextAnchor::UpperRight, {-1, -1}},
                          {TextAnchor::MiddleLeft, {0, -0.5f}},
                          {TextAnchor::MiddleCenter, {-0.5f, -0.5f}},
                          {TextAnchor::MiddleRight, {-1, -0.5f}},
                          {TextAnchor::LowerLeft, {0, 0}},
                          {TextAnchor::LowerCenter, {-0.5f, 0}},
                          {TextAnchor::LowerRight, {-1, 0}}};
    for (const Case& c : cases) {
        text_->setAnchor(c.anchor);
        const Vector2 o = text_->LocalOrigin();
        EXPECT_NEAR(o.x, c.origin.x * size.x, 1e-4f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(o.y, c.origin.y * size.y, 1e-4f) << static_cast<int>(c.anchor);
        Vector2 lo, hi;
        Span(*text_, lo, hi);
        // Glyph quads carry a little distance-field padding around the block.
        const float pad = Font::Padding / Font::Default()->bakeSize() + 0.05f;
        // Padding divided by the bake size is in ems, which are units here. A quad may stick out
        // of the block by that much plus 0.05 of slack, on any side.
        EXPECT_GT(lo.x, o.x - pad);
        EXPECT_LT(hi.x, o.x + size.x + pad);
        EXPECT_GT(lo.y, o.y - pad);
        EXPECT_LT(hi.y, o.y + size.y + pad);
    }
}

TEST_F(TextLayout, LinesStackDownAndAlignWithinTheBlock) {
    text_->setText("WWWWWW\nii");
    const Font& f = *Font::Default();
    // The descent lies below the baseline and is negative, so subtracting it gives the full height
    // of a line.
    const float em = f.ascent() - f.descent();
    // The first line takes one em and the second adds one line step. Line spacing multiplies the
    // step alone, so doubling it does not double the height.
    EXPECT_NEAR(text_->height(), 1 + f.lineHeight() / em, 1e-4f);
    text_->setLineSpacing(2);
    EXPECT_NEAR(text_->height(), 1 + 2 * f.lineHeight() / em, 1e-4f);
    text_->setLineSpacing(1);

    const float wide = f.MeasureWidth("WWWWWW", 1), narrow = f.MeasureWidth("ii", 1);
    EXPECT_NEAR(text_->width(), wide, 1e-4f);
    const std::pair<TextAlignment, float> cases[] = {{TextAlignment::Left, 0},
                                                     {TextAlignment::Center, (wide - narrow) / 2},
                                                     {TextAlignment::Right, wide - narrow}};
    float leftEdge = 0, wideEdge = 0;
    // Left has to come first: it records the two edges that the Center and Right cases are
    // measured against.
    for (auto [alignment, shift] : cases) {
        text_->setAlignment(alignment);
        const auto& q = text_->Quads();
        // Six W and two i, as the line break makes no quad. That puts the first W at index 0 and
        // the first i at index 6.
        ASSERT_EQ(q.size(), 8u);
        // The first 'i' moves right by the free space times 0, 1/2 or 1; the wide line stays put.
        if (alignment == TextAlignment::Left) {
            leftEdge = q[6].min.x;
            wideEdge = q[0].min.x;
        }
        EXPECT_NEAR(q[6].min.x - leftEdge, shift, 1e-4f);
        EXPECT_NEAR(q[0].min.x, wideEdge, 1e-5f);
        // The half unit of slack allows for the quads' padding, so this proves the order of the
        // lines and not their exact distance.
        EXPECT_LT(q[6].max.y, q[0].min.y + 0.5f) << "second line is lower";
    }
}

TEST_F(TextLayout, RichTextColoursRunsAndDropsStyleTags) {
    // Colours nest: closing blue returns to the enclosing red for d, and closing red returns to
    // the label's white for e.
    text_->setText("a<color=#ff0000>b<color=blue>c</color>d</color><b>e</b><size=20>f</size>");
    const auto& q = text_->Quads();
    ASSERT_EQ(q.size(), 6u);
    EXPECT_EQ(q[0].tint, Color::White());
    EXPECT_EQ(q[1].tint, Color::Red());
    EXPECT_EQ(q[2].tint, Color::Blue());
    EXPECT_EQ(q[3].tint, Color::Red());
    EXPECT_EQ(q[4].tint, Color::White());
    // Measured in the regular face at one em, so neither the bold nor the size tag may change the
    // width.
    EXPECT_NEAR(text_->width(), Font::Default()->MeasureWidth("abcdef", 1), 0.05f);

    text_->setText("<color=#00ff0080>x</color><unknown>");
    // One quad for x and nine for the characters of the unknown tag, brackets included.
    ASSERT_EQ(text_->Quads().size(), 10u) << "an unknown tag is printed as it is";
    // The last two of eight hex digits are alpha: 0x80 is 128 of 255, about 0.5.
    EXPECT_NEAR(text_->Quads()[0].tint.a, 128 / 255.f, 1e-3f);
    text_->setRichText(false);
    text_->setText("<b>x</b>");
    // With rich text off, the tags count as plain characters: three, one and four make eight.
    EXPECT_EQ(text_->Quads().size(), 8u);
}

// Capitals are a way of drawing: the label keeps its text, tags and non-letters stay as they are.
TEST_F(TextLayout, CapitalsDrawLettersUpperCaseAndKeepTheText) {
    const Font& f = *Font::Default();
    text_->setText("Game <color=red>over</color> 1,234 km");
    const float mixed = text_->width();
    text_->setCapitals(true);
    EXPECT_EQ(text_->text(), "Game <color=red>over</color> 1,234 km");
    EXPECT_NEAR(text_->width(), f.MeasureWidth("GAME OVER 1,234 KM", 1), 0.05f);
    EXPECT_GT(text_->width(), mixed);
    // GAME and OVER give 4 each, the number 5 with its comma and KM 2, while spaces give none.
    // Index 4 is therefore the O of OVER.
    ASSERT_EQ(text_->Quads().size(), 15u) << "the colour tag still parses";
    EXPECT_EQ(text_->Quads()[4].tint, Color::Red());
    text_->setCapitals(false);
    EXPECT_NEAR(text_->width(), mixed, 1e-4f);
}

TEST_F(TextLayout, Utf8AndUnknownCharacters) {
    text_->setText("Espa\xC3\xB1ol \xE2\x82\xAC");
    // Counted in characters, not bytes: seven letters and the euro sign, though the string holds
    // two multi-byte sequences.
    EXPECT_EQ(text_->Quads().size(), 8u) << "n with tilde and the euro sign are one glyph each";
    const Font& f = *Font::Default();
    EXPECT_GT(f.GetGlyph(0xF1).advance, 0.f);
    // Comparing addresses shows that a character without a glyph gets the very entry of the
    // question mark.
    EXPECT_EQ(&f.GetGlyph(0x4E2D), &f.GetGlyph('?')) << "no CJK in the atlas";
    size_t i = 0;
    // A lead byte with nothing after it reads as a question mark and still moves the index by one,
    // so a loop over broken text comes to its end.
    EXPECT_EQ(Font::NextCodepoint("\xC3", i), static_cast<std::uint32_t>('?'));
    EXPECT_EQ(i, 1u);
    i = 0;
    EXPECT_EQ(Font::NextCodepoint("\xE2\x82\xAC", i), 0x20ACu);
    EXPECT_EQ(i, 3u);
}

TEST_F(TextLayout, TabsSpacesAndEmptyText) {
    text_->setText("");
    EXPECT_TRUE(text_->Quads().empty());
    EXPECT_FLOAT_EQ(text_->width(), 0.f);
    text_->setText("a b");
    // A space moves the pen but leaves no quad.
    EXPECT_EQ(text_->Quads().size(), 2u);
    const float withSpace = text_->width();
    text_->setText("a\tb");
    // A tab is as wide as four spaces, so putting it in place of one space adds three. The advance
    // is in baked pixels, and dividing by the bake size turns it into ems.
    EXPECT_NEAR(text_->width() - withSpace, 3 * Font::Default()->GetGlyph(' ').advance / Font::Default()->bakeSize(),
                1e-3f);
}

TEST_F(TextLayout, BoldUsesTheBoldFaceAndBoundsFollowTheTransform) {
    text_->setText("Bold");
    const float regular = text_->width();
    text_->setFontStyle(FontStyle::Bold);
    // The same object, not just an equal one: the default bold font is shared.
    EXPECT_EQ(text_->font(), Font::Default(true));
    EXPECT_GT(text_->width(), regular);
    // Centred, the block lies evenly around the transform's position, so the centre of the bounds
    // is x = 5 whatever the text's width. The scale of 2 then doubles that width.
    text_->setAnchor(TextAnchor::MiddleCenter);
    text_->transform().setPosition({5, 2, 1});
    text_->transform().setLocalScale({2, 2, 2});
    const Bounds b = text_->bounds();
    EXPECT_NEAR(b.center.x, 5, 1e-3f);
    EXPECT_NEAR(b.size().x, text_->width() * 2, 1e-3f);
}

TEST(TextFont, AtlasIsADistanceFieldWithInkInsideGlyphs) {
    auto font = Font::Default();
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto& atlas = font->atlas();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->format(), TextureFormat::R8);
    EXPECT_EQ(atlas->width(), 1024);
    EXPECT_LE(atlas->height(), 1024);
    // The middle of 'l' (a plain vertical bar) is inside: above the edge value 128.
    const Font::Glyph& g = font->GetGlyph('l');
    const Vector2 uv = (g.uvMin + g.uvMax) * 0.5f;
    const int x = static_cast<int>(uv.x * atlas->width());
    // Texture v runs the other way from the pixel rows, hence 1 - v.
    const int y = static_cast<int>((1 - uv.y) * atlas->height());
    // The edge value is about 0.5 on this scale. Asking for 0.6 inside and 0.4 outside leaves a
    // margin on both sides.
    EXPECT_GT(atlas->GetPixel(x, y).r, 0.6f);
    // Its corner is padding: outside.
    const int cx = static_cast<int>(g.uvMin.x * atlas->width()) + 1;
    // The largest v gives the smallest row. One pixel is added each way to stay off the border
    // with the neighbouring glyph.
    const int cy = static_cast<int>((1 - g.uvMax.y) * atlas->height()) + 1;
    EXPECT_LT(atlas->GetPixel(cx, cy).r, 0.4f);
    EXPECT_EQ(Font::Load("/no/such/font.ttf"), nullptr);
}

TEST(TextFont, AtlasIsReadBackFromTheCacheFolderOfTheSameFontAndVersionOnly) {
    const std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!Font::Load(path)) GTEST_SKIP() << "DejaVu Sans is not installed";
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tarnway-atlas-" + std::to_string(::getpid()));
    DataPaths::SetDataDirOverride(dir);
    const auto file = CacheFile::Dir() / "atlas-DejaVuSans-48.sdf";
    // This is a copy of the pixels, so it outlives the temporary font and serves as the reference
    // for the loads below.
    const auto drawn = Font::Load(path)->atlas()->pixels();
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << "the first drawing is kept";

    // The next load takes the file's pixels as they are: proven by changing some of them.
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The pixels end the file, so its last byte is the last pixel and the header stays intact.
    bytes[bytes.size() - 1] = '\x7f';
    // The temporary stream closes at the end of the statement, so the whole file is written before
    // the next load.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const auto read = Font::Load(path)->atlas()->pixels();
    ASSERT_EQ(read.size(), drawn.size());
    EXPECT_EQ(read.back(), 0x7f);
    EXPECT_TRUE(std::equal(read.begin(), read.end() - 1, drawn.begin()));

    // Cut short or of another version, the file is drawn again and replaced.
    for (const std::string& broken :
         {bytes.substr(0, bytes.size() / 2), "tarnway cache atlas-DejaVuSans-48.sdf 0-old\n" + bytes}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;
        // The bytes still carry the altered last pixel, so only a new drawing can equal the
        // reference.
        EXPECT_EQ(Font::Load(path)->atlas()->pixels(), drawn);
    }
    EXPECT_EQ(Font::Load(path)->atlas()->pixels(), drawn);
    // The override is shared by the whole process and would send later tests to a deleted folder.
    DataPaths::SetDataDirOverride({});
    std::error_code ec;
    // With an error code, a failed clean-up does not throw and fail the test.
    std::filesystem::remove_all(dir, ec);
}
