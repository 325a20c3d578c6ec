#pragma once
#include "ads/AdsConfig.h"
#include "ads/EventType.h"
#include "ads/KeloRating.h"
#include "ads/KeloServerExchange.h"
#include "ads/KeloSettings.h"
#include "ads/ResultEvent.h"
#include "ads/Utility.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/net/WebRequests.h"
#include "platform/IAdNetwork.h"
#include "platform/IConsentPlatform.h"
#include "platform/IShareSheet.h"
#include "platform/MainThreadDispatcher.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Marlo::KeloAds {

struct KeloAdsManagerTestHook;

// The ads library's manager. Lives on a scene object of the first scene and survives scene loads; the
// facade reaches it through the Android platform. Three parts:
//   - settings and the ads-server exchange (KeloServerExchange): the settings record, cached in the
//     shared preferences and refreshed from the ads server;
//   - the ad network and its four kinds of ad kept loaded, the pacing of interstitials at the game's
//     moments, rewarded videos and the banner (this class);
//   - rating and sharing (KeloRating).
//
// One thread: the ad network and the consent platform may call back on threads of their own; every
// such callback is posted to the main thread (MainThreadDispatcher) before it touches anything, and
// is dropped when the manager is gone by then. So no state here is shared between threads.
class KeloAdsManager : public engine::Component {
public:
    using Action = std::function<void()>;
    using BoolAction = std::function<void(bool)>;
    using SharedPrefs = Utility::SharedPrefs;

    static constexpr float WAIT_RELOAD_AD_TIME = 60; // seconds of real time

    // The started manager, else the first one found in the scenes; null when there is none.
    static KeloAdsManager* GetInstance();
    // The library's build settings (data/ads.json, read on first use) with the command line's server.
    static AdsConfig& Config() { return AdsConfig::Current(); }
    // `--ads-server URL`: the ads server for this run, over the settings file's (empty: back to it).
    static void SetAdsServerUrl(std::string url) { AdsConfig::SetServerOverride(std::move(url)); }
    static void Log(std::string_view message); // "Kelo-Ads " + message to the engine's log

    // ---- Settings ----
    // Cache, launch counter, then the request. `callbackFinish` runs once the exchange is over, also
    // when it failed or no server is set (the launch must never wait for it). Once per run.
    void Initialize(bool IsConsentCanceled, Action callbackFinish);
    int GetIntProperty(const std::string& key, int byDefault) { return exchange_.GetIntProperty(key, byDefault); }
    std::string GetStringProperty(const std::string& key, const std::string& byDefault) {
        return exchange_.GetStringProperty(key, byDefault);
    }
    std::string GetCountry(const std::string& byDefault) { return exchange_.GetCountry(byDefault); }
    std::string GetUtcServerTime() const { return exchange_.GetUtcServerTime(); }
    std::string GetDeviceLanguage() const;
    // The two-letter code the library uses for an engine language name; "en" for the rest.
    static std::string LanguageCode(std::string_view languageName);
    std::string getVersion() const;
    std::string GetCrossPromotionAds() const { return exchange_.GetCrossPromotionAds(); }
    // This run's promoted games: the answer's, or the cached settings' when no answer came. Complete
    // once settingsSettled().
    const CrossPromotionManager& crossPromotion() const { return exchange_.crossPromotion(); }
    // The settings start-up is over: answered, or failed with the cached settings in place.
    bool settingsSettled() const { return settingsSettled_; }
    // The game waits on the ad network, which answers on its own threads in real time: the launch
    // decision waits for its start and then for the interstitial's load, and any work the network
    // took on (a load, an ad's close) is on its way.
    bool AwaitingAdNetwork() const;
    void getKelovalues(const std::string& key, const std::string& s);
    void SetAdMobCodeIndex(int value);

    // ---- Consent and the ad network's start ----
    // Consent update (with its form where required), then the network's start and the first loads.
    void updateConsentInformation();
    bool isConsentAccepted();
    void resetConsent();
    // The consent platform's form again, from the options (where its form applies to this device);
    // once answered, the consent update and the ad network's start run again on the new answer.
    bool IsPrivacyOptionsRequired() { return consent().PrivacyOptionsRequired(); }
    void ShowPrivacyOptionsForm();

    // ---- The game's moments; each ends in one result event ----
    void OnLoaded();
    void OnWin(int world, int level);
    void OnDie(int world, int level);
    void OnApplicationExit();

    // ---- Rewarded ads: the outcome goes to the callback and to the result event ----
    void ShowVideoReward(BoolAction resultCallback);
    void ShowRewardedAd(const std::string& action) { ShowVideoReward(nullptr); }
    void ShowInterstitialReward(BoolAction callback);
    void ShowRewardInterstitial() { ShowInterstitialReward(nullptr); }

    // ---- Availability: held and the network says it can be shown ----
    bool IsInterstitialAdAvailableToShow() const { return CanShowInterstitial(); }
    bool isLoadingInterstitialReady() const { return CanShowInterstitial(); }
    bool IsRewardedAdAvailableToShow() const { return CanShowVideoReward(); }
    bool IsRewardInterstitialAvailable() const { return CanShowInterstitialReward(); }

    // ---- Banner and the ads switch ----
    void ShowBanner();
    void HideBanner();
    void EnterInGame();
    void ExitInGame();
    bool IsBannerShowing() const { return settings_.adsEnabled == 1 && settings_.showingBanner == 1; }
    bool IsAdsEnabled() const { return settings_.adsEnabled == 1; }
    void SetAdsEnabled(bool value);

    // ---- Rating, sharing, feedback ----
    int IsRateAvailable() { return rating_.IsRateAvailable(); }
    void Share(const std::string& subject, const std::string& message, const std::string& url) {
        rating_.Share(shareSheet(), subject, message, url);
    }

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

    // ---- For the run report and the debug overlay ----
    struct Counts {
        int launchCount = 0;
        int countOnWin = 0;
        int countOnDie = 0;
    };
    Counts counts() const { return {pacing_.launchCount, pacing_.countOnWin, pacing_.countOnDie}; }
    // Whether a banner is on the screen now (loaded and not hidden).
    bool BannerOnScreen() const;

    // ---- Static data ----
    static inline engine::Ref<KeloAdsManager> instance;
    static inline std::vector<std::string>& adsPriority = KeloServerExchange::adsPriority;
    static inline std::vector<std::string>& adsPriorityMoreGames = KeloServerExchange::adsPriorityMoreGames;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct KeloAdsManagerTestHook;

    // Runtime only; starts at 0, false or none with every run.
    struct Pacing {
        int launchCount = 0;
        int countOnWin = 0;
        int countOnDie = 0;
        int adsOnLaunchShowed = 0;
        int adShowingOnExit = 0;
        EventType currentAdEvent = EventType::NONE;
        bool showedInterstitial = false;
        bool completedVideo = false;
        bool completedRewardInterstitial = false;
        bool isFinishLoadAds = false;
        // A rewarded kind is on the screen and has reported nothing yet.
        bool videoShowing = false;
        bool rewardInterstitialShowing = false;
        BoolAction rewardedInstanceCallback;
        BoolAction interstitialRewardedInstanceCallback;
        int interstitialRetries = 0;
        int rewardRetries = 0;
        int interstitialRewardRetries = 0;
        // Whether each timed routine is running; at most one of each runs.
        bool loadedRoutine = false;
        bool reloadInterstitialRoutine = false;
        bool reloadRewardRoutine = false;
        bool reloadInterstitialRewardRoutine = false;
    };

    // ---- Start-up ----
    engine::Routine ConnectToKeloServer(SharedPrefs sharedPrefs, Action callbackFinish);
    void InitializeAdService();
    void OnConsentUpdated(const std::optional<platform::ConsentError>& error);
    void OnConsentFormDismissed(const std::optional<platform::ConsentError>& error);
    void OnPrivacyOptionsDismissed(const std::optional<platform::ConsentError>& error);
    void InitializeAdmob();
    void OnAdmobStarted(const std::vector<platform::AdapterStatus>& statuses);

    // ---- Loading ----
    void SetupBanner();
    void SetupInterstitial();
    void SetupRewardAd();
    void SetupInterstitialRewardAd();
    platform::AdRequest CreateAdRequest() const { return {}; }
    void ReloadInterstitial();
    void ReloadVideoReward();
    void ReloadInterstitialReward();
    void Setup(platform::AdFormat format);
    void LoadFullScreen(platform::AdFormat format, const std::string& adUnitId);
    void OnFullScreenLoaded(platform::AdFormat format, std::shared_ptr<platform::IFullScreenAd> ad,
                            std::optional<platform::AdError> error);
    void OnFullScreenClosed(platform::AdFormat format);
    void Reload(platform::AdFormat format);
    engine::Routine ReloadRoutine(platform::AdFormat format);
    void DropHeld(platform::AdFormat format);
    std::shared_ptr<platform::IFullScreenAd>& Held(platform::AdFormat format);
    std::shared_ptr<platform::IFullScreenAd> HeldAd(platform::AdFormat format) const;
    int& Retries(platform::AdFormat format);
    bool* ReloadFlag(platform::AdFormat format);

    // ---- Moments and showing ----
    engine::Routine WaitToInitializeAds();
    void ShowAdsOnLaunch();
    void LogRepeatSettings();
    void ShowInterstitial(EventType eventType);
    // Ads on, and the settings let a banner show now.
    bool BannerAllowed() const;
    void OnRewardEarned(platform::AdFormat format);
    // The one report of a rewarded kind's showing: its caller told, then its result event.
    void ReportReward(platform::AdFormat format, bool earned, const BoolAction& caller);
    bool CanShowInterstitial() const;
    bool CanShowVideoReward() const;
    bool CanShowInterstitialReward() const;
    std::shared_ptr<platform::IFullScreenAd> ShowableAd(platform::AdFormat format) const;
    // Posts the report of `eventType`; it runs at the start of a later frame and raises the event's
    // result with the flag as it is then.
    void NotifyEvent(EventType eventType);
    void RaiseFor(EventType eventType);

    // ---- Threads ----
    // `fn` on the main thread at the start of a later frame, while this manager lives. Safe to call
    // from any thread: only the poster and a weak reference are touched here.
    template <class Fn>
    static void PostTo(const platform::MainThreadDispatcher::Poster& post, const engine::Ref<KeloAdsManager>& self,
                       Fn fn) {
        post([self, fn = std::move(fn)]() mutable {
            if (KeloAdsManager* live = self.get()) fn(*live);
        });
    }
    template <class Fn> void PostToMain(Fn fn) { PostTo(poster_, self_, std::move(fn)); }

    platform::IAdNetwork& network();
    platform::IConsentPlatform& consent();
    platform::IShareSheet& shareSheet();
    engine::WebRequests& Requests();

    KeloSettings settings_;
    KeloServerExchange exchange_{settings_};
    KeloRating rating_{settings_};
    Pacing pacing_;
    bool initializeCalled_ = false;
    bool settingsSettled_ = false;

    engine::Ref<KeloAdsManager> self_;
    platform::MainThreadDispatcher::Poster poster_;
    std::shared_ptr<platform::IAdNetwork> network_;
    std::shared_ptr<platform::IConsentPlatform> consent_;
    std::shared_ptr<platform::IShareSheet> shareSheet_;

    std::shared_ptr<platform::IFullScreenAd> interstitialInstance;
    std::shared_ptr<platform::IFullScreenAd> rewardedInstance;
    std::shared_ptr<platform::IFullScreenAd> interstitialRewardInstance;
    std::shared_ptr<platform::IBannerView> bannerInstance;

    std::unique_ptr<engine::WebRequests> ownRequests_; // when the engine has no web request system

    ResultEvent onAdWinClosedResult;
    ResultEvent onAdLoseClosedResult;
    ResultEvent onAdLoadClosedResult;
    ResultEvent onAdExitClosedResult;
    ResultEvent onAdRewardedClosedResult;
    ResultEvent onAdRewardInterstitialClosedResult;
};

} // namespace Marlo::KeloAds
