/*
 * Forwards the facade's ad operations to the ads manager and turns the manager's result events
 * back into named callbacks carrying "true" or "false". Initialize subscribes to those events
 * before it starts the manager, so the manager's results reach the facade only once it has run.
 * With no manager, the moments a screen may wait on are answered "false" inside the call, and
 * queries fall back to false or to the given default.
 */
#include "ads/AndroidPlatform.h"

#include "ads/KeloAdsManager.h"
#include "platform/DesktopAppPlatform.h"
#include "startup/Logger.h"

using Marlo::KeloAds::KeloAdsManager;
using Marlo::KeloAds::ResultEvent;

namespace {

constexpr const char* kClass = "AndroidPlatform";

void Trace(std::string_view message) { Logger::Write(kClass, message); }

// The manager's result events the facade listens to, and the facade operation each one runs.
constexpr const char* kForwards[] = {"onAdExitClosedResult", "onAdLoadClosedResult", "onAdLoseClosedResult",
                                     "onAdRewardedClosedResult", "onAdWinClosedResult"};

// The index must pick the event that kForwards names at the same position: 2 gives the lose event,
// reported as "onAdLoseClosedResult". The default branch takes 4 and anything above, so a name
// appended to kForwards needs its own case here or it would be attached to the win event.
ResultEvent& EventOf(KeloAdsManager& m, int index) {
    switch (index) {
    case 0: return m.OnAdExitClosedResult();
    case 1: return m.OnAdLoadClosedResult();
    case 2: return m.OnAdLoseClosedResult();
    case 3: return m.OnAdRewardedClosedResult();
    default: return m.OnAdWinClosedResult();
    }
}

// The first line of the construction comes before the base's own lines.
BasePlatforms::CallbackFn Announce(BasePlatforms::CallbackFn cb) {
    Trace("Constructor");
    return cb;
}

} // namespace

AndroidPlatform::AndroidPlatform(CallbackFn cb) : BasePlatforms(Announce(std::move(cb))) { Trace("Constructor End"); }

// Emptying the cell also stops a start-up callback that has already locked it; the weak pointer
// alone expires only when self_ itself is destroyed, after this body.
AndroidPlatform::~AndroidPlatform() {
    *self_ = nullptr;
    Unsubscribe();
}

// The ids mean something only to the manager that issued them, so the list and the reference are
// dropped together. If the reference no longer yields a manager, only the list is cleared. A
// second call does nothing.
void AndroidPlatform::Unsubscribe() {
    if (KeloAdsManager* m = subscribedTo_.get())
        for (auto [index, id] : subscriptions_) EventOf(*m, index).Unsubscribe(id);
    subscriptions_.clear();
    subscribedTo_.reset();
}

// Looks the manager up on each call instead of keeping it, so one that appears or goes later is
// noticed. Null is logged with the operation's name, and the caller must then supply its own
// answer.
KeloAdsManager* AndroidPlatform::Manager(const char* operation) const {
    KeloAdsManager* m = KeloAdsManager::GetInstance();
    if (!m) Trace(std::string("No KeloAdsManager for ") + operation + "; answered without ads");
    return m;
}

void AndroidPlatform::Initialize() {
    KeloAdsManager* m = Manager("Initialize");
    std::weak_ptr<AndroidPlatform*> self = self_;
    // The flag is set before the callback, so a listener that asks LoadingComplete() while being
    // told already gets true.
    auto finish = [self] {
        std::shared_ptr<AndroidPlatform*> live = self.lock();
        if (!live || !*live) return;
        (*live)->isLoadingComplete = true;
        (*live)->Callback("onInitializationComplete", "");
    };
    if (!m) {
        // Without a manager the completion is reported inside this call, before Initialize
        // returns.
        finish();
        Trace("Initialize()");
        return;
    }
    // A repeated Initialize with the same manager keeps its subscriptions; subscribing again would
    // report one closed ad twice. A different manager first loses the old subscriptions.
    if (subscribedTo_.get() != m) {
        Unsubscribe();
        for (int i = 0; i < static_cast<int>(std::size(kForwards)); ++i) {
            const char* operation = kForwards[i];
            // The handler holds a plain this, which is why the destructor has to unsubscribe.
            // Keeping the operation pointer is fine because it refers to a string literal.
            int id = EventOf(*m, i).Subscribe(
                [this, operation](bool data) { Callback(operation, data ? "true" : "false"); });
            subscriptions_.emplace_back(i, id);
        }
        subscribedTo_ = m;
    }
    m->Initialize(false, finish);
    Trace("Initialize()");
}

bool AndroidPlatform::IsConsentAccepted() {
    Trace("IsConsentAccepted()");
    KeloAdsManager* m = Manager("IsConsentAccepted");
    return m && m->isConsentAccepted();
}

void AndroidPlatform::InitializeServices(const std::string&, bool, const std::string&) {
    Trace("InitializeServices()");
}

void AndroidPlatform::UpdateConsentInformation() {
    if (KeloAdsManager* m = Manager("UpdateConsentInformation")) m->updateConsentInformation();
    Trace("UpdateConsentInformation()");
}

int AndroidPlatform::GetIntProperty(const std::string& key, int default_value) {
    Trace("GetIntProperty");
    KeloAdsManager* m = Manager("GetIntProperty");
    // A missing manager reads the same as a setting that was never stored: the caller gets its own
    // default.
    return m ? m->GetIntProperty(key, default_value) : default_value;
}

std::string AndroidPlatform::GetStringProperty(const std::string& key, const std::string& default_value) {
    Trace("GetStringProperty");
    KeloAdsManager* m = Manager("GetStringProperty");
    return m ? m->GetStringProperty(key, default_value) : default_value;
}

void AndroidPlatform::EnterGame() {
    Trace("EnterGame");
    if (KeloAdsManager* m = Manager("EnterGame")) m->EnterInGame();
}

void AndroidPlatform::ExitGame() {
    Trace("ExitGame");
    if (KeloAdsManager* m = Manager("ExitGame")) m->ExitInGame();
}

bool AndroidPlatform::IsRewardedAvailable() {
    Trace("IsRewardedAvailable()");
    KeloAdsManager* m = Manager("IsRewardedAvailable");
    return m && m->IsRewardedAdAvailableToShow();
}

void AndroidPlatform::ShowBanner() {
    Trace("ShowBanner");
    if (KeloAdsManager* m = Manager("ShowBanner")) m->ShowBanner();
}

// With a manager the outcome arrives later or during the call through the subscription at index 3;
// the direct report is only for the case where no event could come.
void AndroidPlatform::ShowRewarded() {
    if (KeloAdsManager* m = Manager("ShowRewarded"))
        m->ShowRewardedAd("");
    else
        Callback("onAdRewardedClosedResult", "false");
}

void AndroidPlatform::OnLoaded() {
    Trace("OnLoaded");
    if (KeloAdsManager* m = Manager("OnLoaded"))
        m->OnLoaded();
    else
        Callback("onAdLoadClosedResult", "false");
}

void AndroidPlatform::OnLose() {
    Trace("OnLose");
    // The facade's lose moment is the manager's OnDie; its outcome comes back through the lose
    // event.
    if (KeloAdsManager* m = Manager("OnLose"))
        m->OnDie(1, 1);
    else
        Callback("onAdLoseClosedResult", "false");
}

void AndroidPlatform::OnWin() {
    Trace("OnWin");
    if (KeloAdsManager* m = Manager("OnWin"))
        m->OnWin(1, 1);
    else
        Callback("onAdWinClosedResult", "false");
}

// Leaving the app waits for the Exit report (the main menu quits on it), so the moment is forwarded
// rather than dropped, and reported at once when there is no manager.
void AndroidPlatform::OnExitGame() {
    Trace("OnExitGame");
    if (KeloAdsManager* m = Manager("OnExitGame"))
        m->OnApplicationExit();
    else
        Callback("onAdExitClosedResult", "false");
}

bool AndroidPlatform::RateAvailable() {
    Trace("RateAvailable()");
    KeloAdsManager* m = Manager("RateAvailable");
    // Only the value 1 means yes; 0 or 2 both give false, as does a missing manager.
    return m && m->IsRateAvailable() == 1;
}

void AndroidPlatform::CloseApp() {
    Trace("CloseApp()");
    // Goes to the desktop platform and not to the manager, so quitting works even when no manager
    // exists.
    platform::DesktopAppPlatform::Shared()->Quit();
}

bool AndroidPlatform::IsPrivacyOptionsRequired() {
    KeloAdsManager* m = Manager("IsPrivacyOptionsRequired");
    return m && m->IsPrivacyOptionsRequired();
}

void AndroidPlatform::ShowPrivacyOptionsForm() {
    Trace("ShowPrivacyOptionsForm");
    if (KeloAdsManager* m = Manager("ShowPrivacyOptionsForm")) m->ShowPrivacyOptionsForm();
}

void AndroidPlatform::ResetConsent() {
    Trace("ResetConsent");
    if (KeloAdsManager* m = Manager("ResetConsent")) m->resetConsent();
}
