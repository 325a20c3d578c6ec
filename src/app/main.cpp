#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "ads/AdsStartup.h"
#include "ads/KeloAds.h"
#include "content/ContentRegistry.h"
#include "content/LongLivedObjects.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "hud/Autopilot.h"
#include "race/RaceOptions.h"
#include "race/RaceReport.h"
#include "startup/ConsentStartup.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

GameHooks MakeHooks() {
    GameHooks hooks;
    hooks.defaultScenes = {"SceneMainMenu", "SceneInGame", "SceneEngineDemo"};
    hooks.options = {
        {"mode", true, "race mode of the next race: oneway, twoway or race"},
        {"car", true, "player car 0-7 (stored as the selected car)"},
        {"ads-server", true, "scheme and host of the ads server (see tools/ads-server)"},
        {"remote-config", true, "address of the remote configuration (a JSON object of key to value)"},
    };
    hooks.setUp = [](engine::Engine& engine, const CommandLine& cl) {
        RegisterGameContent(engine);
        CreateLongLivedObjects();
        CreateConsentAndRemoteConfigObjects();
        if (cl.Has("remote-config")) UseRemoteConfigUrl(cl.Get("remote-config"));
        CreateAdsObjects();
        if (cl.Has("ads-server")) SetAdsServerUrl(cl.Get("ads-server"));
        // Until the launch scene exists, the ads library starts here as that scene would start it.
        if (KeloAds* ads = KeloAds::GetInstance()) ads->Initialize();
        int car = -1;
        if (cl.Has("car")) {
            std::string v = cl.Get("car");
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), car);
            if (ec != std::errc() || end != v.data() + v.size()) {
                engine::Log::Error("--car needs a car number 0-7, not '" + v + "'");
                car = -1;
            }
        }
        ApplyRaceOptions(cl.Get("mode"), car);
        Autopilot::enabled = cl.autopilot;
    };
    hooks.reportSections = {{"race", [] { return RaceReport(); }}};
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
