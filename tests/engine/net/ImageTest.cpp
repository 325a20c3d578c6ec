/*
 * Decodes small PNGs encoded in memory and checks the resulting RGBA bytes, then checks that
 * unusable data gives an invalid, empty image and an error text.
 */
#include "engine/net/Image.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

namespace {

// The writer calls back with pieces of output, which are appended to the string passed as context.
// Rows are tightly packed, so the stride is w * channels.
std::string Png(int w, int h, int channels, const std::vector<unsigned char>& pixels) {
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
        },
        &out, w, h, channels, pixels.data(), w * channels);
    return out;
}

TEST(WebImageDecode, KeepsAlphaAndGreyExpandsToRgba) {
    // The second pixel has alpha 0 and must still keep its colour.
    engine::Image rgba = engine::Image::Decode(Png(2, 1, 4, {1, 2, 3, 4, 250, 251, 252, 0}));
    ASSERT_TRUE(rgba.valid());
    EXPECT_EQ(rgba.rgba, (std::vector<std::uint8_t>{1, 2, 3, 4, 250, 251, 252, 0}));

    engine::Image grey = engine::Image::Decode(Png(1, 2, 1, {7, 200}));
    ASSERT_TRUE(grey.valid());
    EXPECT_EQ(grey.width, 1);
    EXPECT_EQ(grey.height, 2);
    EXPECT_EQ(grey.rgba, (std::vector<std::uint8_t>{7, 7, 7, 255, 200, 200, 200, 255}));
}

TEST(WebImageDecode, RefusesBadData) {
    const std::string png = Png(2, 2, 3, std::vector<unsigned char>(12, 9));
    // A header claiming a huge picture: same PNG with its width patched to 60000.
    std::string huge = png;
    // Bytes 16-19 hold the width and 20-23 the height, both big-endian after the 8-byte signature,
    // chunk length and chunk type. 0x0000EA60 is 60000.
    huge[16] = 0;
    huge[17] = 0;
    huge[18] = char(0xEA);
    huge[19] = char(0x60);
    huge[20] = 0;
    huge[21] = 0;
    huge[22] = char(0xEA);
    huge[23] = char(0x60);
    for (const std::string& bytes :
         {std::string(), std::string("not a picture"), png.substr(0, png.size() / 2), huge}) {
        SCOPED_TRACE(bytes.size());
        std::string error;
        engine::Image image = engine::Image::Decode(bytes, &error);
        EXPECT_FALSE(image.valid());
        EXPECT_TRUE(image.rgba.empty());
        EXPECT_NE(error, "");
    }
}

} // namespace
