// libFuzzer target: the command line. The input is split at NUL bytes into arguments and parsed
// against the engine's options and game options of every kind of check.
#include "FuzzSupport.h"

#include "app/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietPrivateWorld("command-line");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<GameOption> game = {
        {"mode", true, "", GameOption::OneOf({"oneway", "twoway", "race"})},
        {"car", true, "", GameOption::WholeNumber(0, 7)},
        {"give-coins", true, "", GameOption::WholeNumber(1, 1'000'000'000'000)},
        {"ads-server", true, "", GameOption::NotEmpty()},
        {"debug-overlay", false, ""},
    };
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(args, game, cl, error) && error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
