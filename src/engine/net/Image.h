#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A decoded picture: 8-bit RGBA, rows top to bottom, tightly packed (what a texture upload wants).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool valid() const {
        return width > 0 && height > 0 && rgba.size() == std::size_t(width) * std::size_t(height) * 4;
    }

    // Decodes PNG, JPEG, BMP, GIF (first frame) or TGA bytes. Returns an invalid image and, when
    // `error` is given, the reason when the bytes are no picture or the picture is unreasonably large.
    [[nodiscard]] static Image Decode(std::string_view bytes, std::string* error = nullptr);
};

} // namespace engine
