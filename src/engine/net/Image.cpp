/*
 * Turns compressed picture bytes into RGBA pixels with stb_image. Decode reads the header first,
 * checks the size it claims, and only then decodes. Each failure returns the still empty Image, so
 * valid() is false.
 */
#include "engine/net/Image.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

namespace {
// A tiny compressed file can claim a huge size; refuse before allocating for it.
constexpr long long kMaxPixels = 4096LL * 4096LL;

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
} // namespace

Image Image::Decode(std::string_view bytes, std::string* error) {
    Image image;
    // stb_image takes the length as an int, so a longer buffer is refused before the cast.
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) {
        SetError(error, bytes.empty() ? "no image data" : "image data too large");
        return image;
    }
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = int(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        SetError(error, std::string("not an image: ") + stbi_failure_reason());
        return image;
    }
    // Multiplied as long long so the product cannot overflow. The limit is on area: 8192x2048
    // passes, 4097x4096 does not.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > kMaxPixels) {
        SetError(error, "image is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than allowed");
        return image;
    }
    // The 4 asks for RGBA whatever the source holds; channels still reports the source's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        SetError(error, std::string("image decode failed: ") + stbi_failure_reason());
        return image;
    }
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return image;
}

} // namespace engine
