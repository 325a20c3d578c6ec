#pragma once
#include "ads/EventType.h"
#include "ads/Placements.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace Marlo::KeloAds {

// What the ads library did during this run, for the run report and soak runs: the ads-server
// exchange, the ad network's start, the interstitials shown per moment and the closed reports the
// facade gave its listeners, in order. Kept for the whole process (the report is written at exit).
// Safe from any thread.
class AdsRunLog {
public:
    // Closed reports kept in order; later ones are only counted.
    static constexpr std::size_t kMaxClosed = 64;

    struct Closed {
        Placements placement;
        bool result;
    };
    struct Snapshot {
        bool serverRequested = false; // a request went to an ads server
        bool serverAnswered = false;  // it succeeded
        bool serverAccepted = false;  // its answer was accepted and parsed
        bool adNetworkStarted = false;
        int launchDecisions = 0;
        std::array<int, 11> interstitialsShown{}; // by EventType
        std::vector<Closed> closed;
        int closedCount = 0;
    };

    static void ServerRequested();
    static void ServerAnswered(bool accepted);
    static void AdNetworkStarted();
    static void LaunchDecided();
    static void InterstitialShown(EventType moment);
    static void ClosedReported(Placements placement, bool result);

    static Snapshot Get();
    // Test hook: back to a run that has done nothing.
    static void Reset();

private:
    static std::mutex& Mutex();
    static Snapshot& Data();
};

} // namespace Marlo::KeloAds
