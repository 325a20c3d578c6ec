// libFuzzer target: the ads manager's parser of the ads server's "#"-separated keyword answer, as the
// settings request hands it over, with the shared preferences it writes to and the promoted-games
// list it builds. Each input starts from a fresh install, so a finding replays on its own.
#include "FuzzSupport.h"

#include "ads/KeloServerExchange.h"
#include "engine/core/Engine.h"
#include "platform/PreferenceManager.h"
#include "platform/SharedPreferences.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

using Marlo::KeloAds::KeloServerExchange;
using Marlo::KeloAds::KeloSettings;

namespace {

engine::Engine* world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietPrivateWorld("ads-answer");
    world = new engine::Engine(); // lives as long as the process; the fuzzer never returns from its loop
    // Same draws for the same input.
    KeloServerExchange::DrawClockMilliseconds = [] { return 37; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);

    platform::SharedPreferences::ForgetLoaded();
    std::error_code ec;
    std::filesystem::remove(platform::PreferenceManager::DefaultFile(), ec);
    auto prefs = platform::SharedPreferences::Open(platform::PreferenceManager::DefaultFile());

    KeloSettings settings;
    KeloServerExchange exchange(settings);
    // The settings a cross-promotion list needs to be built, as a cached earlier answer gives them.
    settings.crossPromotionEnabled = size % 2;
    (void)KeloServerExchange::IsAcceptedAnswer(body);
    exchange.LoadRemoteConfig(prefs, body);
    (void)exchange.GetCrossPromotionAds();

    // The next start reads back what this answer stored.
    platform::SharedPreferences::ForgetLoaded();
    auto again = platform::SharedPreferences::Open(platform::PreferenceManager::DefaultFile());
    exchange.LoadCacheSettings(again);
    (void)exchange.RequestUrl(again);

    return 0;
}
