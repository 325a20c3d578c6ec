/*
 * Decides when the user may be asked for a rating and passes share requests on to a share sheet.
 * With rating on, a decision first advances and stores the lifetime counter, then tests it against
 * the first-request number and the repeat interval in the settings record. A second counter, held
 * in the object and not stored, caps the repeats within one run.
 */
#include "ads/KeloRating.h"

#include "ads/KeloAdsManager.h"
#include "ads/Utility.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Marlo::KeloAds {

namespace {

int Saturate(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

} // namespace

int KeloRating::IsRateAvailable() {
    if (s_.rateEnabled == 0) {
        KeloAdsManager::Log("IsRateAvailable() - FALSE");
        return 0;
    }
    // Added in 64 bits and clamped, so a counter at INT_MAX stays there instead of overflowing.
    s_.rateCounter = Saturate(static_cast<std::int64_t>(s_.rateCounter) + 1);
    {
        Utility::EditObject editor = Utility::BeginSetValue(Utility::GetSharedPreferences());
        Utility::SetSharedValue(editor, "rate_counter", s_.rateCounter);
        Utility::EndSetValue(editor);
    }
    KeloAdsManager::Log("IsRateAvailable()");
    KeloAdsManager::Log("IsRateAvailable() - _rateEnabled: " + std::to_string(s_.rateEnabled) + " ");
    KeloAdsManager::Log("IsRateAvailable() - _alreadyRated: " + std::to_string(s_.alreadyRated) + " ");
    KeloAdsManager::Log("IsRateAvailable() - _shouldRepeatRate: " + std::to_string(s_.shouldRepeatRate) + " ");
    KeloAdsManager::Log("IsRateAvailable() - _rateSessionRepeats: " + std::to_string(s_.rateSessionRepeats) + " ");
    KeloAdsManager::Log("IsRateAvailable() - _rateCounter: " + std::to_string(s_.rateCounter) + " ");
    KeloAdsManager::Log("IsRateAvailable() - _rateSessionFrequency: " + std::to_string(s_.rateSessionFrequency) + " ");
    KeloAdsManager::Log("IsRateAvailable() - _ratedThisSessionCounter: " + std::to_string(ratedThisSessionCounter_) +
                        " ");
    KeloAdsManager::Log("IsRateAvailable() - _firstRate: " + std::to_string(s_.firstRate) + " ");
    // The first request ignores the rated flag and the session cap, yet it counts toward that cap.
    if (s_.rateCounter == s_.firstRate) {
        ++ratedThisSessionCounter_;
        return s_.rateEnabled;
    }
    const std::int64_t sinceFirst = static_cast<std::int64_t>(s_.rateCounter) - s_.firstRate;
    // With firstRate 3 and rateSessionFrequency 5, counters 8 and 13 pass the interval test. The
    // zero test must stay ahead of the remainder, which would otherwise divide by zero.
    if (s_.rateCounter > s_.firstRate && (s_.alreadyRated != 1 || s_.shouldRepeatRate != 0) &&
        s_.rateSessionFrequency != 0 && sinceFirst % s_.rateSessionFrequency == 0 &&
        ratedThisSessionCounter_ < s_.rateSessionRepeats) {
        KeloAdsManager::Log("IsRateAvailable() - TRUE");
        ++ratedThisSessionCounter_;
        return s_.rateEnabled;
    }
    KeloAdsManager::Log("IsRateAvailable() - FALSE");
    return 0;
}

void KeloRating::Share(platform::IShareSheet& sheet, const std::string& subject, const std::string& message,
                       const std::string& url) {
    // The callback captures nothing, so it does not need this object to exist when the result
    // arrives.
    sheet.Share(subject, message, url, [](platform::IShareSheet::ShareResult result, const std::string& app) {
        KeloAdsManager::Log(std::string("Share result: ") + platform::IShareSheet::ResultName(result) +
                            ", selected app: " + app);
    });
}

} // namespace Marlo::KeloAds
