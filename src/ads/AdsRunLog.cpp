/*
 * Collects ads events in one process-wide Snapshot, with every access under a single mutex. Both
 * are function-local statics, built on first use, so events can be recorded during static
 * initialization too.
 */
#include "ads/AdsRunLog.h"

namespace Marlo::KeloAds {

std::mutex& AdsRunLog::Mutex() {
    static std::mutex mutex;
    return mutex;
}

AdsRunLog::Snapshot& AdsRunLog::Data() {
    static Snapshot data;
    return data;
}

void AdsRunLog::ServerRequested() {
    std::lock_guard lock(Mutex());
    Data().serverRequested = true;
}

void AdsRunLog::ServerAnswered(bool accepted) {
    std::lock_guard lock(Mutex());
    Data().serverAnswered = true;
    Data().serverAccepted = accepted;
}

void AdsRunLog::AdNetworkStarted() {
    std::lock_guard lock(Mutex());
    Data().adNetworkStarted = true;
}

void AdsRunLog::LaunchDecided() {
    std::lock_guard lock(Mutex());
    ++Data().launchDecisions;
}

void AdsRunLog::InterstitialShown(EventType moment) {
    const auto i = static_cast<std::size_t>(moment);
    std::lock_guard lock(Mutex());
    // A value outside the array is ignored; a negative one turns into a huge index and fails the
    // same test.
    if (i < Data().interstitialsShown.size()) ++Data().interstitialsShown[i];
}

void AdsRunLog::ClosedReported(Placements placement, bool result) {
    std::lock_guard lock(Mutex());
    Snapshot& d = Data();
    // Counted before the cap is checked, so the 65th report raises the count but isn't stored.
    ++d.closedCount;
    if (d.closed.size() < kMaxClosed) d.closed.push_back({placement, result});
}

AdsRunLog::Snapshot AdsRunLog::Get() {
    std::lock_guard lock(Mutex());
    // The copy is made before the guard releases the lock.
    return Data();
}

void AdsRunLog::Reset() {
    std::lock_guard lock(Mutex());
    Data() = Snapshot{};
}

} // namespace Marlo::KeloAds
