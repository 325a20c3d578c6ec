// libFuzzer target: the input-script reader (--input-script), line by line.
#include "FuzzSupport.h"

#include "engine/input/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietPrivateWorld("input-script");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new script for each input, so no commands carry over from the one before.
    engine::InputScript script;
    // The length travels with the view, since libFuzzer's buffer has no terminating zero.
    script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    (void)script.commandCount();
    return 0;
}
