/*
 * Checks the picture that content::DrawGameIcon returns as rows of four bytes per pixel. One test
 * looks at the buffer length and at the alpha of single pixels through Pixel. The other averages
 * the same fractional areas of a small and a large icon with Mean, which reads through Pixel too,
 * and compares the two.
 */
#include "content/icon/GameIcon.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

std::array<double, 4> Pixel(const std::vector<std::uint8_t>& icon, int size, int x, int y) {
    const std::uint8_t* p = &icon[static_cast<size_t>(y * size + x) * 4];
    return {double(p[0]), double(p[1]), double(p[2]), double(p[3])};
}

// The mean colour of a square area given in 0..1 of the icon, weighted by alpha.
std::array<double, 4> Mean(const std::vector<std::uint8_t>& icon, int size, double x0, double y0, double x1,
                           double y1) {
    std::array<double, 4> sum{};
    int n = 0;
    // Bounds are cut down to whole pixels: at size 16 the rows 0.75 to 0.8125 are row 12 alone. An
    // area under one pixel could leave n at 0 and make the division below give NaN.
    for (int y = int(y0 * size); y < int(y1 * size); ++y)
        for (int x = int(x0 * size); x < int(x1 * size); ++x, ++n) {
            auto p = Pixel(icon, size, x, y);
            for (size_t c = 0; c < 3; ++c) sum[c] += p[c] * p[3] / 255;
            sum[3] += p[3];
        }
    for (double& v : sum) v /= n;
    return sum;
}

TEST(GameIcon, EverySizeIsASquareOfRgbaWithClearCornersAndAnOpaqueMiddle) {
    for (int size : {1, 16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const auto icon = content::DrawGameIcon(size);
        ASSERT_EQ(icon.size(), static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
        // At size 1 the corner and the middle are the same pixel, which cannot be both clear and
        // opaque.
        if (size < 16) continue;
        EXPECT_EQ(Pixel(icon, size, 0, 0)[3], 0) << "rounded corner";
        EXPECT_EQ(Pixel(icon, size, size - 1, size - 1)[3], 0);
        EXPECT_EQ(Pixel(icon, size, size / 2, size / 2)[3], 255);
    }
    EXPECT_TRUE(content::DrawGameIcon(0).empty());
    EXPECT_TRUE(content::DrawGameIcon(-3).empty());
}

TEST(GameIcon, SmallAndLargeSizesShowTheSamePicture) {
    // Sky above, the red car low in the middle: the same areas agree in colour from 16 to 512 pixels,
    // so the desktop's small icons are the big one, not a different drawing.
    const auto small = content::DrawGameIcon(16);
    const auto large = content::DrawGameIcon(512);
    // The bounds are multiples of 1/16, so they fall on whole pixels in the 16 pixel icon as well.
    const struct {
        const char* name;
        double x0, y0, x1, y1;
    } areas[] = {{"sky", 0.25, 0.125, 0.75, 0.25},
                 {"car", 0.375, 0.75, 0.625, 0.8125},
                 {"fields", 0.0625, 0.625, 0.1875, 0.875}};
    for (const auto& a : areas) {
        SCOPED_TRACE(a.name);
        const auto s = Mean(small, 16, a.x0, a.y0, a.x1, a.y1);
        const auto l = Mean(large, 512, a.x0, a.y0, a.x1, a.y1);
        for (size_t c = 0; c < 4; ++c) EXPECT_NEAR(s[c], l[c], 12) << "channel " << c;
    }
    const auto car = Mean(large, 512, 0.375, 0.75, 0.625, 0.8125);
    EXPECT_GT(car[0], 2 * car[1]) << "the car is red";
    const auto sky = Mean(large, 512, 0.25, 0.0625, 0.75, 0.125);
    EXPECT_GT(sky[2], sky[0]) << "the sky is blue at the top";
}

} // namespace
