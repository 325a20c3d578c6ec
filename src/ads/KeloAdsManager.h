#pragma once
#include "ads/AdsConfig.h"
#include "ads/CrossPromotionManager.h"
#include "ads/EventType.h"
#include "ads/KeloSettings.h"
#include "ads/ResultEvent.h"
#include "ads/Utility.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequests.h"
#include "platform/IAdNetwork.h"
#include "platform/IConsentPlatform.h"
#include "platform/IShareSheet.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MainThreadDispatcher;
}

namespace Marlo::KeloAds {

// The ads library's manager: its settings (cached in the shared preferences, refreshed from the ads
// server), the ad network with its four kinds of ad kept loaded, the pacing of interstitials at the
// game's moments, the banner, the rating decision and sharing. Lives on a scene object of the first
// scene and survives scene loads; the facade reaches it through the Android platform.
//
// Threads: the ad network and the consent platform call back on threads of their own. What reaches
// game state is posted to the main thread (through the MainThreadDispatcher, so it runs at the start
// of a later frame); load results set the held ad and the retry count directly, under a lock.
class KeloAdsManager : public engine::Component, public KeloSettings {
public:
    using Action = std::function<void()>;
    using BoolAction = std::function<void(bool)>;
    using SharedPrefs = Utility::SharedPrefs;

    static constexpr float WAIT_RELOAD_AD_TIME = 60; // seconds of real time

    // The started manager, else the first one found in the scenes; null when there is none.
    static KeloAdsManager* GetInstance();
    // The library's build settings (data/ads.json, read on first use) and the command line's server.
    static AdsConfig& Config();
    static void ReloadConfig();
    // `--ads-server URL`: the ads server for this run, over the settings file's (empty: back to it).
    static void SetAdsServerUrl(std::string url);
    static void Log(std::string_view message); // "Kelo-Ads " + message to the engine's log

    // ---- Start-up and the ads-server exchange ----
    // Cache, launch counter, then the request. `callbackFinish` runs once the exchange is over, also
    // when it failed or no server is set (the launch must never wait for it). Once per run.
    void Initialize(bool IsConsentCanceled, Action callbackFinish);
    engine::Routine ConnectToKeloServer(SharedPrefs sharedPrefs, Action callbackFinish);
    // The request's address; query values are URL-encoded.
    std::string RequestUrl(const SharedPrefs& sharedPrefs) const;
    // True when `body` is at least 5 characters and starts with "257".
    static bool IsAcceptedAnswer(const std::string& body);
    // The parser of the server's "#"-separated keyword answer. A keyword whose values run past the end
    // or are not decimal integers where one is expected ends that pass (logged); what was read stays.
    void LoadRemoteConfig(const SharedPrefs& sharedPrefs, const std::string& buffer);
    int LoadPValue(const Utility::EditObject& editor, const std::string& key, int currentValue, int newValue,
                   const Action& callback);
    // The `value` names after `index`, each followed by "#"; leaves `index` on the last one.
    std::string LoadCad(int value, const std::vector<std::string>& lines, int& index);
    static bool IsValue(std::string_view line, std::string_view key);
    void SetCrossPromotion();
    // The promoted games as text ("" until the server answered); see CrossPromotionManager.
    std::string GetCrossPromotionAds() const;
    void SettleWithoutAnswer();
    void InitP1() {}
    void InitP2() {}
    void InitP3() {}
    // Test hook: the millisecond part of the clock used by the one-time draws (system clock when unset).
    static inline std::function<int()> DrawClockMilliseconds;

    // ---- Settings store ----
    void LoadCacheSettings(const SharedPrefs& sharedPrefs);
    void RegisterLauncher(const SharedPrefs& sharedPrefs);
    void SaveKeloSettings(const SharedPrefs& sharedPrefs);
    int GetIntProperty(const std::string& key, int byDefault);
    std::string GetStringProperty(const std::string& key, const std::string& byDefault);
    std::string GetCountry(const std::string& byDefault);
    std::string GetUtcServerTime() const { return serverTime; }
    std::string GetDeviceLanguage() const;
    // The two-letter code the library uses for an engine language name; "en" for the rest.
    static std::string LanguageCode(std::string_view languageName);
    std::string getVersion() const;
    void getKelovalues(const std::string& key, const std::string& s);
    void SetAdMobCodeIndex(int value);

    // ---- Ad network start-up ----
    void updateConsentInformation();
    void InitializeAdService();
    void InitializeAdmob();
    bool isConsentAccepted();
    void resetConsent();

    // ---- Loading ----
    void SetupBanner();
    void SetupInterstitial();
    void SetupRewardAd();
    void SetupInterstitialRewardAd();
    platform::AdRequest CreateAdRequest() const { return {}; }
    void ReloadInterstitial();
    void ReloadVideoReward();
    void ReloadInterstitialReward();

    // ---- Moments ----
    void OnLoaded();
    engine::Routine WaitToInitializeAds();
    void ShowAdsOnLaunch();
    void OnWin(int world, int level);
    void OnDie(int world, int level);
    void OnApplicationExit();

    // ---- Showing ----
    void ShowInterstitial(EventType eventType);
    void ShowVideoReward(BoolAction resultCallback);
    void ShowRewardedAd(const std::string& action) { ShowVideoReward(nullptr); }
    void ShowInterstitialReward(BoolAction callback);
    void ShowRewardInterstitial() { ShowInterstitialReward(nullptr); }

    // ---- Availability: held and the network says it can be shown ----
    bool CanShowInterstitial() const;
    bool IsInterstitialAdAvailableToShow() const { return CanShowInterstitial(); }
    bool isLoadingInterstitialReady() const { return CanShowInterstitial(); }
    bool CanShowVideoReward() const;
    bool IsRewardedAdAvailableToShow() const { return CanShowVideoReward(); }
    bool CanShowInterstitialReward() const;
    bool IsRewardInterstitialAvailable() const { return CanShowInterstitialReward(); }

    // ---- Banner and the ads switch ----
    void ShowBanner();
    void HideBanner();
    void EnterInGame();
    void ExitInGame();
    bool IsBannerShowing() const { return adsEnabled == 1 && showingBanner == 1; }
    bool IsAdsEnabled() const { return adsEnabled == 1; }
    void SetAdsEnabled(bool value);

    // Posts the report of `eventType` to the main thread; it runs at the start of a later frame and
    // raises the event's result with the flag as it is then. Safe from any thread.
    void NotifyEvent(EventType eventType);

    // ---- Rating, sharing, feedback ----
    // 0 when no rating request should be made now, else rateEnabled. Each call with rating on counts.
    int IsRateAvailable();
    void Share(const std::string& subject, const std::string& message, const std::string& url);
    void ShowRateRequest(const std::string& screen) {}
    void ShowLikeRequest(const std::string& screen) {}
    void SendFeedback() {}

    // ---- Result events (main thread) ----
    ResultEvent& OnAdWinClosedResult() { return onAdWinClosedResult; }
    ResultEvent& OnAdLoseClosedResult() { return onAdLoseClosedResult; }
    ResultEvent& OnAdLoadClosedResult() { return onAdLoadClosedResult; }
    ResultEvent& OnAdExitClosedResult() { return onAdExitClosedResult; }
    ResultEvent& OnAdRewardedClosedResult() { return onAdRewardedClosedResult; }
    ResultEvent& OnAdRewardInterstitialClosedResult() { return onAdRewardInterstitialClosedResult; }

    // ---- Services (defaults made on first use: the local ad network and consent platform, the
    // clipboard share sheet). Set them before the ad start-up. ----
    void SetAdNetwork(std::shared_ptr<platform::IAdNetwork> network) { network_ = std::move(network); }
    void SetConsentPlatform(std::shared_ptr<platform::IConsentPlatform> consent) { consent_ = std::move(consent); }
    void SetShareSheet(std::shared_ptr<platform::IShareSheet> sheet) { shareSheet_ = std::move(sheet); }
    platform::IAdNetwork& network();
    platform::IConsentPlatform& consent();
    platform::IShareSheet& shareSheet();
    // The ad of a full-screen kind that is held now (tests, debug overlay); null when none.
    std::shared_ptr<platform::IFullScreenAd> HeldAd(platform::AdFormat format) const;
    const std::shared_ptr<platform::IBannerView>& banner() const { return bannerInstance; }
    const CrossPromotionManager& crossPromotion() const { return crossPromotionManager; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Static data ----
    static inline engine::Ref<KeloAdsManager> instance;
    static inline std::vector<std::string> adsPriority;
    static inline std::vector<std::string> adsPriorityMoreGames;

    // ---- Exchange state ----
    int adsServerRequestCompleted = 0;
    bool requestCompleted = false;   // the answer has been parsed
    bool dipWifiReceived = false;    // the answer carried its own Wi-Fi list
    bool initializeCalled = false;
    // The settings start-up is over: answered, or failed with the cached settings (and their promoted
    // games) in place. crossPromotion() holds this run's list from then on.
    bool settingsSettled = false;
    CrossPromotionManager crossPromotionManager;

    // ---- Pacing state (runtime only) ----
    int launchCount = 0;
    int countOnWin = 0;
    int countOnDie = 0;
    int adsOnLaunchShowed = 0;
    int adShowingOnExit = 0;
    std::atomic<EventType> currentAdEvent{EventType::NONE}; // read by the network's close events
    bool showedInterstitial = false;
    bool completedVideo = false;
    bool completedRewardInterstitial = false;
    bool isFinishLoadAds = false;
    BoolAction rewardedInstanceCallback;
    BoolAction interstitialRewardedInstanceCallback;
    std::atomic<int> interstitialRetries{0};
    std::atomic<int> rewardRetries{0};
    std::atomic<int> interstitialRewardRetries{0};
    // Whether each timed routine is running; at most one of each runs.
    bool loadedRoutine = false;
    bool reloadInterstitialRoutine = false;
    bool reloadRewardRoutine = false;
    bool reloadInterstitialRewardRoutine = false;
    int ratedThisSessionCounter = 0; // rating requests allowed this run

private:
    // Outlives the manager for callbacks from other threads: they run under `mutex` and only while
    // `owner` is set, which OnDestroy clears.
    struct Life {
        std::recursive_mutex mutex; // a callback may come inside the call it answers
        KeloAdsManager* owner = nullptr;
    };
    // Runs `fn(owner)` under the life lock when the manager still lives.
    template <class Fn> static void WithOwner(const std::shared_ptr<Life>& life, Fn&& fn) {
        std::lock_guard lock(life->mutex);
        if (life->owner) fn(*life->owner);
    }
    struct ServerExchange {
        bool done = false;
        engine::WebResponse response;
    };
    // The request of the exchange, sent; null when no server is set.
    std::shared_ptr<ServerExchange> SendServerRequest(const SharedPrefs& sharedPrefs);
    void ReadServerAnswer(const SharedPrefs& sharedPrefs, const ServerExchange* exchange);
    void PostToMain(std::function<void()> fn);
    engine::WebRequests& Requests();
    engine::Routine ReloadRoutine(platform::AdFormat format);
    void Reload(platform::AdFormat format);
    void OnFullScreenLoaded(platform::AdFormat format, std::shared_ptr<platform::IFullScreenAd> ad,
                            const platform::AdError* error);
    void RaiseFor(EventType eventType);
    void OnConsentUpdated(const std::optional<platform::ConsentError>& error);
    void OnFullScreenClosed(platform::AdFormat format);
    void LoadFullScreen(platform::AdFormat format, const std::string& adUnitId);
    void DropHeld(platform::AdFormat format);
    std::shared_ptr<platform::IFullScreenAd> ShowableAd(platform::AdFormat format) const;
    std::atomic<int>& Retries(platform::AdFormat format);
    void Setup(platform::AdFormat format);
    bool* ReloadFlag(platform::AdFormat format);
    void LogRepeatSettings();

    std::shared_ptr<Life> life_ = std::make_shared<Life>();
    platform::MainThreadDispatcher* dispatcher_ = nullptr;
    std::shared_ptr<platform::IAdNetwork> network_;
    std::shared_ptr<platform::IConsentPlatform> consent_;
    std::shared_ptr<platform::IShareSheet> shareSheet_;

    mutable std::mutex adsMutex_; // the held full-screen ads
    std::shared_ptr<platform::IFullScreenAd> interstitialInstance;
    std::shared_ptr<platform::IFullScreenAd> rewardedInstance;
    std::shared_ptr<platform::IFullScreenAd> interstitialRewardInstance;
    std::shared_ptr<platform::IBannerView> bannerInstance; // main thread

    std::unique_ptr<engine::WebRequests> ownRequests_; // when the engine has no web request system
    engine::WebRequests* requestsInFlight_ = nullptr;
    engine::RequestId requestId_ = 0;

    ResultEvent onAdWinClosedResult;
    ResultEvent onAdLoseClosedResult;
    ResultEvent onAdLoadClosedResult;
    ResultEvent onAdExitClosedResult;
    ResultEvent onAdRewardedClosedResult;
    ResultEvent onAdRewardInterstitialClosedResult;
};

} // namespace Marlo::KeloAds
