// libFuzzer target: the remote configuration's JSON readers on desktop. The input is read as the
// server's answer (key -> value, every value then read as text, integer, number and boolean) and as
// the state file a damaged or hand-edited settings folder may hold at the next start.
#include "FuzzSupport.h"

#include "platform/LocalRemoteConfig.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace {

void ReadEveryWay(const platform::ConfigValue& v) {
    (void)v.StringValue();
    (void)v.LongValue();
    (void)v.DoubleValue();
    (void)v.BooleanValue();
}

std::filesystem::path stateFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietPrivateWorld("remote-config");
    platform::LocalRemoteConfig probe; // where the provider keeps its state
    stateFile = probe.StateFile();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::map<std::string, std::string> values;
    if (platform::LocalRemoteConfig::ReadAnswer(text, values))
        for (const auto& [key, value] : values)
            ReadEveryWay(platform::ConfigValue(value, platform::ValueSource::RemoteValue));

    // The same bytes as the state file of an earlier run; whatever it holds, the provider starts.
    std::error_code ec;
    std::filesystem::remove_all(stateFile.parent_path(), ec);
    std::filesystem::create_directories(stateFile.parent_path(), ec);
    fuzzsupport::PlantInput(stateFile, text);
    platform::LocalRemoteConfig provider;
    for (const auto& [key, value] : provider.ActiveValues()) ReadEveryWay(provider.GetValue(key));
    (void)provider.Info();
    return 0;
}
