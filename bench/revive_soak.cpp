// Endurance of the revive path: a long headless two-way race where the car is wrecked every
// `--wreck-every` seconds of play and the autopilot pays the revive offer with coins, as a player
// would. Prints the revives, the error lines and the peak memory after the first 5 minutes and at the
// end, so growth across revives (cars, traffic, panels) shows.
//   bench/revive_soak [--seconds 1800] [--wreck-every 60]
#include "BenchRace.h"
#include "app/RunReport.h"
#include "engine/core/Log.h"
#include "market/Store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    double seconds = 1800, wreckEvery = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--wreck-every"))
            wreckEvery = std::atof(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: revive_soak [--seconds S] [--wreck-every S]\n");
            return 2;
        }
    }
    engine::Log::SetLevel(engine::LogLevel::Warning);
    benchrace::AutopilotRace race(eGameMode::TwoWay, /*night=*/false);
    if (!race.game) {
        std::fprintf(stderr, "no race\n");
        return 1;
    }
    Market::Store::Instance()->GainCoins(1e8f);
    const long frames = static_cast<long>(seconds * 60);
    double playSeconds = 0, rssAt5 = 0;
    int revives = 0;
    eGameState last = race.game->getGameState();
    for (long f = 0; f < frames; ++f) {
        race.Frame();
        Game* game = Game::Find();
        if (!game) {
            std::fprintf(stderr, "the race is gone at frame %ld\n", f);
            return 1;
        }
        const eGameState state = game->getGameState();
        if (state == eGameState::revive && last != eGameState::revive) ++revives;
        last = state;
        if (state == eGameState::play) {
            playSeconds += benchrace::kFrame;
            if (playSeconds >= wreckEvery) {
                playSeconds = 0;
                game->_healt = 0; // wrecked: the race goes to the revive offer
            }
        }
        if (f == 5 * 60 * 60) rssAt5 = RunReport::PeakRssMb();
    }
    const double rssEnd = RunReport::PeakRssMb();
    std::printf("simulated %.0f s, revives %d, state %s, error lines %d, peak %.2f MiB after 5 min, %.2f MiB at "
                "the end (%+.2f)\n",
                seconds, revives, ToString(last), engine::Log::ErrorCount(), rssAt5, rssEnd, rssEnd - rssAt5);
    return 0;
}
