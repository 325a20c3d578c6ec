#include "startup/GameLauncher.h"

#include "ads/KeloAds.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/FirebaseManager.h"
#include "startup/LaunchRunLog.h"
#include "startup/Logger.h"
#include "startup/PrivacyManager.h"

#include <string>

namespace {

constexpr const char* kClass = "GameLauncher";

void Trace(const std::string& message, const char* className = kClass) { Logger::Write(className, message); }
const char* Bool(bool value) { return value ? "True" : "False"; }

bool InternetReachable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

} // namespace

KeloAds* GameLauncher::Ads() const { return KeloAds::GetInstance(); }

void GameLauncher::Awake() {
    engine::Application::SetNeverSleep(true);
    // Kept across the load of "SceneLoading" until the consent check is over (see the header).
    engine::DontDestroyOnLoad(&gameObject());
}

void GameLauncher::Start() {
    Trace("Start()");
    KeloAds* ads = Ads();
    if (!ads) {
        engine::Log::Error("GameLauncher: no ads facade in the first scene; going on to \"SceneLoading\"");
        LoadSceneLoading();
        return;
    }
    ads->kelo_initialization = this;
    ads->AddListener(this);
    listening_ = true;
    // The ads server's settings request goes out now, beside the remote configuration's fetch, so a
    // dead or silent server costs one time limit, not two in a row. Its completion is held until the
    // remote configuration is ready (StartContinueWhenReady).
    ads->Initialize();
    engine::Ref<GameLauncher> self(this);
    StartCoroutine(InitializeFirebase([self](bool) {
        if (GameLauncher* live = self.get()) live->OnRemoteConfigReady();
    }));
}

void GameLauncher::OnDestroy() {
    KeloAds* ads = Ads();
    if (!ads) return;
    if (listening_) ads->RemoveListener(this);
    if (ads->kelo_initialization == this) ads->RemoveCompleteListener();
}

engine::Routine GameLauncher::InitializeFirebase(std::function<void(bool)> callback) {
    co_await engine::NextFrame();
    FirebaseManager::Instance()->Initialize([callback](bool result) {
        Trace(std::string("Firebase initialize: ") + Bool(result));
        if (callback) callback(result);
    });
}

void GameLauncher::OnRemoteConfigReady() {
    if (remoteConfigReady_) return;
    remoteConfigReady_ = true;
    KeloAds* ads = Ads();
    if (!ads) return;
    // The settings start-up already runs (Start); the facade is not started twice.
    if (InternetReachable()) {
        online_ = true;
        engine::Ref<GameLauncher> self(this);
        auto consented = [self](bool result) {
            GameLauncher* live = self.get();
            KeloAds* facade = KeloAds::GetInstance();
            if (!live || !facade) return;
            Trace(std::string("Privacy Request completed with result: ") + Bool(result));
            live->ccpa = result;
            facade->InitializeWatchdog(false);
            if (live->consentCheckRunning_) return; // a panel answered again: one check is enough
            live->consentCheckRunning_ = true;
            live->StartCoroutine(live->CheckForConsentResult());
        };
        if (PrivacyManager* privacy = PrivacyManager::Instance())
            privacy->RequestBegin(consented);
        else {
            engine::Log::Error("GameLauncher: no PrivacyManager in the first scene; consent counts as not asked");
            consented(false);
        }
        StartContinueWhenReady();
        return;
    }
    offline_ = true;
    LaunchRunLog::SetOffline(true);
    Trace("No internet connection, will try again!");
    // No launch ad without a connection: the settings start-up's completion is not waited for.
    if (ads->kelo_initialization == this) ads->RemoveCompleteListener();
    ads->InitializeWatchdog(true);
    StartCoroutine(ContinueWithoutConnection());
}

engine::Routine GameLauncher::CheckForConsentResult() {
    Trace("Check for consent result");
    bool consented = false;
    for (;;) {
        KeloAds* ads = Ads();
        if (!ads) break;
        if (consented) {
            ads->InitializeServices(ccpa);
            Trace("Concent Accepted. Ad initialization will continue");
            break;
        }
        Trace("Waiting for consent accepted...");
        consented = ads->isConsentAccepted();
        // Real time: nothing may freeze the launch's clock, and the first scene has no race.
        co_await engine::WaitForSecondsRealtime(1.f);
    }
    consentCheckRunning_ = false;
    DoneWhenIdle();
}

engine::Routine GameLauncher::ContinueWithoutConnection() {
    for (int i = 0; i < 3; ++i) co_await engine::WaitForSecondsRealtime(1.f);
    LoadSceneLoading();
}

void GameLauncher::OnInitializationComplete() {
    Trace("OnInitializationComplete()");
    if (KeloAds* ads = Ads()) ads->RemoveCompleteListener();
    settingsComplete_ = true;
    StartContinueWhenReady();
}

void GameLauncher::StartContinueWhenReady() {
    if (!settingsComplete_ || !online_ || continueStarted_) return;
    continueStarted_ = true;
    StartCoroutine(Continue());
}

engine::Routine GameLauncher::Continue() {
    for (int timeout = 120; timeout > 0 && Ads() && !Ads()->LoadingComplete() && InternetReachable(); --timeout) {
        co_await engine::WaitForSecondsRealtime(1.f);
        Trace("Waiting for KeloAds Initialization complete... (" + std::to_string(timeout) + ")", "Main");
    }
    KeloAds* ads = Ads();
    if (!ads) co_return;
    if (FirebaseManager::Instance()->GetValueBool("open_app_interstitial_enabled")) {
        Trace("OpenApp Interstitial TRUE");
        ads->OnLoaded();
    } else {
        Trace("OpenApp Interstitial FALSE");
        ads->ShowBanner();
    }
    ads->RemoveCompleteListener();
}

void GameLauncher::OnAdClose(Placements placement, bool result) {
    Trace(std::string("OnAdclose: ") + ToString(placement) + " result: " + Bool(result));
    if (placement != Placements::Load) return;
    LoadSceneLoading();
}

void GameLauncher::LoadSceneLoading() {
    if (sceneLoadingRequested_) return;
    sceneLoadingRequested_ = true;
    if (listening_) {
        if (KeloAds* ads = Ads()) ads->RemoveListener(this);
        listening_ = false;
    }
    if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->scenes().LoadScene("SceneLoading");
    DoneWhenIdle();
}

// Once "SceneLoading" is on its way and no consent check runs, the launcher has nothing left to do.
void GameLauncher::DoneWhenIdle() {
    if (sceneLoadingRequested_ && !consentCheckRunning_ && !gameObject().destroyQueued())
        engine::Destroy(&gameObject());
}
