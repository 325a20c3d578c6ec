/*
 * Turns one snapshot of the ads run log into JSON whose keys keep the order they are assigned in.
 * The ads manager's own counts and states are added only while a manager exists, so a reader must
 * allow for those keys being absent.
 */
#include "ads/AdsReport.h"

#include "ads/AdsRunLog.h"
#include "ads/KeloAdsManager.h"

using Marlo::KeloAds::AdsRunLog;
using Marlo::KeloAds::EventType;
using Marlo::KeloAds::KeloAdsManager;

nlohmann::ordered_json AdsReport() {
    const AdsRunLog::Snapshot s = AdsRunLog::Get();
    nlohmann::ordered_json r;
    r["server"] = {{"requested", s.serverRequested}, {"answered", s.serverAnswered}, {"accepted", s.serverAccepted}};
    r["ad_network_started"] = s.adNetworkStarted;
    r["launch_decisions"] = s.launchDecisions;
    // Made an object explicitly, so a run without interstitials reports {} and not null.
    nlohmann::ordered_json shown = nlohmann::ordered_json::object();
    // The index is the EventType value; counts of 0, 2, 0 give a single entry, 2, under the name
    // of value 1.
    for (std::size_t i = 0; i < s.interstitialsShown.size(); ++i)
        if (s.interstitialsShown[i] > 0)
            shown[Marlo::KeloAds::EventTypeName(static_cast<EventType>(i))] = s.interstitialsShown[i];
    r["interstitials_shown"] = std::move(shown);
    nlohmann::ordered_json closed = nlohmann::ordered_json::array();
    for (const AdsRunLog::Closed& c : s.closed)
        closed.push_back({{"placement", ToString(c.placement)}, {"result", c.result}});
    r["closed"] = std::move(closed);
    r["closed_count"] = s.closedCount;
    if (KeloAdsManager* m = KeloAdsManager::GetInstance()) {
        const KeloAdsManager::Counts counts = m->counts();
        r["launch_count"] = counts.launchCount;
        r["count_on_win"] = counts.countOnWin;
        r["count_on_die"] = counts.countOnDie;
        r["ads_enabled"] = m->IsAdsEnabled();
        r["banner_showing"] = m->BannerOnScreen(); // what is on the screen, whatever the settings say
    }
    return r;
}
