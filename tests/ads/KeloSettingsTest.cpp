/*
 * Holds a second, hand-written copy of the settings record and compares it with the library's
 * tables in both directions. Fields are named by member pointer, so one row can read the default
 * from a fresh record and also find the field's entry in a key table. The cache tests remove each
 * entry they match from a copy of the library's table, and whatever is left over is a key no row
 * knows. The server's key table is compared by size and by lookup. A field, default or key changed
 * in the library therefore has to be changed here as well.
 */
#include "ads/KeloSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using Marlo::KeloAds::KeloSettings;

namespace {

using S = KeloSettings;

// One int setting as expected. The key cannot be worked out from the field's name: adsEnabled is
// cached as enable_ads and persistentCountOnGameOver as count_on_game_over, so both are written
// out.
struct IntRow {
    // Only names the row in a failure's trace; a member pointer has no readable form to print.
    const char* name;
    // Tied to no object: `s.*field` reads it from a given record, and two pointers compare equal
    // when they name the same member.
    int S::*field;
    int byDefault;
    // A null is checked as well: the field must then be absent from the library's cache table.
    const char* cacheKey;   // nullptr: not cached
    // Set for the four game notification fields alone; elsewhere the library's entry must hold a
    // null here.
    const char* earlierKey; // the capitalised notification key read first
};

// The settings record as the library documents it: field, built-in default, cache key.
const IntRow kInts[] = {
    {"showBanner", &S::showBanner, 1, "banner_enabled", nullptr},
    {"showBannerInGame", &S::showBannerInGame, 0, "show_banner_ingame", nullptr},
    {"adMobBannerOnTop", &S::adMobBannerOnTop, 1, "admob_banner_on_top", nullptr},
    {"adsEnabled", &S::adsEnabled, 1, "enable_ads", nullptr},
    {"bannerPosition", &S::bannerPosition, 0, "banner_Position", nullptr},
    {"bothBanners", &S::bothBanners, 1, nullptr, nullptr},
    {"canShowBanner", &S::canShowBanner, 1, "can_Show_Banner", nullptr},
    {"showingBanner", &S::showingBanner, 0, "showing_Banner", nullptr},
    {"isConnectedToWiFi", &S::isConnectedToWiFi, 0, nullptr, nullptr},
    {"useDipNet", &S::useDipNet, 0, "use_dip_net", nullptr},
    {"adReward", &S::adReward, 0, "ad_Reward", nullptr},
    {"notificationServiceInterval", &S::notificationServiceInterval, 60, "notification_interval", nullptr},
    {"adOnExit", &S::adOnExit, 0, "ad_on_exit", nullptr},
    {"showInterstitialOnFirstLaunch", &S::showInterstitialOnFirstLaunch, 1, "show_interstitial_on_first", nullptr},
    {"rewardedResetTimer", &S::rewardedResetTimer, 1, "rewarded_reset_timer", nullptr},
    {"adRepeatWin", &S::adRepeatWin, 0, "ad_repeat_win", nullptr},
    {"adRepeatDie", &S::adRepeatDie, 0, "ad_repeat_die", nullptr},
    {"adRepeatCustomEvent", &S::adRepeatCustomEvent, 0, "ad_repeat_custom_event", nullptr},
    {"adRepeatPlay", &S::adRepeatPlay, 0, "ad_repeat_play", nullptr},
    {"adEnabledOnLaunch", &S::adEnabledOnLaunch, 1, "ad_enabled_onlaunch", nullptr},
    {"adAfeterConsent", &S::adAfeterConsent, 0, "ad_after_consent", nullptr},
    {"useP1", &S::useP1, -1, "use_p1", nullptr},
    {"useP2", &S::useP2, -1, "use_p2", nullptr},
    {"useP3", &S::useP3, -1, "use_p3", nullptr},
    {"analyticsAdsEnabled", &S::analyticsAdsEnabled, 1, "analytics_ads_enabled", nullptr},
    {"initAdsTimeout", &S::initAdsTimeout, 0, nullptr, nullptr},
    {"persistentCountOnGameOver", &S::persistentCountOnGameOver, 0, "count_on_game_over", nullptr},
    {"crossPromotionEnabled", &S::crossPromotionEnabled, 1, "cross_promotion_enabled", nullptr},
    {"p2Chartboost", &S::p2Chartboost, 1, "p2_chartboost", nullptr},
    {"chartboostOnExit", &S::chartboostOnExit, 0, nullptr, nullptr},
    {"chartboostInitialized", &S::chartboostInitialized, 0, nullptr, nullptr},
    {"adRepeatByTime", &S::adRepeatByTime, 0, "ad_repeat_by_time", nullptr},
    {"gameNotificationsMinTime", &S::gameNotificationsMinTime, 1800, "game_notifications_min_time",
     "game_Notifications_Min_Time"},
    {"gameNotificationsRepeatTime", &S::gameNotificationsRepeatTime, 1800, "game_notifications_repeat_time",
     "game_Notifications_Repeat_Time"},
    {"gameNotificationsMaxRepeats", &S::gameNotificationsMaxRepeats, 3, "game_notifications_max_repeats",
     "game_Notifications_Max_Repeats"},
    {"gameNotificationsActive", &S::gameNotificationsActive, 1, "game_notifications_active",
     "game_Notifications_Active"},
    {"rateEnabled", &S::rateEnabled, 0, "enable_rate", nullptr},
    {"rateSessionRepeats", &S::rateSessionRepeats, 0, "rate_session_repeats", nullptr},
    {"rateCounter", &S::rateCounter, 0, "rate_counter", nullptr},
    {"rateSessionFrequency", &S::rateSessionFrequency, 4, "rate_frequency", nullptr},
    {"alreadyRated", &S::alreadyRated, 0, "already_rated", nullptr},
    {"shouldRepeatRate", &S::shouldRepeatRate, 0, "should_repeat_rate", nullptr},
    {"firstRate", &S::firstRate, 0, "first_rate", nullptr},
    {"userLikeRequestEnabled", &S::userLikeRequestEnabled, 0, "user_like_request_enabled", nullptr},
    {"userLikeFrequency", &S::userLikeFrequency, 5, "user_like_frequency", nullptr},
    {"userRateRequestEnabled", &S::userRateRequestEnabled, 0, "user_rate_request_enabled", nullptr},
    {"userRateFrequency", &S::userRateFrequency, 4, "user_rate_frequency", nullptr},
    {"userRateLaunch", &S::userRateLaunch, 2, "user_rate_launch", nullptr},
    {"adTimerEnabled", &S::adTimerEnabled, 0, "ad_timer_enabled", nullptr},
    {"adRepeatTime", &S::adRepeatTime, 120, "ad_repeat_time", nullptr},
    {"adTimerOnGame", &S::adTimerOnGame, 0, "ad_timer_on_game", nullptr},
    {"adTimerOnMenu", &S::adTimerOnMenu, 1, "ad_timer_on_menu", nullptr},
    {"getCoinsEnabled", &S::getCoinsEnabled, 0, "get_coins_enabled", nullptr},
    {"getCoinsMaxTimes", &S::getCoinsMaxTimes, 0, "get_coins_max_times", nullptr},
    {"shouldShowAdOnFirstDie", &S::shouldShowAdOnFirstDie, 0, "show_ad_on_first_die", nullptr},
    {"readServer", &S::readServer, 0, nullptr, nullptr},
};

// The same for text settings. There is no earlier key, since the text entries are compared by a
// single key.
struct TextRow {
    const char* name;
    std::string S::*field;
    // The one null is for `drp`, whose start and length are checked after the loop instead.
    const char* byDefault; // nullptr: a setting of the build, only checked for being set
    const char* cacheKey;
};

// In the network lists each name ends with '#', the last one too, so "facebook#startapp#heyzap#"
// holds three names, and their order is part of the comparison. In the referrer text %3D stands
// for '=' and %26 for '&', which keeps the utm parts inside the single value of referrer; a plain
// '&' would begin a new parameter.
const TextRow kTexts[] = {
    {"fullScreenAdsDisplayPriority", &S::fullScreenAdsDisplayPriority, "facebook#admob#heyzap#startapp#applifier#",
     "diplay_interstitial_priority"},
    {"fullScreenAdsDisplayPriorityWiFi", &S::fullScreenAdsDisplayPriorityWiFi,
     "facebook#admob#applifier#heyzap#startapp#", "diplay_interstitial_priority_wifi"},
    {"fullScreenAdsDisplayPriorityOnMoreGames", &S::fullScreenAdsDisplayPriorityOnMoreGames,
     "applifier#heyzap#admob#startapp#facebook#", nullptr},
    {"bannerDisplayPriority", &S::bannerDisplayPriority, "admob#", "display_banner_priority"},
    {"dipMoreGames", &S::dipMoreGames, "applifier#heyzap#admob#startapp#facebook#", "dip_moregames"},
    {"dipCustomEvent", &S::dipCustomEvent, "facebook#startapp#heyzap#", "dip_customevent"},
    {"dipLoaded", &S::dipLoaded, "admob#facebook#startapp#heyzap#applifier#", "dip_loaded"},
    {"dipTimer", &S::dipTimer, "admob#facebook#startapp#heyzap#applifier#", "dip_timer"},
    {"dipInGame", &S::dipInGame, "admob#facebook#startapp#heyzap#applifier#", "dip_ingame"},
    {"dipExit", &S::dipExit, "admob#facebook#startapp#heyzap#applifier#", "dip_exit"},
    {"dipGetCoins", &S::dipGetCoins, "admob#startapp#facebook#heyzap#", "dip_getcoins"},
    {"drp", &S::drp, nullptr, "display_rewarded_priority"},
    {"deviceLanguage", &S::deviceLanguage, "", nullptr},
    {"crossPromotionString", &S::crossPromotionString, "", "cross_promotion_string"},
    {"crossPromotionReferrer", &S::crossPromotionReferrer,
     "&referrer=utm_source%3DSkarvo%26utm_medium%3DCrossPromotion%26utm_campaign%3DSkarvo", "cross_promotion_referrer"},
    {"feedbackEmail", &S::feedbackEmail, "", "feedback_email"},
    {"feedbackSubject", &S::feedbackSubject, "Skarvo Feedback", "feedback_subject"},
    {"serverTime", &S::serverTime, "", nullptr},
};

TEST(KeloSettingsTest, EveryFieldHasItsDefaultAndCacheKey) {
    // Left untouched, so what is read from it are the built-in defaults.
    const KeloSettings s;
    // Member pointers have no order: plain lists, searched.
    std::vector<S::IntCacheKey> intKeys(S::IntCacheKeys().begin(), S::IntCacheKeys().end());
    for (const IntRow& row : kInts) {
        SCOPED_TRACE(row.name);
        // Runs for uncached fields too, before the row can leave the loop early.
        EXPECT_EQ(s.*row.field, row.byDefault);
        // Searched by field and not by key, so a field listed under a wrong key fails at the key
        // comparison, with both spellings shown.
        auto it =
            std::find_if(intKeys.begin(), intKeys.end(), [&](const S::IntCacheKey& k) { return k.field == row.field; });
        if (!row.cacheKey) {
            EXPECT_EQ(it, intKeys.end()) << "not cached";
            // Has to skip the rest: `it` is end() here, and neither reading nor erasing through it
            // is allowed.
            continue;
        }
        // ASSERT stops the test before `it` is read; an EXPECT would go on and read through end().
        ASSERT_NE(it, intKeys.end());
        // Compares the characters, where EXPECT_EQ would compare two addresses. Upper and lower
        // case count, as in banner_Position: values stored under one spelling are not found under
        // another.
        EXPECT_STREQ(it->key, row.cacheKey);
        // The null case has its own branch, so an earlier key that turns up on any other field
        // fails too.
        if (row.earlierKey)
            EXPECT_STREQ(it->earlierKey, row.earlierKey);
        else
            EXPECT_EQ(it->earlierKey, nullptr);
        // Takes the matched entry out of the copy, so what remains after the loop is what no row
        // has claimed.
        intKeys.erase(it);
        // A fresh search, because erase has made `it` invalid. If the table listed adsEnabled
        // twice, the first entry would be gone by now and the second found here, with the row's
        // name in the trace.
        EXPECT_EQ(
            std::find_if(intKeys.begin(), intKeys.end(), [&](const S::IntCacheKey& k) { return k.field == row.field; }),
            intKeys.end())
            << "listed twice";
    }
    // The other direction: the loop proves that each row has its entry, and this proves that the
    // table holds no entry without a row.
    EXPECT_TRUE(intKeys.empty()) << "cache keys of no documented field";

    // A copy again, since the loop erases from it and the library's own table must stay whole.
    std::vector<S::TextCacheKey> textKeys(S::TextCacheKeys().begin(), S::TextCacheKeys().end());
    for (const TextRow& row : kTexts) {
        SCOPED_TRACE(row.name);
        if (row.byDefault)
            EXPECT_EQ(s.*row.field, row.byDefault);
        else
            EXPECT_FALSE((s.*row.field).empty());
        // As with the ints, the field finds the entry and the key is then compared by its
        // characters, odd spellings such as diplay_interstitial_priority included.
        auto it = std::find_if(textKeys.begin(), textKeys.end(),
                               [&](const S::TextCacheKey& k) { return k.field == row.field; });
        if (!row.cacheKey) {
            EXPECT_EQ(it, textKeys.end());
            continue;
        }
        ASSERT_NE(it, textKeys.end());
        EXPECT_STREQ(it->key, row.cacheKey);
        // No second search here: a text field listed twice would leave its other entry behind and
        // fail the check for an empty list below.
        textKeys.erase(it);
    }
    EXPECT_TRUE(textKeys.empty());

    // Five rewarded networks, admob's first.
    EXPECT_EQ(s.drp.rfind("rewardedadmob#", 0), 0u);
    // Each name ends with '#', so five of them mean five names. The rfind calls with position 0
    // around this line test for a prefix: a match can begin only at the very start.
    EXPECT_EQ(std::count(s.drp.begin(), s.drp.end(), '#'), 5);
    // The ad units default to the network's published test units.
    for (const std::string* id : {&s.bannerId, &s.interstitialId, &s.videoRewardId, &s.interstitialRewardId})
        EXPECT_EQ(id->rfind("ca-app-pub-3940256099942544/", 0), 0u) << *id;
    EXPECT_TRUE(s.testDeviceIds.empty());
}

// The server's names are a table apart from the cache's. Most spellings agree, but adAfeterConsent
// is ad_after_conset here and ad_after_consent in the cache, and initAdsTimeout and readServer
// have a server key but no cache key. Lookup is exact: ENABLE_ADS and the empty text must give
// null.
TEST(KeloSettingsTest, TheServerSetsThe39RecognisedKeysAndOnlyThose) {
    const std::vector<std::pair<std::string, int S::*>> expected = {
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
    // Guards the list above: a row dropped from it would otherwise shrink the lookups below
    // without a failure.
    ASSERT_EQ(expected.size(), 39u);
    // Together with the lookups this rules out extra keys: the table holds 39 entries, and the 39
    // different names above must all be found in it.
    EXPECT_EQ(S::SetPropKeys().size(), 39u);
    // Comparing the member pointer shows that the key leads to the right field, which a check for
    // non-null would miss if two keys were swapped.
    for (const auto& [key, field] : expected) EXPECT_EQ(S::SetPropField(key), field) << key;
    // Keys that are stored only; the cache's spelling of one of them included.
    for (const char* key : {"ad_after_consent", "launch_count", "splash_crosspromotion_enabled", "", "ENABLE_ADS"})
        EXPECT_EQ(S::SetPropField(key), nullptr) << key;

    // Text settings have their own lookup, because a pointer to a string member and one to an int
    // member are different types.
    EXPECT_EQ(S::SetStringPropField("cross_promotion_referrer"), &S::crossPromotionReferrer);
    // serverTime comes from the server but has no cache key in the text rows above.
    EXPECT_EQ(S::SetStringPropField("server_time"), &S::serverTime);
    EXPECT_EQ(S::SetStringPropField("feedback_email"), &S::feedbackEmail);
    EXPECT_EQ(S::SetStringPropField("feedback_subject"), &S::feedbackSubject);
    // An unrecognised name gives null here as well, so a caller has to test the result before
    // writing through it.
    EXPECT_EQ(S::SetStringPropField("splash_crosspromotion_ad_order"), nullptr);
}

} // namespace
