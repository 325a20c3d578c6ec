/*
 * Passes the game's ad requests to one replaceable platform and spreads the outcomes to the
 * registered screens. A result comes back as a name and a text through CallbackListener, which
 * picks the matching on...Result method; that method calls Notify, which walks the listeners. The
 * facade can also report a result itself, as it does for a win or loss while offline. Awake must
 * run first, since it installs the platform and empties the listener list. A separate coroutine
 * waits for the internet and either starts the consent step or leaves a flag for the launch to
 * pick up.
 */
#include "ads/KeloAds.h"

#include "ads/AdsRunLog.h"
#include "ads/EditorPlatform.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "startup/Logger.h"

#include <algorithm>
#include <cassert>
#include <string_view>

namespace {

constexpr const char* kClass = "KeloAds";

void Trace(std::string_view message) { Logger::Write(kClass, message); }
// For log lines only. CallbackListener compares with lower-case "true", so this text must not be
// used as a callback argument.
const char* Bool(bool value) { return value ? "True" : "False"; }

} // namespace

// Clears the listeners, so screens have to register after this has run. Only the first facade
// becomes the instance and is kept across scene loads; a later one still gets its own platform but
// is not what GetInstance returns.
void KeloAds::Awake() {
    Trace("Awake()");
    DefinePlatform();
    kelo_listeners.clear();
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(&gameObject());
    }
}

void KeloAds::OnDestroy() {
    // A second facade going away must not clear the reference to the one in use.
    if (instance.get() == this) instance.reset();
}

// The factory is read at this moment, so it must be set before the facade awakes; setting it later
// leaves the current platform in place. The callback holds a plain this, which fits a platform
// owned by the facade and meant to go with it.
void KeloAds::DefinePlatform() {
    Trace("Running Platform: " + std::string(engine::Application::platform()));
    auto callback = [this](const std::string& method, const std::string& args) { CallbackListener(method, args); };
    if (PlatformFactory) {
        currentPlatform = PlatformFactory(callback);
        Trace("Android Platform Selected");
        return;
    }
    // The desktop has no ad network: the editor platform answers every moment locally.
    currentPlatform = std::make_unique<EditorPlatform>(callback);
    Trace("Editor Platform Selected");
}

// The previous platform is destroyed here, so nothing may keep a pointer obtained from platform()
// across this call. Passing null is allowed: the operations below test for it.
void KeloAds::SetPlatform(std::unique_ptr<IPlatforms> platform) { currentPlatform = std::move(platform); }

// Debug builds catch a listener that would be left dangling in the facade's lists: the next
// notification would call into freed memory.
IKeloListener::~IKeloListener() {
#ifndef NDEBUG
    const KeloAds* ads = KeloAds::GetInstance();
    // No live facade means nothing can be dangling, so the check passes. A listener added twice
    // and removed once is still in the list and trips the assertion.
    assert((!ads || !ads->IsListening(this)) && "an ads listener was destroyed while still registered");
#endif
}

IKeloCompleteListener::~IKeloCompleteListener() {
#ifndef NDEBUG
    const KeloAds* ads = KeloAds::GetInstance();
    // There is a single completion slot, so a listener that was replaced by a later
    // AddCompleteListener may be destroyed without removing itself.
    assert((!ads || ads->kelo_initialization != this) && "the ads completion listener was destroyed while still set");
#endif
}

bool KeloAds::IsListening(const IKeloListener* listener) const {
    return std::find(kelo_listeners.begin(), kelo_listeners.end(), listener) != kelo_listeners.end();
}

void KeloAds::AddListener(IKeloListener* remote) {
    if (remote) kelo_listeners.push_back(remote);
}

// Erases one entry only: a listener added twice needs two calls before it stops being told.
void KeloAds::RemoveListener(IKeloListener* remote) {
    auto it = std::find(kelo_listeners.begin(), kelo_listeners.end(), remote);
    if (it != kelo_listeners.end()) kelo_listeners.erase(it);
}

bool KeloAds::InternetReachable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void KeloAds::Initialize() {
    Trace("Initialize()");
    if (currentPlatform) currentPlatform->Initialize();
}

bool KeloAds::LoadingComplete() { return currentPlatform && currentPlatform->LoadingComplete(); }

void KeloAds::InitializeServices(bool ccpa) {
    // Read anew on each call, so settings that arrive before a later call are picked up. The test
    // is needed because calling an empty std::function throws.
    std::string providers = RemoteProvidersSettings ? RemoteProvidersSettings() : std::string();
    // The services are being started now, so IsReconnectionAvailable answers false from here on
    // unless a delayed watchdog sets the flag again.
    connectionPending = false;
    if (currentPlatform) currentPlatform->InitializeServices("TarnwayMoto", ccpa, providers);
}

void KeloAds::UpdateConsentInformation() {
    if (currentPlatform) currentPlatform->UpdateConsentInformation();
    Trace("UpdateConsentInformation()");
}

void KeloAds::InitializeWatchdog(bool delayed) {
    Trace(std::string("Initialize Watchdog service: ") + (delayed ? " delayed " : " immediately"));
    StartCoroutine(ConnectionWatchdog(delayed));
}

// Tries at once and then every 5 seconds: offline at 0 and 5 and online by 10, the third try
// succeeds. The initialized flag is shared by all watchdogs of this facade, so after one success a
// further InitializeWatchdog ends without doing anything.
engine::Routine KeloAds::ConnectionWatchdog(bool delayed) {
    while (!initialized) {
        Trace("ConnectionWatchdog: Try to connect!");
        if (InternetReachable()) {
            initialized = true;
            if (delayed) {
                Trace("Internet connection available, will connect as soon as possible");
                // The delayed form does not touch consent itself; it leaves the flag for a caller
                // that polls IsReconnectionAvailable.
                connectionPending = true;
                co_return;
            }
            Trace("Internet connection available, will try to connect now");
            // After this the coroutine still waits once more, then finds initialized set and ends.
            UpdateConsentInformation();
        }
        // Real time: a frozen race must not hold the start-up back.
        co_await engine::WaitForSecondsRealtime(5.f);
    }
}

bool KeloAds::IsReconnectionAvailable() {
    // Both are needed: the watchdog saw a connection earlier, and it must still be there now.
    // Asking does not clear the flag, so the answer can be true repeatedly.
    bool available = connectionPending && InternetReachable();
    Trace(std::string("IsConnectionAvailable? ") + Bool(available));
    return available;
}

// ConnectionRetry() is true only while the count is 0, so the first call here already turns it to
// false.
void KeloAds::ConnectionRetryUp() {
    ++connectionRetryCount;
    Trace("ConnectionRetryUp: " + std::to_string(connectionRetryCount));
}

int KeloAds::GetIntProperty(const std::string& key, int default_value) {
    return currentPlatform ? currentPlatform->GetIntProperty(key, default_value) : default_value;
}

std::string KeloAds::GetStringProperty(const std::string& key, const std::string& default_value) {
    return currentPlatform ? currentPlatform->GetStringProperty(key, default_value) : default_value;
}

void KeloAds::SetBannerPosition(BannerPosition position) {
    if (currentPlatform) currentPlatform->SetBannerPosition(position);
}
void KeloAds::ExitGame() {
    if (currentPlatform) currentPlatform->ExitGame();
}
void KeloAds::EnterGame() {
    if (currentPlatform) currentPlatform->EnterGame();
}
bool KeloAds::IsRewardedAvailable() { return currentPlatform && currentPlatform->IsRewardedAvailable(); }

void KeloAds::ShowBanner() {
    if (currentPlatform) currentPlatform->ShowBanner();
    // Reported under the same placement as OnLoaded's outcome, so a listener cannot tell the two
    // apart and sees true whatever the banner did.
    onAdLoadClosedResult(true);
}

void KeloAds::ShowRewarded() {
    if (currentPlatform) currentPlatform->ShowRewarded();
}

void KeloAds::OnLoaded() {
    Trace("OnLoaded()");
    if (currentPlatform) currentPlatform->OnLoaded();
}

void KeloAds::OnWin() {
    // Offline the platform is not asked at all; the listeners get false before this call returns,
    // so a screen waiting on the win moment can go on.
    if (!InternetReachable()) {
        onAdWinClosedResult(false);
        return;
    }
    if (currentPlatform) currentPlatform->OnWin();
}

void KeloAds::OnLose() {
    if (!InternetReachable()) {
        onAdLoseClosedResult(false);
        return;
    }
    if (currentPlatform) currentPlatform->OnLose();
}

void KeloAds::OnExitGame() {
    if (currentPlatform) currentPlatform->OnExitGame();
}
void KeloAds::ShowRate() {
    if (currentPlatform) currentPlatform->ShowRate();
}
bool KeloAds::RateAvailable() { return currentPlatform && currentPlatform->RateAvailable(); }
void KeloAds::ShowNativeMessage(const std::string& message) {
    if (currentPlatform) currentPlatform->ShowNativeMessage(message);
}
void KeloAds::SetLanguage(const std::string& language) {
    if (currentPlatform) currentPlatform->SetLanguage(language);
}
std::string KeloAds::GetDeviceLanguage() { return currentPlatform ? currentPlatform->GetDeviceLanguage() : ""; }
std::string KeloAds::GetText(const std::string& key) { return currentPlatform ? currentPlatform->GetText(key) : ""; }
void KeloAds::CloseApp() {
    if (currentPlatform) currentPlatform->CloseApp();
}

bool KeloAds::IsPrivacyOptionsRequired() { return currentPlatform && currentPlatform->IsPrivacyOptionsRequired(); }

void KeloAds::ShowPrivacyOptionsForm() {
    Trace("ShowPrivacyOptionsForm()");
    if (currentPlatform) currentPlatform->ShowPrivacyOptionsForm();
}

void KeloAds::ResetConsent() {
    Trace("ResetConsent()");
    if (currentPlatform) currentPlatform->ResetConsent();
    // Comes after the platform's reset because closing may end the program. On a platform whose
    // CloseApp only logs, the game simply continues.
    CloseApp();
}

bool KeloAds::isConsentAccepted() { return currentPlatform && currentPlatform->IsConsentAccepted(); }

void KeloAds::onInitializationComplete() {
    Trace("onInitializationComplete()");
    // The completion listener is optional; with none set, the end of the start-up is only traced.
    if (kelo_initialization) kelo_initialization->OnInitializationComplete();
}

void KeloAds::onAdInitializationComplete() { Trace("onAdInitializationComplete()"); }

void KeloAds::onAdLoadClosedResult(bool data) {
    Trace(std::string("onAdLoadClosedResult() data: ") + Bool(data));
    Notify(Placements::Load, data);
}

void KeloAds::onAdWinClosedResult(bool data) { Notify(Placements::Win, data); }

void KeloAds::onAdLoseClosedResult(bool data) {
    Trace(std::string("onAdLoseClosedResult() data: ") + Bool(data));
    Notify(Placements::Lose, data);
}

void KeloAds::onAdExitClosedResult(bool data) { Notify(Placements::Exit, data); }

void KeloAds::onAdRewardedClosedResult(bool data) {
    Trace(std::string("onAdRewardedClosedResult() data: ") + Bool(data));
    Notify(Placements::AdRewarded, data);
}

void KeloAds::onAdInterstitialClosedResult(bool data) {
    Trace(std::string("onAdInterstitialClosedResult() data: ") + Bool(data));
    Notify(Placements::AdInterstitial, data);
}

// Since the walk uses a copy, a listener removed by an earlier one is still called this time: with
// A and B registered, A removing B does not spare B. A removed listener must therefore stay alive
// until the walk has ended.
void KeloAds::Notify(Placements placement, bool data) {
    // The listeners of the moment the walk starts; changes during it count from the next one. A copy
    // per walk, since a listener may itself cause another notification while it is called.
    std::vector<IKeloListener*> walk = kelo_listeners;
    // Recorded before the listeners run, so if one of them causes another notification the outer
    // report comes first in the run log.
    Marlo::KeloAds::AdsRunLog::ClosedReported(placement, data);
    for (IKeloListener* listener : walk) listener->OnAdClose(placement, data);
}

void KeloAds::CallbackListener(const std::string& method, const std::string& args) {
    using BoolOp = void (KeloAds::*)(bool);
    using VoidOp = void (KeloAds::*)();
    // Exactly one of the two pointers is set in each entry; the dispatch below relies on it,
    // calling withoutArg whenever withBool is null.
    struct Entry {
        std::string_view name;
        BoolOp withBool;
        VoidOp withoutArg;
    };
    static const Entry table[] = {
        {"onAdLoadClosedResult", &KeloAds::onAdLoadClosedResult, nullptr},
        {"onAdWinClosedResult", &KeloAds::onAdWinClosedResult, nullptr},
        {"onAdLoseClosedResult", &KeloAds::onAdLoseClosedResult, nullptr},
        {"onAdExitClosedResult", &KeloAds::onAdExitClosedResult, nullptr},
        {"onAdRewardedClosedResult", &KeloAds::onAdRewardedClosedResult, nullptr},
        {"onAdInterstitialClosedResult", &KeloAds::onAdInterstitialClosedResult, nullptr},
        {"onInitializationComplete", nullptr, &KeloAds::onInitializationComplete},
        {"onAdInitializationComplete", nullptr, &KeloAds::onAdInitializationComplete},
    };
    for (const Entry& e : table) {
        if (e.name != method) continue;
        // Only the exact text "true" counts: "True" or an empty text gives false. Operations
        // without an argument ignore the text.
        if (e.withBool)
            (this->*e.withBool)(args == "true");
        else
            (this->*e.withoutArg)();
        return;
    }
}
