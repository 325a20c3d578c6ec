/*
 * Carries the ad side of a game run: it settles the ad settings, gets consent, starts the ad
 * network, loads ads ahead of need and decides at the game's moments whether one is shown. Control
 * passes from consent through InitializeAdmob to OnAdmobStarted, which asks for the first loads;
 * load answers, closes and rewards come back through PostTo. A moment ends in NotifyEvent, which
 * raises its result event in a later frame with a flag saying whether an ad was shown or a reward
 * earned. Awake has to come first, because the service callbacks copy the self_ and poster_ it
 * fills.
 */
#include "ads/KeloAdsManager.h"

#include "ads/AdsRunLog.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/render/Screen.h"
#include "platform/ClipboardShareSheet.h"
#include "platform/DesktopAppPlatform.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalConsentPlatform.h"

#include <algorithm>

namespace Marlo::KeloAds {

using platform::AdFormat;

// ---------------------------------------------------------------------------------------------------
// Instance, services, log

KeloAdsManager* KeloAdsManager::GetInstance() {
    // Start sets instance, so between Awake and Start it is the search below that finds the
    // manager. Without an engine there is nothing to search, and the caller gets null.
    if (KeloAdsManager* live = instance.get()) return live;
    if (!engine::Engine::CurrentOrNull()) return nullptr;
    return engine::FindObjectOfType<KeloAdsManager>(false);
}

void KeloAdsManager::Log(std::string_view message) { engine::Log::Info("Kelo-Ads " + std::string(message)); }

void KeloAdsManager::Awake() {
    // The callbacks handed to the services copy self_ and poster_ when they are made, so both must
    // be filled before the first service call. A copy taken earlier would post nothing.
    self_ = this;
    // Without an engine's dispatcher the poster drops what the services post: there is no frame to run it.
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
        poster_ = platform::MainThreadDispatcher::Ensure(*e).poster();
    // A build id replaces the one in settings_ when it is not empty; an empty one leaves the
    // record's own value. The test device list is copied even when it is empty.
    const AdsConfig& c = Config();
    if (!c.bannerId.empty()) settings_.bannerId = c.bannerId;
    if (!c.interstitialId.empty()) settings_.interstitialId = c.interstitialId;
    if (!c.videoRewardId.empty()) settings_.videoRewardId = c.videoRewardId;
    if (!c.interstitialRewardId.empty()) settings_.interstitialRewardId = c.interstitialRewardId;
    settings_.testDeviceIds = c.testDeviceIds;
    if (!c.feedbackEmail.empty()) settings_.feedbackEmail = c.feedbackEmail;
}

void KeloAdsManager::Start() {
    // The first manager to start keeps the place. A later one leaves before it can overwrite
    // instance or be kept across scene loads.
    if (KeloAdsManager* live = instance.get(); live && live != this) {
        engine::Log::Warning("Kelo-Ads a second KeloAdsManager on '" + gameObject().name() + "' removes itself");
        engine::Destroy(this);
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void KeloAdsManager::Update() {
    // ownRequests_ stays null while the engine has its own web request system. Once Requests() has
    // made the fallback, this call moves its requests along; without it the wait in
    // ConnectToKeloServer could go on for good.
    if (ownRequests_) ownRequests_->Pump();
}

void KeloAdsManager::OnDestroy() {
    // A duplicate that Start removed also comes through here, so instance is cleared just when it
    // points at this object. Otherwise the duplicate would unregister the live manager.
    if (instance.get() == this) instance.reset();
    exchange_.CancelRequest();
    if (bannerInstance) bannerInstance->Destroy();
    // Banner is left out because it has its own view, destroyed above. A load still on its way is
    // not waited for: PostTo finds the manager gone and drops the answer.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial}) DropHeld(f);
}

engine::WebRequests& KeloAdsManager::Requests() {
    // The engine's system is looked up at each call and wins when present, even if the fallback
    // was made earlier.
    if (engine::WebRequestSystem* system = engine::WebRequestSystem::Current()) return system->requests();
    if (!ownRequests_) ownRequests_ = std::make_unique<engine::WebRequests>();
    return *ownRequests_;
}

platform::IAdNetwork& KeloAdsManager::network() {
    if (!network_) {
        platform::LocalAdNetwork::Settings s = Config().localNetwork;
        // An interstitial's moment is reported when the ad closes, and a headless run has nobody
        // to close it. Either setting is enough: autoClose itself, or autoCloseHeadless in a
        // headless run.
        s.autoClose = s.autoClose || (Config().autoCloseHeadless && engine::Application::isHeadless());
        network_ = std::make_shared<platform::LocalAdNetwork>(s);
    }
    return *network_;
}

platform::IConsentPlatform& KeloAdsManager::consent() {
    if (!consent_) consent_ = std::make_shared<platform::LocalConsentPlatform>();
    return *consent_;
}

platform::IShareSheet& KeloAdsManager::shareSheet() {
    if (!shareSheet_) shareSheet_ = std::make_shared<platform::ClipboardShareSheet>();
    return *shareSheet_;
}

// ---------------------------------------------------------------------------------------------------
// Settings

void KeloAdsManager::Initialize(bool IsConsentCanceled, Action callbackFinish) {
    // A repeat call runs its callback at once, which may be while the first call's request is
    // still under way; settingsSettled() tells whether the settings are final.
    if (initializeCalled_) {
        engine::Log::Warning("Kelo-Ads Initialize called again; the settings start-up runs once per run");
        if (callbackFinish) callbackFinish();
        return;
    }
    initializeCalled_ = true;
    SharedPrefs sharedPrefs = Utility::GetSharedPreferences();
    // The cache is read before the request goes out, so there are settings to work with while the
    // server is awaited and when it gives no answer.
    exchange_.LoadCacheSettings(sharedPrefs);
    // ShowAdsOnLaunch uses this count to recognise a first start, so it has to be registered
    // before the launch decision.
    pacing_.launchCount = exchange_.RegisterLauncher(sharedPrefs);
    // Waiting for the server takes a coroutine, which is not started on an inactive object. The
    // exchange is settled on the spot instead, and the callback still runs so that the launch can
    // go on.
    if (!gameObject().activeInHierarchy()) {
        engine::Log::Error(
            "Kelo-Ads the manager's object is inactive; no ads server request, the cached settings serve");
        exchange_.SettleWithoutAnswer();
        settingsSettled_ = true;
        if (callbackFinish) callbackFinish();
        return;
    }
    StartCoroutine(ConnectToKeloServer(std::move(sharedPrefs), std::move(callbackFinish)));
}

// The awaited condition captures a plain pointer: g++ 12 destroys the temporaries of a co_await
// operand twice, which a captured shared_ptr does not survive.
engine::Routine KeloAdsManager::ConnectToKeloServer(SharedPrefs sharedPrefs, Action callbackFinish) {
    std::shared_ptr<KeloServerExchange::Pending> exchange = exchange_.SendServerRequest(sharedPrefs, Requests());
    const KeloServerExchange::Pending* pending = exchange.get(); // kept alive by `exchange` for the whole routine
    // With no pending exchange there is nothing to wait for, and the routine goes straight on with
    // a null answer.
    if (pending) co_await engine::WaitUntil([pending] { return pending->done; });
    exchange_.ReadServerAnswer(sharedPrefs, exchange.get());
    // Whatever became of the answer, the exchange ends settled: either the request completed or it
    // is closed here without one.
    if (!exchange_.requestCompleted()) exchange_.SettleWithoutAnswer();
    // A start on cached settings may have shown the banner before the answer came; an answer that
    // switches ads or the banner off takes it off the screen.
    if (!BannerAllowed()) {
        settings_.showingBanner = 0;
        HideBanner();
    }
    // Set before the callback, so that code run from it already sees the settings as settled.
    settingsSettled_ = true;
    if (callbackFinish) callbackFinish();
}

std::string KeloAdsManager::LanguageCode(std::string_view languageName) {
    static const std::pair<std::string_view, const char*> table[] = {
        {"Arabic", "ar"},   {"Chinese", "zh"}, {"Dutch", "nl"},      {"French", "fr"},
        {"German", "de"},   {"Hindi", "hi"},   {"Indonesian", "id"}, {"Italian", "it"},
        {"Japanese", "ja"}, {"Korean", "ko"},  {"Polish", "pl"},     {"Portuguese", "pt"},
        {"Russian", "ru"},  {"Spanish", "es"}, {"Thai", "th"},       {"Turkish", "tr"},
    };
    // The match is exact and case-sensitive: "Spanish" gives "es", while "spanish" or a language
    // outside the table falls through to "en".
    for (const auto& [name, code] : table)
        if (name == languageName) return code;
    return "en";
}

std::string KeloAdsManager::GetDeviceLanguage() const {
    return LanguageCode(platform::DesktopAppPlatform::Shared()->DeviceLanguage());
}

std::string KeloAdsManager::getVersion() const { return "Version: " + std::string(engine::Application::version()); }

void KeloAdsManager::getKelovalues(const std::string& key, const std::string& s) {
    engine::Log::Error("Kelo-Ads getKelovalues is not implemented");
}

void KeloAdsManager::SetAdMobCodeIndex(int value) {
    engine::Log::Error("Kelo-Ads SetAdMobCodeIndex is not implemented");
}

// ---------------------------------------------------------------------------------------------------
// Consent and the ad network's start

void KeloAdsManager::updateConsentInformation() { InitializeAdService(); }

// Runs at start-up and again after the privacy options are answered, so the steps from here to
// OnAdmobStarted must bear being repeated.
void KeloAdsManager::InitializeAdService() {
    platform::ConsentRequestParameters request;
    if (Config().developmentBuild) {
        request.debugSettings.geography = platform::DebugGeography::EEA;
        request.debugSettings.testDeviceHashedIds = settings_.testDeviceIds;
    }
    // The callback holds copies of the poster and the weak reference, not `this`, because it may
    // run on another thread or after the manager is gone. The error is copied too, as the
    // reference need not outlive the call.
    consent().Update(request, [post = poster_, self = self_](const std::optional<platform::ConsentError>& error) {
        PostTo(post, self, [error](KeloAdsManager& m) { m.OnConsentUpdated(error); });
    });
}

void KeloAdsManager::OnConsentUpdated(const std::optional<platform::ConsentError>& error) {
    // An error stops the ad start-up here and the network is not started. The launch does not hang
    // on it: WaitToInitializeAds gives up after its own limit.
    if (error) {
        engine::Log::Error(error->message);
        return;
    }
    // When ads may already be requested the form is passed over. Otherwise the start-up pauses
    // until OnConsentFormDismissed.
    if (consent().CanRequestAds()) {
        InitializeAdmob();
        return;
    }
    consent().LoadAndShowConsentFormIfRequired(
        [post = poster_, self = self_](const std::optional<platform::ConsentError>& formError) {
            PostTo(post, self, [formError](KeloAdsManager& m) { m.OnConsentFormDismissed(formError); });
        });
}

void KeloAdsManager::OnConsentFormDismissed(const std::optional<platform::ConsentError>& error) {
    if (error) {
        engine::Log::Error(error->message);
        return;
    }
    // Asked again because closing the form is not the same as agreeing. Without permission the
    // network stays unstarted.
    if (consent().CanRequestAds()) InitializeAdmob();
}

void KeloAdsManager::ShowPrivacyOptionsForm() {
    Log("ShowPrivacyOptionsForm");
    consent().ShowPrivacyOptionsForm(
        [post = poster_, self = self_](const std::optional<platform::ConsentError>& error) {
            PostTo(post, self, [error](KeloAdsManager& m) { m.OnPrivacyOptionsDismissed(error); });
        });
}

void KeloAdsManager::OnPrivacyOptionsDismissed(const std::optional<platform::ConsentError>& error) {
    // After an error the ad start-up is not repeated, and the ads already loaded stay as they are.
    if (error) {
        engine::Log::Error("Kelo-Ads privacy options: " + error->message);
        return;
    }
    Log("Privacy options answered; the ad start-up runs again on the new answer");
    InitializeAdService();
}

bool KeloAdsManager::isConsentAccepted() { return consent().CanRequestAds(); }

void KeloAdsManager::resetConsent() { consent().Reset(); }

void KeloAdsManager::InitializeAdmob() {
    Log("Start Initialize Admob");
    // Set before Initialize, so that the test devices are known by the time OnAdmobStarted asks
    // for the first loads.
    network().SetRequestConfiguration(platform::RequestConfiguration{settings_.testDeviceIds});
    // Lowered for a repeated start-up as well: a launch still in the first loop of
    // WaitToInitializeAds then waits for the new start.
    pacing_.isFinishLoadAds = false;
    network().Initialize([post = poster_, self = self_](const std::vector<platform::AdapterStatus>& statuses) {
        PostTo(post, self, [statuses](KeloAdsManager& m) { m.OnAdmobStarted(statuses); });
    });
}

void KeloAdsManager::OnAdmobStarted(const std::vector<platform::AdapterStatus>& statuses) {
    // The adapter states are just logged; an adapter that is not ready does not hold back the
    // loads below.
    for (const platform::AdapterStatus& s : statuses)
        Log("Initialize sdk " + s.name + " result " + platform::AdapterStateName(s.state) + ".");
    Log("End Initialize Admob");
    SetupBanner();
    SetupInterstitial();
    SetupRewardAd();
    SetupInterstitialRewardAd();
    // Means that the loads have been asked for, not that an ad has arrived. WaitToInitializeAds
    // therefore waits for the interstitial separately.
    pacing_.isFinishLoadAds = true;
    AdsRunLog::AdNetworkStarted();
}

// ---------------------------------------------------------------------------------------------------
// Loading

void KeloAdsManager::SetupBanner() {
    engine::Log::Info("Start load banner " + settings_.bannerId);
    // A second start-up replaces the banner rather than stacking another on the screen.
    if (bannerInstance) bannerInstance->Destroy();
    const platform::AdSize size =
        platform::AdSize::CurrentOrientationAnchoredAdaptive(engine::Screen::width(), engine::Screen::height());
    bannerInstance = network().CreateBannerView(settings_.bannerId, size, platform::AdPosition::Top);
    // The network may return no view. The full-screen loads in OnAdmobStarted go on regardless.
    if (!bannerInstance) return;
    // Both handlers are attached before LoadAd at the end, so a quick answer cannot slip past
    // them. The id is copied so that the log names the unit this view was made for.
    bannerInstance->SetOnBannerAdLoaded([post = poster_, self = self_, id = settings_.bannerId] {
        PostTo(post, self, [id](KeloAdsManager& m) {
            engine::Log::Info("Banner Loaded " + id);
            // A banner shows itself once loaded; with the ads switched off it must not.
            if (m.settings_.adsEnabled != 1 && m.bannerInstance) m.bannerInstance->Hide();
        });
    });
    bannerInstance->SetOnBannerAdLoadFailed([post = poster_, self = self_](const platform::AdError& e) {
        PostTo(post, self,
               [message = e.message](KeloAdsManager&) { engine::Log::Warning("Cannot load banner: " + message); });
    });
    // The view shows itself once loaded: where no banner may show, it starts hidden.
    settings_.showingBanner = BannerAllowed() ? 1 : 0;
    if (!BannerAllowed()) bannerInstance->Hide();
    bannerInstance->LoadAd(CreateAdRequest());
}

void KeloAdsManager::SetupInterstitial() {
    // The old ad goes before the new load is asked for. Until the answer comes CanShowInterstitial
    // is false, and a moment in that gap passes without an ad.
    DropHeld(AdFormat::Interstitial);
    engine::Log::Info("Start load interstitial " + settings_.interstitialId);
    LoadFullScreen(AdFormat::Interstitial, settings_.interstitialId);
}

void KeloAdsManager::SetupRewardAd() {
    DropHeld(AdFormat::Rewarded);
    Log("Start load video reward " + settings_.videoRewardId);
    LoadFullScreen(AdFormat::Rewarded, settings_.videoRewardId);
}

void KeloAdsManager::SetupInterstitialRewardAd() {
    // An empty id means this kind is not in use: nothing is loaded, and ShowInterstitialReward
    // then reports "not earned" at once.
    if (settings_.interstitialRewardId.empty()) return;
    DropHeld(AdFormat::RewardedInterstitial);
    Log("Start load interstitial reward " + settings_.interstitialRewardId);
    LoadFullScreen(AdFormat::RewardedInterstitial, settings_.interstitialRewardId);
}

void KeloAdsManager::Setup(AdFormat format) {
    if (format == AdFormat::Interstitial)
        SetupInterstitial();
    else if (format == AdFormat::Rewarded)
        SetupRewardAd();
    else if (format == AdFormat::RewardedInterstitial)
        SetupInterstitialRewardAd();
}

void KeloAdsManager::LoadFullScreen(AdFormat format, const std::string& adUnitId) {
    network().Load(format, adUnitId, CreateAdRequest(),
                   [post = poster_, self = self_, format](std::shared_ptr<platform::IFullScreenAd> ad,
                                                          const platform::AdError* error) {
                       // The error comes as a pointer that need not outlive this call, so its
                       // content is copied before posting. Null means there was no error.
                       std::optional<platform::AdError> failure;
                       if (error) failure = *error;
                       // `mutable` lets the captured ad and failure be moved on to the manager
                       // instead of copied, which is fine because the posted function has one run.
                       PostTo(post, self, [format, ad = std::move(ad), failure](KeloAdsManager& m) mutable {
                           m.OnFullScreenLoaded(format, std::move(ad), std::move(failure));
                       });
                   });
}

std::shared_ptr<platform::IFullScreenAd>& KeloAdsManager::Held(AdFormat format) {
    // A format not named here ends up in the interstitial's slot. DropHeld and HeldAd turn Banner
    // away first, and a new caller must do the same.
    if (format == AdFormat::Rewarded) return rewardedInstance;
    if (format == AdFormat::RewardedInterstitial) return interstitialRewardInstance;
    return interstitialInstance;
}

int& KeloAdsManager::Retries(AdFormat format) {
    if (format == AdFormat::Rewarded) return pacing_.rewardRetries;
    if (format == AdFormat::RewardedInterstitial) return pacing_.interstitialRewardRetries;
    return pacing_.interstitialRetries;
}

// Returns a pointer so that Banner can answer null. Reload checks for it; ReloadRoutine does not,
// since it is started after that check.
bool* KeloAdsManager::ReloadFlag(AdFormat format) {
    if (format == AdFormat::Interstitial) return &pacing_.reloadInterstitialRoutine;
    if (format == AdFormat::Rewarded) return &pacing_.reloadRewardRoutine;
    if (format == AdFormat::RewardedInterstitial) return &pacing_.reloadInterstitialRewardRoutine;
    return nullptr;
}

void KeloAdsManager::DropHeld(AdFormat format) {
    if (format == AdFormat::Banner) return;
    // The move empties the slot before Destroy runs, so code reached from Destroy finds no ad held
    // and cannot show or destroy it a second time.
    if (std::shared_ptr<platform::IFullScreenAd> old = std::move(Held(format))) old->Destroy();
}

void KeloAdsManager::OnFullScreenLoaded(AdFormat format, std::shared_ptr<platform::IFullScreenAd> ad,
                                        std::optional<platform::AdError> error) {
    // An answer with neither an ad nor an error counts as a failure too, and is logged as "no ad".
    if (error || !ad) {
        // Counted before Reload, because the routine works out its wait from this number.
        ++Retries(format);
        Reload(format);
        const std::string message = error ? error->message : "no ad";
        engine::Log::Error(
            (format == AdFormat::Interstitial ? "Cannot load interstitial: " : "Cannot load video reaward: ") +
            message);
        return;
    }
    // One success clears the count, however many failures came before it.
    Retries(format) = 0;
    // Attached before the ad is stored, so an ad that can be shown already has its close handler.
    // Without it an interstitial's moment would not be reported and no next ad would be loaded.
    ad->SetOnAdFullScreenContentClosed([post = poster_, self = self_, format] {
        PostTo(post, self, [format](KeloAdsManager& m) { m.OnFullScreenClosed(format); });
    });
    DropHeld(format); // a second start-up's load may answer while the first one's ad is held
    Held(format) = std::move(ad);
}

void KeloAdsManager::OnFullScreenClosed(AdFormat format) {
    // currentAdEvent was set by ShowInterstitial, so the close is reported as the moment that
    // asked for the ad, such as ON_WIN.
    if (format == AdFormat::Interstitial) NotifyEvent(pacing_.currentAdEvent);
    // A rewarded kind left before its reward still ends its moment, as not earned: the screen that
    // asked for it is waiting.
    if (format == AdFormat::Rewarded && pacing_.videoShowing) {
        // Lowered before the report, so a reward arriving after the close is turned away in
        // OnRewardEarned. In the usual order, reward then close, the flag is already down and
        // nothing is reported twice.
        pacing_.videoShowing = false;
        ReportReward(format, false, pacing_.rewardedInstanceCallback);
    }
    if (format == AdFormat::RewardedInterstitial && pacing_.rewardInterstitialShowing) {
        pacing_.rewardInterstitialShowing = false;
        ReportReward(format, false, pacing_.interstitialRewardedInstanceCallback);
    }
    // The closed ad is used up. Setup drops it and asks for the next one, whether or not a reward
    // was earned.
    Setup(format);
}

void KeloAdsManager::ReloadInterstitial() { Reload(AdFormat::Interstitial); }
void KeloAdsManager::ReloadVideoReward() { Reload(AdFormat::Rewarded); }
void KeloAdsManager::ReloadInterstitialReward() { Reload(AdFormat::RewardedInterstitial); }

void KeloAdsManager::Reload(AdFormat format) {
    bool* running = ReloadFlag(format);
    // While one reload waits, further calls for the same format are ignored; the waiting one will
    // do the load.
    if (!running || *running) return;
    // Checked before the flag is raised. Otherwise the flag would stay up with no routine to lower
    // it, and later reloads of this format would be refused.
    if (!gameObject().activeInHierarchy()) {
        engine::Log::Error("Kelo-Ads the manager's object is inactive; no reload of the " +
                           std::string(platform::AdFormatName(format)));
        return;
    }
    *running = true;
    StartCoroutine(ReloadRoutine(format));
}

engine::Routine KeloAdsManager::ReloadRoutine(AdFormat format) {
    // A failure is counted before the reload starts, so every reload after a failed load waits 120 s.
    const float wait = WAIT_RELOAD_AD_TIME * static_cast<float>(std::min(Retries(format), 1) + 1);
    // With the 60 s base, a count of 0 gives 60 * (0 + 1) = 60 s, and counts of 1 or 5 both give
    // 60 * (1 + 1) = 120 s: the wait does not grow further. Real time is used, so a paused game
    // does not stretch it.
    co_await engine::WaitForSecondsRealtime(wait);
    *ReloadFlag(format) = false;
    // A repeated start-up may have brought an ad during the wait, and that one is kept. The
    // running flag is already down here, so if this load fails its answer can start another
    // reload.
    if (!HeldAd(format)) Setup(format);
}

std::shared_ptr<platform::IFullScreenAd> KeloAdsManager::HeldAd(AdFormat format) const {
    if (format == AdFormat::Banner) return nullptr;
    // The cast is there to reuse Held's choice of slot; nothing is changed through it. The caller
    // gets a shared copy, which keeps the ad alive even if the slot is emptied meanwhile.
    return const_cast<KeloAdsManager*>(this)->Held(format);
}

std::shared_ptr<platform::IFullScreenAd> KeloAdsManager::ShowableAd(AdFormat format) const {
    std::shared_ptr<platform::IFullScreenAd> ad = HeldAd(format);
    // Holding an ad is not enough, as the network may say it cannot be shown. Callers get null in
    // both cases and treat it as "no ad".
    return ad && ad->CanShowAd() ? ad : nullptr;
}

bool KeloAdsManager::CanShowInterstitial() const { return ShowableAd(AdFormat::Interstitial) != nullptr; }
bool KeloAdsManager::CanShowVideoReward() const { return ShowableAd(AdFormat::Rewarded) != nullptr; }
bool KeloAdsManager::CanShowInterstitialReward() const { return ShowableAd(AdFormat::RewardedInterstitial) != nullptr; }

// ---------------------------------------------------------------------------------------------------
// Moments

bool KeloAdsManager::AwaitingAdNetwork() const {
    // Reads network_ directly, since going through network() would create the default network just
    // by asking.
    return pacing_.loadedRoutine || (network_ && network_->HasWorkInFlight());
}

void KeloAdsManager::OnLoaded() {
    // Calls made while the launch is being decided are folded into the one under way, which ends
    // in one ON_LOADED report.
    if (pacing_.loadedRoutine) return;
    if (!gameObject().activeInHierarchy()) {
        engine::Log::Error("Kelo-Ads the manager's object is inactive; the launch is reported without an ad");
        NotifyEvent(EventType::ON_LOADED);
        return;
    }
    pacing_.loadedRoutine = true;
    StartCoroutine(WaitToInitializeAds());
}

// Bounded: when consent never allows ads or the network never reports its start, the launch goes on
// without it.
engine::Routine KeloAdsManager::WaitToInitializeAds() {
    // Unscaled time keeps running when the game's time is stopped, so the limit holds then too.
    const double startupWait = engine::Time::unscaledTime();
    while (!pacing_.isFinishLoadAds && engine::Time::unscaledTime() - startupWait < Config().launchStartupWaitSeconds)
        co_await engine::NextFrame();
    // Remembered once, so a start-up repeated later does not change the course of this decision.
    const bool started = pacing_.isFinishLoadAds;
    if (!started)
        engine::Log::Warning("Kelo-Ads the ad network has not started; the launch decision is made without it");
    // The launch ad is decided once per run. A later OnLoaded still gets its event, but no ad.
    if (pacing_.adsOnLaunchShowed) {
        NotifyEvent(EventType::ON_LOADED);
        pacing_.loadedRoutine = false;
        co_return;
    }
    // The load has its own clock, started here. If the start wait were 10 s, the decision would
    // come after about 40 s at the latest; when the network did not start, this second wait is
    // skipped.
    const double loadWait = engine::Time::unscaledTime();
    while (started && !CanShowInterstitial() && engine::Time::unscaledTime() - loadWait < 30)
        co_await engine::NextFrame();
    // Called even when no interstitial arrived: ShowInterstitial then reports ON_LOADED at once.
    ShowAdsOnLaunch();
    pacing_.adsOnLaunchShowed = 1;
    AdsRunLog::LaunchDecided();
    pacing_.loadedRoutine = false;
}

void KeloAdsManager::ShowAdsOnLaunch() {
    engine::Log::Info(
        "ShowAdsOnLaunch - _showInterstitialOnFirstLaunch: " + std::to_string(settings_.showInterstitialOnFirstLaunch) +
        " _launchCount: " + std::to_string(pacing_.launchCount));
    // With the setting at 0 and launchCount 1, no ad is shown and the setting becomes 1. With
    // launchCount 2, or the setting already 1, adEnabledOnLaunch decides.
    if (settings_.showInterstitialOnFirstLaunch != 1 && pacing_.launchCount <= 1) {
        // No ad greets a first start; the next start may have one.
        settings_.showInterstitialOnFirstLaunch = 1;
        Utility::EditObject editor = Utility::BeginSetValue(Utility::GetSharedPreferences());
        Utility::SetSharedValue(editor, "show_interstitial_on_first", 1);
        Utility::EndSetValue(editor);
        NotifyEvent(EventType::ON_LOADED);
    } else if (settings_.adEnabledOnLaunch == 1) {
        ShowInterstitial(EventType::ON_LOADED);
    } else {
        NotifyEvent(EventType::ON_LOADED);
    }
}

void KeloAdsManager::LogRepeatSettings() {
    Log("adRepeatPlay: " + std::to_string(settings_.adRepeatPlay) + " adRepeatWin: " +
        std::to_string(settings_.adRepeatWin) + " adRepeatDie: " + std::to_string(settings_.adRepeatDie) +
        " adRepeatByTime: " + std::to_string(settings_.adRepeatByTime));
}

void KeloAdsManager::OnWin(int world, int level) {
    Log("onWin Called");
    LogRepeatSettings();
    // With ads off the counters stand still, so play in that time does not bring the next ad
    // nearer.
    if (settings_.adsEnabled == 1) {
        ++pacing_.countOnWin;
        // Zero turns a rule off and also keeps it out of the modulo. With adRepeatPlay 3 and
        // adRepeatWin 2, the run win, die, win brings the total to 3 and shows an ad by this rule;
        // the return keeps the win rule from asking for a second one.
        if (settings_.adRepeatPlay != 0 && (pacing_.countOnDie + pacing_.countOnWin) % settings_.adRepeatPlay == 0)
            return ShowInterstitial(EventType::ON_WIN);
        // With adRepeatPlay 0 and adRepeatWin 2, wins 2, 4 and 6 ask for an ad. If none is ready
        // the turn is lost, and the next comes at the next multiple.
        if (settings_.adRepeatWin != 0 && pacing_.countOnWin % settings_.adRepeatWin == 0)
            return ShowInterstitial(EventType::ON_WIN);
    }
    NotifyEvent(EventType::ON_WIN);
}

void KeloAdsManager::OnDie(int world, int level) {
    Log("OnDie Called");
    LogRepeatSettings();
    if (settings_.adsEnabled == 1) {
        ++pacing_.countOnDie;
        // The total is shared with OnWin, so wins and deaths together move this rule on, while the
        // one below counts deaths alone.
        if (settings_.adRepeatPlay != 0 && (pacing_.countOnWin + pacing_.countOnDie) % settings_.adRepeatPlay == 0)
            return ShowInterstitial(EventType::ON_DIE);
        if (settings_.adRepeatDie != 0 && pacing_.countOnDie % settings_.adRepeatDie == 0)
            return ShowInterstitial(EventType::ON_DIE);
    }
    NotifyEvent(EventType::ON_DIE);
}

void KeloAdsManager::OnApplicationExit() {
    pacing_.adShowingOnExit = 1;
    // ON_EXIT is reported either way: after the ad closes, or through NotifyEvent when there is
    // none. Code that waits for it before leaving is not held up by a missing ad.
    if (settings_.adOnExit == 1)
        ShowInterstitial(EventType::ON_EXIT);
    else
        NotifyEvent(EventType::ON_EXIT);
}

// ---------------------------------------------------------------------------------------------------
// Showing

void KeloAdsManager::ShowInterstitial(EventType eventType) {
    // Stored before Show, because OnFullScreenClosed reads it to know which moment to report.
    pacing_.currentAdEvent = eventType;
    if (std::shared_ptr<platform::IFullScreenAd> ad = ShowableAd(AdFormat::Interstitial)) {
        // Raised when the ad is shown, not when it closes; RaiseFor hands it to the listener and
        // lowers it.
        pacing_.showedInterstitial = true;
        AdsRunLog::InterstitialShown(eventType);
        ad->Show();
        return; // reported when it closes
    }
    NotifyEvent(eventType);
}

void KeloAdsManager::ShowVideoReward(BoolAction resultCallback) {
    pacing_.completedVideo = false;
    if (std::shared_ptr<platform::IFullScreenAd> ad = ShowableAd(AdFormat::Rewarded)) {
        // The callback and the flag must be in place before Show: reward and close both look at
        // them, and with the flag down neither would report.
        pacing_.rewardedInstanceCallback = std::move(resultCallback);
        pacing_.videoShowing = true;
        ad->Show([post = poster_, self = self_](const platform::Reward&) {
            PostTo(post, self, [](KeloAdsManager& m) { m.OnRewardEarned(AdFormat::Rewarded); });
        });
        return;
    }
    // Without an ad the callback gets false before this method returns, while the result event
    // follows in a later frame.
    ReportReward(AdFormat::Rewarded, false, resultCallback);
}

void KeloAdsManager::ShowInterstitialReward(BoolAction callback) {
    pacing_.completedRewardInterstitial = false;
    // The same course as ShowVideoReward, with its own flag and callback so that one kind's close
    // cannot end the other's moment.
    if (std::shared_ptr<platform::IFullScreenAd> ad = ShowableAd(AdFormat::RewardedInterstitial)) {
        pacing_.interstitialRewardedInstanceCallback = std::move(callback);
        pacing_.rewardInterstitialShowing = true;
        ad->Show([post = poster_, self = self_](const platform::Reward&) {
            PostTo(post, self, [](KeloAdsManager& m) { m.OnRewardEarned(AdFormat::RewardedInterstitial); });
        });
        return;
    }
    ReportReward(AdFormat::RewardedInterstitial, false, callback);
}

void KeloAdsManager::OnRewardEarned(AdFormat format) {
    const bool video = format == AdFormat::Rewarded;
    // A reference, so lowering it below changes the flag in pacing_ itself.
    bool& showing = video ? pacing_.videoShowing : pacing_.rewardInterstitialShowing;
    if (!showing) {
        // Its close came first and has been reported: a moment ends in one report.
        engine::Log::Warning(std::string("Kelo-Ads a reward of the ") + platform::AdFormatName(format) +
                             " came after it closed; it was reported as not earned");
        return;
    }
    // Lowered before the report, so the close that follows finds nothing left to report and just
    // loads the next ad.
    showing = false;
    ReportReward(format, true, video ? pacing_.rewardedInstanceCallback : pacing_.interstitialRewardedInstanceCallback);
}

void KeloAdsManager::ReportReward(AdFormat format, bool earned, const BoolAction& caller) {
    const bool video = format == AdFormat::Rewarded;
    // Set before the event is posted, as RaiseFor reads it in a later frame to give the listener
    // its true or false.
    if (earned) (video ? pacing_.completedVideo : pacing_.completedRewardInterstitial) = true;
    if (caller) caller(earned);
    const EventType moment = video ? EventType::ON_REWARDED : EventType::ON_REWARDINTERSTITIAL;
    pacing_.currentAdEvent = moment;
    NotifyEvent(moment);
}

// ---------------------------------------------------------------------------------------------------
// Banner and the ads switch

bool KeloAdsManager::BannerAllowed() const {
    // Three switches must each be exactly 1: SetAdsEnabled sets the first, writing -1 for off;
    // EnterInGame and ExitInGame set the second; showBanner is just read here.
    return settings_.adsEnabled == 1 && settings_.canShowBanner == 1 && settings_.showBanner == 1;
}

// With ads off the banner is hidden too, not left as it was: a loaded banner shows itself.
void KeloAdsManager::ShowBanner() {
    if (BannerAllowed()) {
        settings_.showingBanner = 1;
        // Before SetupBanner there is no view to show. SetupBanner asks BannerAllowed itself, so a
        // banner made later still starts in the right state.
        if (bannerInstance) bannerInstance->Show();
    } else {
        settings_.showingBanner = 0;
        if (bannerInstance) bannerInstance->Hide();
    }
}

bool KeloAdsManager::BannerOnScreen() const { return bannerInstance && bannerInstance->IsVisible(); }

void KeloAdsManager::HideBanner() {
    // Hides the view and leaves the switches alone, so a later ShowBanner can bring it back if
    // they allow it.
    if (bannerInstance) bannerInstance->Hide();
}

void KeloAdsManager::EnterInGame() {
    if (settings_.showBannerInGame == 1) return;
    HideBanner();
    // Hiding alone would not last: with this at 0, a ShowBanner call or a new SetupBanner during
    // play keeps the banner hidden too.
    settings_.canShowBanner = 0;
}

void KeloAdsManager::ExitInGame() {
    if (settings_.showBannerInGame == 1) return;
    // Must come before ShowBanner, which would otherwise still find the banner disallowed and hide
    // it.
    settings_.canShowBanner = 1;
    ShowBanner();
}

// The switch is set first, so switching ads on brings the banner back.
void KeloAdsManager::SetAdsEnabled(bool value) {
    settings_.adsEnabled = value ? 1 : -1;
    if (value)
        ShowBanner();
    else
        HideBanner();
}

void KeloAdsManager::NotifyEvent(EventType eventType) {
    // Posted even from the main thread, so the method that reports finishes before listeners run
    // and may call back into the manager.
    PostToMain([eventType](KeloAdsManager& m) { m.RaiseFor(eventType); });
}

void KeloAdsManager::RaiseFor(EventType eventType) {
    Log(std::string("NotifyEvent - ") + EventTypeName(eventType));
    // The flag is copied and lowered before the listeners run. If one of them shows another ad,
    // the flag raised for it survives for its own report instead of being wiped afterwards.
    auto raise = [](ResultEvent& event, bool& flag) {
        const bool value = flag;
        flag = false;
        event.Raise(value);
    };
    switch (eventType) {
    // The four interstitial moments share one flag. A win with an ad raises true and lowers it; if
    // the next win finds no ad ready, its listeners get false.
    case EventType::ON_WIN: raise(onAdWinClosedResult, pacing_.showedInterstitial); break;
    case EventType::ON_DIE: raise(onAdLoseClosedResult, pacing_.showedInterstitial); break;
    case EventType::ON_LOADED: raise(onAdLoadClosedResult, pacing_.showedInterstitial); break;
    case EventType::ON_EXIT: raise(onAdExitClosedResult, pacing_.showedInterstitial); break;
    case EventType::ON_REWARDED: raise(onAdRewardedClosedResult, pacing_.completedVideo); break;
    case EventType::ON_REWARDINTERSTITIAL:
        raise(onAdRewardInterstitialClosedResult, pacing_.completedRewardInterstitial);
        break;
    // NONE, the value before the first moment, lands here and raises nothing.
    default: break;
    }
}

} // namespace Marlo::KeloAds
