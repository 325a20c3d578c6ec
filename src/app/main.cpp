/*
 * Starts the game from the command line: it answers help, version and bad input by itself and
 * passes everything else to the host. The game's part is a set of hooks built before parsing,
 * because their option list also drives the parser and the help text. The set-up hook makes the
 * long-lived objects and then applies the options to them, so its order matters; the report
 * sections are read when the run ends. Between the two, the state lives in the objects and globals
 * that the hooks look up, not in the hooks.
 */
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/SceneHistory.h"
#include "ads/AdsReport.h"
#include "crosspromo/CrossPromoReport.h"
#include "ads/AdsStartup.h"
#include "content/ContentRegistry.h"
#include "content/scenes/GameScenes.h"
#include "content/menus/DebugOverlay.h"
#include "content/LongLivedObjects.h"
#include "engine/app/Application.h"
#include "engine/app/BuildInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "devtools/Autopilot.h"
#include "market/Store.h"
#include "market/StoreReport.h"
#include "race/Configuration.h"
#include "race/RaceOptions.h"
#include "race/RaceReport.h"
#include "startup/ConsentStartup.h"
#include "startup/LaunchRunLog.h"
#include "services/NotificationsAdapter.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The whole number of an option's value; the command line has checked it already.
long long WholeOption(const CommandLine& cl, const char* name) {
    // A failed parse is logged and does not end the run; the caller still gets a number.
    long long n = 0;
    if (!ParseWholeNumber(cl.Get(name), n)) engine::Log::Error(std::string("--") + name + ": not a whole number");
    return n;
}

// A development setting: coins added to the save file before the first scene (soak runs pay revives
// with them, as the debug overlay's coin button would).
void GiveCoins(const CommandLine& cl) {
    // The option allows up to 1,000,000,000,000, more than 32 bits can hold.
    const long long coins = WholeOption(cl, "give-coins");
    Market::Store* store = Market::Store::Instance();
    if (!store) {
        engine::Log::Error("--give-coins: no store");
        return;
    }
    store->GainCoins(static_cast<float>(coins));
    store->Save();
    engine::Log::Info("--give-coins: " + std::to_string(coins) + " coins added");
}

// A development setting for economy runs: the selected car owned, with every upgrade track at `level`.
void SetGarageLevel(const CommandLine& cl) {
    const int level = static_cast<int>(WholeOption(cl, "garage-level"));
    Market::Store* store = Market::Store::Instance();
    if (!store) {
        engine::Log::Error("--garage-level: no store");
        return;
    }
    // The car comes from the configuration, so a --car choice must have been applied before this
    // runs.
    const ePlayerCarType car = Configuration::Instance()->getPlayerCarType();
    // Given only when none is owned, so repeated runs on one save do not pile up copies.
    if (Market::TicketCar* ticket = store->FindCarTicket(car); ticket && ticket->Quantity() < 1) store->Give(ticket, 1);
    // A track without an upgrade ticket for this car is skipped; the others are still set.
    for (eUpgradeType type : {eUpgradeType::Engine, eUpgradeType::Handling, eUpgradeType::Brake})
        if (Market::TicketCarUpgrade* upgrade = store->FindUpgradeTicket(car, type)) upgrade->setUpgradeLevel(level);
    store->Save();
    engine::Log::Info("--garage-level: car " + std::to_string(static_cast<int>(car)) + " at level " +
                      std::to_string(level));
}

// The hooks capture nothing and look up what they need when called, so they can outlive this
// function, and the report sections show the values at the end of the run.
GameHooks MakeHooks() {
    GameHooks hooks;
    hooks.firstScene = std::string(FirstSceneName());
    hooks.options = {
        {"mode", true, "race mode of the next race: oneway, twoway or race",
         GameOption::OneOf({"oneway", "twoway", "race"})},
        {"car", true, "player car 0-7 (stored as the selected car)", GameOption::WholeNumber(0, 7)},
        {"ads-server", true, "scheme and host of the ads server (see tools/ads-server)", GameOption::NotEmpty()},
        {"remote-config", true, "address of the remote configuration (a JSON object of key to value)",
         GameOption::NotEmpty()},
        {"give-coins", true, "development: add this many coins to the save file at start",
         GameOption::WholeNumber(1, 1'000'000'000'000)},
        {"autopilot-skill", true, "how the test driver drives: careful (default) or hard",
         GameOption::OneOf({"careful", "hard"})},
        {"garage-level", true, "development: own the selected car, its upgrades at this level (0-3)",
         GameOption::WholeNumber(0, 3)},
        {"debug-overlay", false, "development: show the debug overlay (log, frame rate, menu)"},
        {"offline", false, "development: the internet counts as not reachable"},
        {"notification", true, "the game is opened from the notification of this name"},
    };
    hooks.setUp = [](engine::Engine& engine, const CommandLine& cl) {
        TrackLoadedScenes(engine);
        // Only leaving --scene out counts as a launch; naming the first scene with it does not.
        const bool atLaunch = cl.scene.empty();
        LaunchRunLog::Track(engine, atLaunch ? std::string(FirstSceneName()) : "");
        if (cl.Has("offline"))
            engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
        if (cl.Has("notification")) OpenedFromNotification(cl.Get("notification"));
        RegisterGameContent(engine);
        // The first scene holds these; made here too so the options below and --scene runs have them.
        CreateLongLivedObjects();
        // Needs the store made just above; without one it logs an error and adds nothing.
        if (cl.Has("give-coins")) GiveCoins(cl);
        CreateConsentAndRemoteConfigObjects();
        if (cl.Has("remote-config")) UseRemoteConfigUrl(cl.Get("remote-config"));
        CreateAdsObjects();
        // The address is in place before the ads library is started, here or by the first scene's
        // launcher.
        if (cl.Has("ads-server")) SetAdsServerUrl(cl.Get("ads-server"));
        // The first scene's launcher starts the ads library; a run opened in a scene of its choosing
        // skips it and gets the settings start-up only (no consent step, ad network or launch ad).
        if (!atLaunch) StartAdsLibrary();
        // -1 stands for no --car, since 0 is a valid car.
        int car = -1;
        if (cl.Has("car")) car = static_cast<int>(WholeOption(cl, "car"));
        ApplyRaceOptions(cl.Get("mode"), car);
        // After the race options, because it upgrades whichever car is selected by then: --car 3
        // --garage-level 2 puts car 3 at level 2.
        if (cl.Has("garage-level")) SetGarageLevel(cl);
        Autopilot::Enable(cl.autopilot);
        if (cl.Has("autopilot-skill") && !Autopilot::ParseSkill(cl.Get("autopilot-skill"), Autopilot::skill))
            engine::Log::Error("--autopilot-skill: not a skill the test driver knows");
        if (cl.Has("debug-overlay") || DebugOverlayEnabledInData()) CreateDebugOverlay();
    };
    hooks.waitingOnOutside = [] { return AdsAwaitingAdNetwork(); };
    hooks.reportSections = {
        {"race", [] { return RaceReport(); }},
        {"ads", [] { return AdsReport(); }},
        {"launch", [] { return LaunchRunLog::Report(); }},
        {"notifications", [] { return NotificationsReport(); }},
        {"crosspromo", [] { return CrossPromoReport(); }},
        {"scenes_loaded", [] { return nlohmann::ordered_json(LoadedScenes()); }},
        {"store", [] { return StoreReport(); }},
        {"coins",
         []() -> nlohmann::ordered_json {
             Market::Store* store = Market::Store::Instance();
             // Without a store the section is JSON null, which sets it apart from a player with 0
             // coins.
             if (!store) return nullptr;
             return static_cast<long long>(store->Coins());
         }},
    };
    return hooks;
}

} // namespace

int main(int argc, char** argv) {
    GameHooks hooks = MakeHooks();
    // The first entry is the program's name, so the options start at the second.
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    std::string error;
    // Exit code 2 means the command line was refused, here or for an unknown scene below; help and
    // version end with 0, and otherwise the host's code is returned.
    if (!ParseCommandLine(args, hooks.options, cl, error)) {
        std::fprintf(stderr, "tarnway: %s\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLineHelp(hooks.options).c_str(), stdout);
        return 0;
    }
    // The scene table knows every scene before anything starts, so a wrong name costs no window.
    if (!cl.scene.empty() && !IsGameScene(cl.scene)) {
        std::fprintf(stderr, "tarnway: unknown scene '%s' (the scenes are: %s)\n", cl.scene.c_str(),
                     NamesOfGameScenes().c_str());
        return 2;
    }
    // Checked after the scene name, so --version with an unknown --scene still ends with 2.
    if (cl.version) {
        std::string line = "tarnway " + std::string(engine::BuildInfo::Version());
        if (!engine::BuildInfo::Commit().empty()) line += " (commit " + std::string(engine::BuildInfo::Commit()) + ")";
        std::printf("%s\n", line.c_str());
        return 0;
    }
    return RunGame(cl, hooks);
}
