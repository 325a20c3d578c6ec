#pragma once
#include "ads/KeloSettings.h"
#include "platform/IShareSheet.h"

#include <string>

namespace Marlo::KeloAds {

// The rating decision and sharing of the ads manager, over its settings record. Main thread only.
class KeloRating {
public:
    explicit KeloRating(KeloSettings& settings) : s_(settings) {}

    // 0 when no rating request should be made now, else rateEnabled. Each call with rating on counts
    // one opportunity, kept in "rate_counter" across runs.
    int IsRateAvailable();
    // Through `sheet`; the outcome is logged.
    void Share(platform::IShareSheet& sheet, const std::string& subject, const std::string& message,
               const std::string& url);
    void ShowRateRequest(const std::string& screen) {}
    void ShowLikeRequest(const std::string& screen) {}
    void SendFeedback() {}

    int ratedThisSessionCounter() const { return ratedThisSessionCounter_; }

private:
    KeloSettings& s_;
    int ratedThisSessionCounter_ = 0; // rating requests allowed this run
};

} // namespace Marlo::KeloAds
