/*
 * Ties setting names to the KeloSettings fields that hold them, using tables of pointers to
 * members, so code can load, save or set a field by key without a branch per setting. Two tables
 * pair fields with cache keys, one for ints and one for text, and are handed out as spans to walk.
 * Two more go from a server key to a field and are searched by the lookup functions at the end.
 * Nothing here holds a value: a caller applies the member pointer to its own object, which may be
 * a KeloAdsManager since that derives from KeloSettings.
 */
#include "ads/KeloSettings.h"

namespace Marlo::KeloAds {

namespace {

using S = KeloSettings;

// The strings are the names values are stored under, so respelling one, even only in letter case,
// would leave values already saved under the old name unread. The four gameNotifications entries
// from min time to active carry a second key that differs from the first only in capitals; the
// other rows leave that member at its default. Some fields, such as rateCounter and alreadyRated,
// are cached here but have no row in kSetPropKeys, so SetPropField cannot reach them.
const S::IntCacheKey kIntCacheKeys[] = {
    {&S::showBanner, "banner_enabled"},
    {&S::showBannerInGame, "show_banner_ingame"},
    {&S::adMobBannerOnTop, "admob_banner_on_top"},
    {&S::adsEnabled, "enable_ads"},
    {&S::bannerPosition, "banner_Position"},
    {&S::canShowBanner, "can_Show_Banner"},
    {&S::showingBanner, "showing_Banner"},
    {&S::useDipNet, "use_dip_net"},
    {&S::adReward, "ad_Reward"},
    {&S::notificationServiceInterval, "notification_interval"},
    {&S::adOnExit, "ad_on_exit"},
    {&S::showInterstitialOnFirstLaunch, "show_interstitial_on_first"},
    {&S::rewardedResetTimer, "rewarded_reset_timer"},
    {&S::adRepeatWin, "ad_repeat_win"},
    {&S::adRepeatDie, "ad_repeat_die"},
    {&S::adRepeatCustomEvent, "ad_repeat_custom_event"},
    {&S::adRepeatPlay, "ad_repeat_play"},
    {&S::adEnabledOnLaunch, "ad_enabled_onlaunch"},
    {&S::adAfeterConsent, "ad_after_consent"},
    {&S::useP1, "use_p1"},
    {&S::useP2, "use_p2"},
    {&S::useP3, "use_p3"},
    {&S::analyticsAdsEnabled, "analytics_ads_enabled"},
    {&S::persistentCountOnGameOver, "count_on_game_over"},
    {&S::crossPromotionEnabled, "cross_promotion_enabled"},
    {&S::p2Chartboost, "p2_chartboost"},
    {&S::adRepeatByTime, "ad_repeat_by_time"},
    {&S::gameNotificationsMinTime, "game_notifications_min_time", "game_Notifications_Min_Time"},
    {&S::gameNotificationsRepeatTime, "game_notifications_repeat_time", "game_Notifications_Repeat_Time"},
    {&S::gameNotificationsMaxRepeats, "game_notifications_max_repeats", "game_Notifications_Max_Repeats"},
    {&S::gameNotificationsActive, "game_notifications_active", "game_Notifications_Active"},
    {&S::rateEnabled, "enable_rate"},
    {&S::rateSessionRepeats, "rate_session_repeats"},
    {&S::rateCounter, "rate_counter"},
    {&S::rateSessionFrequency, "rate_frequency"},
    {&S::alreadyRated, "already_rated"},
    {&S::shouldRepeatRate, "should_repeat_rate"},
    {&S::firstRate, "first_rate"},
    {&S::userLikeRequestEnabled, "user_like_request_enabled"},
    {&S::userLikeFrequency, "user_like_frequency"},
    {&S::userRateRequestEnabled, "user_rate_request_enabled"},
    {&S::userRateFrequency, "user_rate_frequency"},
    {&S::userRateLaunch, "user_rate_launch"},
    {&S::adTimerEnabled, "ad_timer_enabled"},
    {&S::adRepeatTime, "ad_repeat_time"},
    {&S::adTimerOnGame, "ad_timer_on_game"},
    {&S::adTimerOnMenu, "ad_timer_on_menu"},
    {&S::getCoinsEnabled, "get_coins_enabled"},
    {&S::getCoinsMaxTimes, "get_coins_max_times"},
    {&S::shouldShowAdOnFirstDie, "show_ad_on_first_die"},
};

// Spellings such as "diplay_interstitial_priority" are part of the stored key and must stay as
// they are. serverTime can be set through kSetStringPropKeys but has no row here, so this table
// does not carry it into the cache.
const S::TextCacheKey kTextCacheKeys[] = {
    {&S::fullScreenAdsDisplayPriority, "diplay_interstitial_priority"},
    {&S::fullScreenAdsDisplayPriorityWiFi, "diplay_interstitial_priority_wifi"},
    {&S::bannerDisplayPriority, "display_banner_priority"},
    {&S::dipMoreGames, "dip_moregames"},
    {&S::dipCustomEvent, "dip_customevent"},
    {&S::dipLoaded, "dip_loaded"},
    {&S::dipTimer, "dip_timer"},
    {&S::dipInGame, "dip_ingame"},
    {&S::dipExit, "dip_exit"},
    {&S::dipGetCoins, "dip_getcoins"},
    {&S::drp, "display_rewarded_priority"},
    {&S::crossPromotionString, "cross_promotion_string"},
    {&S::crossPromotionReferrer, "cross_promotion_referrer"},
    {&S::feedbackEmail, "feedback_email"},
    {&S::feedbackSubject, "feedback_subject"},
};

// The server's spellings, "ad_after_conset" included: a value sent under it lasts for the run only,
// since the cache is read under "ad_after_consent".
const S::SetPropKey kSetPropKeys[] = {
    {"game_notifications_min_time", &S::gameNotificationsMinTime},
    {"ad_repeat_die", &S::adRepeatDie},
    {"first_rate", &S::firstRate},
    {"show_interstitial_on_first", &S::showInterstitialOnFirstLaunch},
    {"ad_timer_on_menu", &S::adTimerOnMenu},
    {"ad_repeat_by_time", &S::adRepeatByTime},
    {"ad_repeat_play", &S::adRepeatPlay},
    {"rewarded_reset_timer", &S::rewardedResetTimer},
    {"init_ads_time", &S::initAdsTimeout},
    {"user_rate_request_enabled", &S::userRateRequestEnabled},
    {"use_dip_net", &S::useDipNet},
    {"ad_after_conset", &S::adAfeterConsent},
    {"get_coins_enabled", &S::getCoinsEnabled},
    {"rate_session_repeats", &S::rateSessionRepeats},
    {"game_notifications_active", &S::gameNotificationsActive},
    {"should_repeat_rate", &S::shouldRepeatRate},
    {"complete_read_server", &S::readServer},
    {"rate_frequency", &S::rateSessionFrequency},
    {"get_coins_max_times", &S::getCoinsMaxTimes},
    {"game_notifications_max_repeats", &S::gameNotificationsMaxRepeats},
    {"enable_ads", &S::adsEnabled},
    {"show_banner_ingame", &S::showBannerInGame},
    {"cross_promotion_enabled", &S::crossPromotionEnabled},
    {"ad_repeat_custom_event", &S::adRepeatCustomEvent},
    {"ad_repeat_win", &S::adRepeatWin},
    {"admob_banner_on_top", &S::adMobBannerOnTop},
    {"user_like_frequency", &S::userLikeFrequency},
    {"user_like_request_enabled", &S::userLikeRequestEnabled},
    {"ad_on_exit", &S::adOnExit},
    {"ad_enabled_onlaunch", &S::adEnabledOnLaunch},
    {"ad_timer_on_game", &S::adTimerOnGame},
    {"notification_interval", &S::notificationServiceInterval},
    {"game_notifications_repeat_time", &S::gameNotificationsRepeatTime},
    {"banner_enabled", &S::showBanner},
    {"enable_rate", &S::rateEnabled},
    {"user_rate_frequency", &S::userRateFrequency},
    {"analytics_ads_enabled", &S::analyticsAdsEnabled},
    {"show_ad_on_first_die", &S::shouldShowAdOnFirstDie},
    {"user_rate_launch", &S::userRateLaunch},
};

// Text counterpart of SetPropKey, declared locally because only the lookup below uses it.
struct SetStringPropKey {
    const char* key;
    std::string KeloSettings::*field;
};

// No key here also appears in kSetPropKeys, so a key resolves to an int field or a text field but
// not both, and a caller may try the two lookups in either order. Keep that true when adding a
// row.
const SetStringPropKey kSetStringPropKeys[] = {
    {"cross_promotion_referrer", &S::crossPromotionReferrer},
    {"server_time", &S::serverTime},
    {"feedback_email", &S::feedbackEmail},
    {"feedback_subject", &S::feedbackSubject},
};

} // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and
// picks up new rows without a count to update.
std::span<const KeloSettings::IntCacheKey> KeloSettings::IntCacheKeys() { return kIntCacheKeys; }
std::span<const KeloSettings::TextCacheKey> KeloSettings::TextCacheKeys() { return kTextCacheKeys; }
std::span<const KeloSettings::SetPropKey> KeloSettings::SetPropKeys() { return kSetPropKeys; }

// Expects the key already in lower case, because the comparison is exact: "ad_repeat_win" gives
// &adRepeatWin, while "Ad_Repeat_Win" gives null.
int KeloSettings::*KeloSettings::SetPropField(std::string_view lowerKey) {
    // A linear scan where the first match wins; the keys are unique, so row order does not matter.
    for (const SetPropKey& k : kSetPropKeys)
        if (lowerKey == k.key) return k.field;
    // A null member pointer is distinct from a pointer to the first field, so it clearly means an
    // unknown key. Callers must test for it before applying the result to an object.
    return nullptr;
}

// Works like SetPropField for text settings, with the same lower-case precondition and null for an
// unknown key: "server_time" gives &serverTime, and an int key such as "enable_ads" gives null.
std::string KeloSettings::*KeloSettings::SetStringPropField(std::string_view lowerKey) {
    for (const SetStringPropKey& k : kSetStringPropKeys)
        if (lowerKey == k.key) return k.field;
    return nullptr;
}

} // namespace Marlo::KeloAds
