/*
 * Checks sign lettering made of dots, from the glyph tables to the finished mesh.
 * SignLettering::Row gives a glyph row as bits; Draw and DrawCentred turn text into quads in a
 * SceneryKit, whose Build returns the chunks to examine. Cover then counts triangles over a point,
 * which lets a test compare the drawn shape with the bits dot by dot.
 */
#include "content/roads/SignLettering.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using roads::SignLettering;

// The space is left out because its rows may be blank, while each glyph here must have a dot.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789^<>-.";

// How many of the kit's neon triangles cover the point (x, y) on the sign's plane.
int Cover(const std::vector<roads::ChunkMeshes>& chunks, float x, float y) {
    int n = 0;
    for (const roads::ChunkMeshes& ch : chunks) {
        const auto& mesh = ch.layers[static_cast<size_t>(roads::Layer::Neon)];
        if (!mesh) continue;
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const engine::Vector3 &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
            // The sign tells on which side of the edge p to q the point lies. Three equal signs
            // mean inside, whichever way the triangle winds. Zero counts as inside, so a point on
            // an edge shared by two triangles counts twice.
            auto side = [&](const engine::Vector3& p, const engine::Vector3& q) {
                return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
            };
            const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) ++n;
        }
    }
    return n;
}

TEST(SignLettering, EveryGlyphIsDrawnAndNoTwoLookAlike) {
    std::set<std::vector<unsigned>> seen;
    for (const char* c = kAlphabet; *c; ++c) {
        SCOPED_TRACE(std::string(1, *c));
        EXPECT_TRUE(SignLettering::Knows(*c));
        std::vector<unsigned> rows;
        unsigned any = 0;
        for (int r = 0; r < SignLettering::cGlyphHeight; ++r) {
            rows.push_back(SignLettering::Row(*c, r));
            any |= rows.back();
            EXPECT_LT(rows.back(), 1u << SignLettering::cGlyphWidth);
        }
        EXPECT_NE(any, 0u);
        EXPECT_TRUE(seen.insert(rows).second) << "drawn like another glyph";
    }
    EXPECT_TRUE(SignLettering::Knows(' '));
    EXPECT_FALSE(SignLettering::Knows('a'));
    EXPECT_EQ(SignLettering::Row('a', 0), 0u);
    EXPECT_EQ(SignLettering::Row('A', 7), 0u);
    EXPECT_EQ(SignLettering::WidthInDots(""), 0);
    // Glyphs start 6 dots apart and the gap after the last is not counted: 2 * 6 - 1 = 11.
    EXPECT_EQ(SignLettering::WidthInDots("GO"), 11);
}

TEST(SignLettering, QuadsCoverEachDotOnceAndNothingElse) {
    const std::string text = "W8 ^Q";
    roads::SceneryKit kit(60, 1);
    const int quads = SignLettering::Draw(kit, roads::Layer::Neon, {0, 7, 5}, 1.f, text, engine::Color::White());
    const auto chunks = kit.Build("sign");
    int dots = 0;
    for (size_t i = 0; i < text.size(); ++i)
        for (int r = 0; r < SignLettering::cGlyphHeight; ++r)
            for (int x = -1; x <= SignLettering::cGlyphWidth; ++x) {
                // The highest bit is the leftmost column. Columns -1 and cGlyphWidth lie beside
                // the glyph and must stay empty.
                const bool dot = x >= 0 && x < SignLettering::cGlyphWidth &&
                                 (SignLettering::Row(text[i], r) >> (SignLettering::cGlyphWidth - 1 - x)) & 1u;
                dots += dot;
                // A point inside each dot (off the quads' diagonals) lies in exactly one triangle.
                const float cx = static_cast<float>(i * 6) + static_cast<float>(x) + 0.67f;
                // Dots are 1 wide and the text's top is at y = 7, so row 0 spans 6 to 7 and row 2
                // is probed at 4.27.
                const float cy = 6.27f - static_cast<float>(r);
                EXPECT_EQ(Cover(chunks, cx, cy), dot ? 1 : 0) << text[i] << " row " << r << " column " << x;
            }
    EXPECT_GT(dots, 0);
    EXPECT_LT(quads, dots / 2) << "runs of dots are merged";
}

TEST(SignLettering, LongTextShrinksToItsWidthAroundTheCentre) {
    // H and A fill their outer columns, so the drawn width is the width asked for.
    roads::SceneryKit kit(60, 1);
    // Six letters take 6 * 6 - 1 = 35 dots, 3.5 wide at 0.1 each, so the dots must shrink to 2 /
    // 35.
    SignLettering::DrawCentred(kit, roads::Layer::Neon, {3, 7, 5}, 0.1f, 2.f, "HANEDA", engine::Color::White());
    float x0 = 1e9f, x1 = -1e9f;
    for (const roads::ChunkMeshes& ch : kit.Build("sign"))
        if (const auto& mesh = ch.layers[static_cast<size_t>(roads::Layer::Neon)])
            for (const engine::Vector3& v : mesh->vertices()) x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    EXPECT_NEAR(x1 - x0, 2.f, 1e-3f);
    EXPECT_NEAR((x0 + x1) * 0.5f, 3.f, 1e-3f);
}

} // namespace
