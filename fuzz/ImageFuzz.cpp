// libFuzzer target: the picture decoder, given what a download or a data file hands it.
#include "FuzzSupport.h"

#include "engine/net/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietPrivateWorld("image");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    engine::Image image = engine::Image::Decode(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (image.valid() &&
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        __builtin_trap();
    return 0;
}
