// The game side of bench/kill_soak.sh: one run of the real race scene, headless, on a data folder that
// outlives it, driven by the autopilot, with the car wrecked every few seconds (revives paid with
// coins, race ends booking coins) and purchases made in the store in between. It is killed at a
// random moment. Every save of the store is noted in a journal next to the data folder as it goes
// (the text being written once it is complete, then that it is in place), and each run first checks
// what the last one left: every file under the data folder must parse, and the save file must hold
// the last save in place or the one being written when the kill came, nothing else.
//   kill_soak_worker DATA_DIR JOURNAL RESULTS SEED
#include "app/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"
#include "devtools/Autopilot.h"
#include "market/Store.h"
#include "race/Configuration.h"
#include "race/Game.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The possessions a save file holds, without its date: what must never go back.
std::string Digest(const std::string& text) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!j.is_object()) return "unreadable";
    j.erase("Reward Date");
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string>{}(j.dump()));
    return hex;
}

void Append(const fs::path& file, const std::string& line) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string l = line + "\n";
    (void)!::write(fd, l.data(), l.size()); // one write: a kill leaves the line whole or absent
    ::close(fd);
}

// What the last run left, against its journal. Returns the result line.
std::string CheckLastRun(const fs::path& data, const fs::path& journal) {
    std::string saved = "none", pending = "none";
    std::ifstream in(journal);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("pending ", 0) == 0) pending = line.substr(8);
        if (line.rfind("saved ", 0) == 0) saved = line.substr(6);
    }
    std::string bad;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(data, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string name = it->path().filename().string();
        if (name.find(".tmp-") != std::string::npos) continue; // an interrupted write, removed at start
        if (engine::AtomicFile::IsKeptAside(name))
            bad += " set-aside:" + name;
        else if (it->path().extension() == ".json" || it->path().extension() == ".sav")
            if (!nlohmann::json::accept(engine::AtomicFile::Read(it->path()).value_or("")))
                bad += " unparsable:" + name;
    }
    const fs::path save = data / "data" / "store.sav";
    const std::string found = fs::exists(save) ? Digest(engine::AtomicFile::Read(save).value_or("")) : "none";
    if (found != saved && found != pending) bad += " save-file:" + found + "-expected:" + saved + "-or:" + pending;
    const bool kept = found == saved ? true : false;
    return bad.empty() ? std::string(kept ? "ok last-save" : "ok save-in-progress") : "LOSS" + bad;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: kill_soak_worker DATA_DIR JOURNAL RESULTS SEED\n");
        return 2;
    }
    const fs::path data = argv[1], journal = argv[2], results = argv[3];
    const unsigned seed = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));
    fs::create_directories(data);
    if (fs::exists(journal)) Append(results, CheckLastRun(data, journal));

    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::DataPaths::SetDataDirOverride(data);
    for (const auto& dir : {engine::DataPaths::SettingsDir(), engine::DataPaths::ProgressDir()})
        engine::AtomicFile::RemoveLeftovers(dir);
    auto prefs = std::make_unique<engine::PreferenceStore>(engine::PreferenceStore::DefaultFile());
    engine::PlayerPrefs::SetStore(prefs.get());

    // The journal follows the store's saves through the file layer's hook.
    const fs::path save = engine::DataPaths::ProgressDir() / "store.sav";
    engine::AtomicFile::SetStepHook([&](engine::AtomicFile::Step step, const fs::path& file) {
        using Step = engine::AtomicFile::Step;
        if (step == Step::FlushTemp && file.string().rfind(save.string() + ".tmp-", 0) == 0)
            Append(journal, "pending " + Digest(engine::AtomicFile::Read(file).value_or("")));
        if (step == Step::FlushFolder && file == save.parent_path() && fs::exists(save))
            Append(journal, "saved " + Digest(engine::AtomicFile::Read(save).value_or("")));
        return engine::AtomicFile::kProceed;
    });

    {
        engine::EngineOptions o;
        o.headless = true;
        o.seed = seed;
        engine::Engine engine(o);
        AddHeadlessSubsystems(engine);
        AddGameContent(engine);
        Autopilot::Enable(true);
        Configuration::Instance()->setGameMode(seed % 2 ? eGameMode::TwoWay : eGameMode::OneWay);
        std::mt19937 rng(seed);
        engine.LoadSceneNow("SceneInGame");
        Market::Store* store = Market::Store::Instance();
        double play = 0, ended = 0;
        for (long f = 0; f < 60L * 60 * 30; ++f) {
            engine.Frame(1.f / 60);
            Game* game = Game::Find();
            if (!game || !store) continue;
            const eGameState state = game->getGameState();
            if (state == eGameState::end && (ended += 1.0 / 60) > 6) {
                ended = 0;
                engine.LoadSceneNow("SceneInGame"); // the next race
                continue;
            }
            if (state != eGameState::play) continue;
            if ((play += 1.0 / 60) < 2) continue;
            play = 0;
            switch (rng() % 4) {
            case 0: game->_healt = 0; break; // wrecked: revive offer, paid with coins, or the end
            case 1: {                        // a purchase of the next level of some track
                auto& ups = store->Upgrades();
                auto& u = const_cast<Market::TicketCarUpgrade&>(ups[rng() % ups.size()]);
                if (u.HasNextLevel() && store->Coins() >= u.actualPrice()) store->buyCarUpgrade(&u);
                break;
            }
            case 2: { // a car
                auto& cars = store->Cars();
                auto& c = const_cast<Market::TicketCar&>(cars[rng() % cars.size()]);
                if (!c.IsBought() && store->Coins() >= c.getPrice()) store->buyCar(&c);
                break;
            }
            default: // a gift of coins, saved as the reward screens do
                store->Give(store->FindCoin(), 1000 + rng() % 5000);
                store->Save();
                break;
            }
        }
    }
    engine::PlayerPrefs::SetStore(nullptr);
    return 0;
}
