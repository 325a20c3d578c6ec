#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Marlo::KeloAds {

// The ads library's settings, as plain fields in their declared order. Each starts from the built-in
// default written here, is overwritten at start from the shared-preferences cache (CacheKeys) and again
// by the ads server's answer (SetPropField / SetStringPropField). Integer switches are on only when 1.
// Lists of ad networks are network names, each followed by "#".
struct KeloSettings {
    std::vector<std::string> testDeviceIds;
    // The ad network's published test units; a release sets its own.
    std::string bannerId = "ca-app-pub-3940256099942544/9214589741";
    std::string interstitialId = "ca-app-pub-3940256099942544/1033173712";
    std::string videoRewardId = "ca-app-pub-3940256099942544/5224354917";
    std::string interstitialRewardId = "ca-app-pub-3940256099942544/5354046379";
    int showBanner = 1;
    int showBannerInGame = 0;
    int adMobBannerOnTop = 1;
    int adsEnabled = 1; // -1 when switched off by SetAdsEnabled
    int bannerPosition = 0;
    int bothBanners = 1;
    int canShowBanner = 1;
    int showingBanner = 0;
    std::string fullScreenAdsDisplayPriority = "facebook#admob#heyzap#startapp#applifier#";
    std::string fullScreenAdsDisplayPriorityWiFi = "facebook#admob#applifier#heyzap#startapp#";
    std::string fullScreenAdsDisplayPriorityOnMoreGames = "applifier#heyzap#admob#startapp#facebook#";
    std::string bannerDisplayPriority = "admob#";
    int isConnectedToWiFi = 0;
    int useDipNet = 0;
    std::string dipMoreGames = "applifier#heyzap#admob#startapp#facebook#";
    std::string dipCustomEvent = "facebook#startapp#heyzap#";
    std::string dipLoaded = "admob#facebook#startapp#heyzap#applifier#";
    std::string dipTimer = "admob#facebook#startapp#heyzap#applifier#";
    std::string dipInGame = "admob#facebook#startapp#heyzap#applifier#";
    std::string dipExit = "admob#facebook#startapp#heyzap#applifier#";
    std::string dipGetCoins = "admob#startapp#facebook#heyzap#";
    std::string drp = "rewardedadmob#rewardedunity#rewardedfacebook#rewardedapplovin#rewardedironsource#";
    int adReward = 0;
    std::string deviceLanguage;
    int notificationServiceInterval = 60;
    int adOnExit = 0;
    int showInterstitialOnFirstLaunch = 1;
    int rewardedResetTimer = 1;
    int adRepeatWin = 0;
    int adRepeatDie = 0;
    int adRepeatCustomEvent = 0;
    int adRepeatPlay = 0;
    int adEnabledOnLaunch = 1;
    int adAfeterConsent = 0;
    int useP1 = -1; // -1: the one-time draw has not been made yet
    int useP2 = -1;
    int useP3 = -1;
    int analyticsAdsEnabled = 1;
    int initAdsTimeout = 0;
    int persistentCountOnGameOver = 0;
    int crossPromotionEnabled = 1;
    std::string crossPromotionString;
    std::string crossPromotionReferrer =
        "&referrer=utm_source%3DSkarvo%26utm_medium%3DCrossPromotion%26utm_campaign%3DSkarvo";
    int p2Chartboost = 1;
    int chartboostOnExit = 0;
    int chartboostInitialized = 0;
    int adRepeatByTime = 0;
    std::string feedbackEmail; // the support address: a setting (data/ads.json, the ads server), none built in
    std::string feedbackSubject = "Skarvo Feedback";
    int gameNotificationsMinTime = 1800;
    int gameNotificationsRepeatTime = 1800;
    int gameNotificationsMaxRepeats = 3;
    int gameNotificationsActive = 1;
    int rateEnabled = 0;
    int rateSessionRepeats = 0;
    int rateCounter = 0;
    int rateSessionFrequency = 4;
    int alreadyRated = 0;
    int shouldRepeatRate = 0;
    int firstRate = 0;
    int userLikeRequestEnabled = 0;
    int userLikeFrequency = 5;
    int userRateRequestEnabled = 0;
    int userRateFrequency = 4;
    int userRateLaunch = 2;
    int adTimerEnabled = 0;
    int adRepeatTime = 120;
    int adTimerOnGame = 0;
    int adTimerOnMenu = 1;
    int getCoinsEnabled = 0;
    int getCoinsMaxTimes = 0;
    int shouldShowAdOnFirstDie = 0;
    int readServer = 0;
    std::string serverTime;

    // A cached integer setting: read `key` at start, after `earlierKey` when there is one (the
    // capitalised notification keys, whose result is the default of the lowercase read).
    struct IntCacheKey {
        int KeloSettings::*field;
        const char* key;
        const char* earlierKey = nullptr;
    };
    struct TextCacheKey {
        std::string KeloSettings::*field;
        const char* key;
    };
    struct SetPropKey {
        const char* key; // lower case
        int KeloSettings::*field;
    };

    // Every integer and text setting with a cache key, in declared order.
    static std::span<const IntCacheKey> IntCacheKeys();
    static std::span<const TextCacheKey> TextCacheKeys();
    // The 39 "SETPROP" keys that set a field.
    static std::span<const SetPropKey> SetPropKeys();
    // The field a "SETPROP" / "SETSTRINGPROP" key sets; `lowerKey` already in lower case. Null for
    // keys that are only stored.
    static int KeloSettings::*SetPropField(std::string_view lowerKey);
    static std::string KeloSettings::*SetStringPropField(std::string_view lowerKey);
};

} // namespace Marlo::KeloAds
