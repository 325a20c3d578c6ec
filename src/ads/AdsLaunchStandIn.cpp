/*
 * Runs the ads start-up as a chain of coroutines and callbacks. Start registers this component as
 * the facade's complete listener, and a frame later Firebase is initialized; its answer leads to
 * OnRemoteConfigReady, which initializes the facade and asks for consent, and
 * CheckForConsentResult then polls until the services may start. Separately, the facade's
 * completion call starts Continue, which picks the launch interstitial or the banner. The facade
 * is looked up again after each wait, because it may be gone by then.
 */
#include "ads/AdsLaunchStandIn.h"

#include "ads/KeloAds.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/FirebaseManager.h"
#include "startup/Logger.h"
#include "startup/PrivacyManager.h"

#include <string>

namespace {

constexpr const char* kClass = "AdsLaunchStandIn";

void Trace(const std::string& message) { Logger::Write(kClass, message); }

bool InternetReachable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

} // namespace

AdsLaunchStandIn* AdsLaunchStandIn::StartFor(KeloAds& ads) {
    if (auto* existing = ads.gameObject().GetComponent<AdsLaunchStandIn>()) return existing;
    return ads.gameObject().AddComponent<AdsLaunchStandIn>();
}

KeloAds* AdsLaunchStandIn::Ads() const { return KeloAds::GetInstance(); }

void AdsLaunchStandIn::Start() {
    Trace("Start()");
    KeloAds* ads = Ads();
    if (!ads) {
        engine::Log::Error("AdsLaunchStandIn: no ads facade; the ads library is not started");
        return;
    }
    // Registered before the chain starts, so a completion reported as early as the facade's
    // Initialize still finds its listener.
    ads->AddCompleteListener(this);
    StartCoroutine(StartRemoteConfig());
}

void AdsLaunchStandIn::OnDestroy() {
    // The facade holds one listener, so the slot is cleared only while it still points here;
    // otherwise another object's registration would be lost.
    if (KeloAds* ads = Ads(); ads && ads->kelo_initialization == this) ads->RemoveCompleteListener();
}

engine::Routine AdsLaunchStandIn::StartRemoteConfig() {
    co_await engine::NextFrame();
    // The answer may arrive after this component is destroyed, so the callback holds a Ref and
    // checks it instead of using this.
    engine::Ref<AdsLaunchStandIn> self(this);
    FirebaseManager::Instance()->Initialize([self](bool result) {
        Trace(std::string("Firebase initialize: ") + (result ? "True" : "False"));
        if (AdsLaunchStandIn* live = self.get()) live->OnRemoteConfigReady();
    });
}

void AdsLaunchStandIn::OnRemoteConfigReady() {
    KeloAds* ads = Ads();
    if (!ads) return;
    ads->Initialize();
    if (!InternetReachable()) {
        // The facade's watchdog owes the ad start-up until a connection appears.
        Trace("No internet connection, will try again!");
        ads->InitializeWatchdog(true);
        return;
    }
    engine::Ref<AdsLaunchStandIn> self(this);
    auto consented = [self](bool result) {
        AdsLaunchStandIn* live = self.get();
        KeloAds* facade = KeloAds::GetInstance();
        if (!live || !facade) return;
        Trace(std::string("Privacy Request completed with result: ") + (result ? "True" : "False"));
        // Stored before the coroutine starts, because that passes it on to InitializeServices. A
        // false result does not end the chain: the facade's isConsentAccepted decides.
        live->ccpa = result;
        facade->InitializeWatchdog(false);
        live->StartCoroutine(live->CheckForConsentResult());
    };
    if (PrivacyManager* privacy = PrivacyManager::Instance()) privacy->RequestBegin(consented);
    else consented(false);
}

engine::Routine AdsLaunchStandIn::CheckForConsentResult() {
    Trace("Check for consent result");
    bool consented = false;
    for (;;) {
        KeloAds* ads = Ads();
        if (!ads) co_return;
        // The flag is tested one pass after it is set, so consent found on the first poll starts
        // the services about a second later, on a freshly checked facade. There is no time limit;
        // without consent the polling goes on while the facade exists.
        if (consented) {
            ads->InitializeServices(ccpa);
            Trace("Concent Accepted. Ad initialization will continue");
            co_return;
        }
        Trace("Waiting for consent accepted...");
        consented = ads->isConsentAccepted();
        co_await engine::WaitForSecondsRealtime(1.f);
    }
}

void AdsLaunchStandIn::OnInitializationComplete() {
    Trace("OnInitializationComplete()");
    if (KeloAds* ads = Ads()) ads->RemoveCompleteListener();
    StartCoroutine(Continue());
}

engine::Routine AdsLaunchStandIn::Continue() {
    // Waits at most 120 passes of one second, about two minutes. Running out of time or losing the
    // connection only ends the wait, and the choice below is still made; only a missing facade
    // prevents it.
    for (int timeout = 120; timeout > 0 && Ads() && !Ads()->LoadingComplete() && InternetReachable(); --timeout) {
        co_await engine::WaitForSecondsRealtime(1.f);
        Trace("Waiting for KeloAds Initialization complete... (" + std::to_string(timeout) + ")");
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
