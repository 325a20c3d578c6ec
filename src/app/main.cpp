#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/SceneHistory.h"
#include "ads/AdsReport.h"
#include "ads/AdsStartup.h"
#include "content/ContentRegistry.h"
#include "content/scenes/LaunchScenes.h"
#include "content/menus/DebugOverlay.h"
#include "content/LongLivedObjects.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "hud/Autopilot.h"
#include "market/Store.h"
#include "race/RaceOptions.h"
#include "race/RaceReport.h"
#include "startup/ConsentStartup.h"
#include "startup/LaunchRunLog.h"
#include "services/NotificationsAdapter.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// A whole number from an option's value, or nullopt with a log line naming the option.
std::optional<int> IntOption(const CommandLine& cl, const char* name) {
    const std::string v = cl.Get(name);
    int n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size()) {
        engine::Log::Error(std::string("--") + name + " needs a whole number, not '" + v + "'");
        return std::nullopt;
    }
    return n;
}

// A development setting: coins added to the save file before the first scene (soak runs pay revives
// with them, as the debug overlay's coin button would).
void GiveCoins(const CommandLine& cl) {
    std::optional<int> coins = IntOption(cl, "give-coins");
    if (!coins) return;
    if (*coins <= 0) {
        engine::Log::Error("--give-coins needs a positive number of coins");
        return;
    }
    Market::Store* store = Market::Store::Instance();
    if (!store) {
        engine::Log::Error("--give-coins: no store");
        return;
    }
    store->GainCoins(static_cast<float>(*coins));
    store->Save();
    engine::Log::Info("--give-coins: " + std::to_string(*coins) + " coins added");
}

GameHooks MakeHooks() {
    GameHooks hooks;
    hooks.defaultScenes = {kFirstSceneName, "SceneMainMenu", "SceneInGame", "SceneEngineDemo"};
    hooks.options = {
        {"mode", true, "race mode of the next race: oneway, twoway or race"},
        {"car", true, "player car 0-7 (stored as the selected car)"},
        {"ads-server", true, "scheme and host of the ads server (see tools/ads-server)"},
        {"remote-config", true, "address of the remote configuration (a JSON object of key to value)"},
        {"give-coins", true, "development: add this many coins to the save file at start"},
        {"debug-overlay", false, "development: show the debug overlay (log, frame rate, menu)"},
        {"offline", false, "development: the internet counts as not reachable"},
        {"notification", true, "the game is opened from the notification of this name"},
    };
    hooks.setUp = [](engine::Engine& engine, const CommandLine& cl) {
        TrackLoadedScenes(engine);
        const bool atLaunch = cl.scene.empty();
        LaunchRunLog::Track(engine, atLaunch ? kFirstSceneName : "");
        if (cl.Has("offline"))
            engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
        if (cl.Has("notification")) OpenedFromNotification(cl.Get("notification"));
        RegisterGameContent(engine);
        // The first scene holds these; made here too so the options below and --scene runs have them.
        CreateLongLivedObjects();
        if (cl.Has("give-coins")) GiveCoins(cl);
        CreateConsentAndRemoteConfigObjects();
        if (cl.Has("remote-config")) UseRemoteConfigUrl(cl.Get("remote-config"));
        CreateAdsObjects();
        if (cl.Has("ads-server")) SetAdsServerUrl(cl.Get("ads-server"));
        // The first scene's launcher starts the ads library; a run opened in a scene of its choosing
        // skips it and gets the settings start-up only (no consent step, ad network or launch ad).
        if (!atLaunch) StartAdsLibrary();
        int car = -1;
        if (cl.Has("car")) car = IntOption(cl, "car").value_or(-1);
        ApplyRaceOptions(cl.Get("mode"), car);
        Autopilot::enabled = cl.autopilot;
        if (cl.Has("debug-overlay") || DebugOverlayEnabledInData()) CreateDebugOverlay();
    };
    hooks.waitingOnOutside = [] { return AdsAwaitingAdNetwork(); };
    hooks.reportSections = {
        {"race", [] { return RaceReport(); }},
        {"ads", [] { return AdsReport(); }},
        {"launch", [] { return LaunchRunLog::Report(); }},
        {"notifications", [] { return NotificationsReport(); }},
        {"scenes_loaded", [] { return nlohmann::ordered_json(LoadedScenes()); }},
        {"coins",
         []() -> nlohmann::ordered_json {
             Market::Store* store = Market::Store::Instance();
             if (!store) return nullptr;
             return static_cast<long long>(store->Coins());
         }},
    };
    return hooks;
}

} // namespace

int main(int argc, char** argv) {
    GameHooks hooks = MakeHooks();
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(args, hooks.options, cl, error)) {
        std::fprintf(stderr, "tarnway: %s\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLineHelp(hooks.options).c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("tarnway %s\n", TARNWAY_VERSION);
        return 0;
    }
    return RunGame(cl, hooks);
}
