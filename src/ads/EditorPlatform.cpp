/*
 * Stands in for an ad network by answering ad moments on the spot through the base's callback. The
 * report runs inside the call, so listeners have been told before the operation returns.
 * Operations with no outcome to report only leave a log line or a warning.
 */
#include "ads/EditorPlatform.h"

#include "engine/core/Log.h"
#include "startup/Logger.h"

namespace {
constexpr const char* kClass = "EditorPlatform";

// Warns and returns without running the callback, so nobody is told of an outcome for these steps.
void NotImplemented(const char* operation) {
    // No ad network or consent form on the desktop; the caller goes on as if the step was skipped.
    engine::Log::Warning(std::string("Kelo-Ads EditorPlatform: ") + operation + " is not implemented");
}
} // namespace

// The settings are built on the first call and live as long as the process. ResetTest assigns over
// the same object, so a reference obtained earlier stays valid and sees the defaults again.
EditorPlatform::TestSettings& EditorPlatform::Test() {
    static TestSettings settings;
    return settings;
}

EditorPlatform::EditorPlatform(CallbackFn cb) : BasePlatforms(std::move(cb)) {}

void EditorPlatform::InitializeServices(const std::string&, bool, const std::string&) {
    NotImplemented("InitializeServices");
}
void EditorPlatform::UpdateConsentInformation() { NotImplemented("UpdateConsentInformation"); }
void EditorPlatform::ShowBanner() { NotImplemented("ShowBanner"); }

void EditorPlatform::SetBannerPosition(BannerPosition position) {
    Logger::Write(kClass, "SetBannerPosition: " + std::to_string(static_cast<int>(position)));
}

void EditorPlatform::ShowRewarded() {
    Logger::Write(kClass, "ShowRewarded()");
    // No network: the video "plays" at once, and only when the test setting offers one.
    bool earned = Test().rewardedAvailable && Test().rewardEarned;
    // Both settings must be true. By default no video is available, so the answer is "false"
    // although rewardEarned starts true; setting rewardedAvailable alone turns it into "true".
    Callback("onAdRewardedClosedResult", earned ? "true" : "false");
}

void EditorPlatform::OnLoaded() { Callback("onAdLoadClosedResult", "true"); }
void EditorPlatform::OnLose() { Callback("onAdLoseClosedResult", "true"); }

void EditorPlatform::OnWin() {
    Logger::Write(kClass, "OnWin()");
    Callback("onAdWinClosedResult", "true");
}

void EditorPlatform::OnExitGame() { Callback("onAdExitClosedResult", "true"); }
void EditorPlatform::OnRate() { Logger::Write(kClass, "OnRate()"); }
void EditorPlatform::ShowRate() { Logger::Write(kClass, "ShowRate()"); }
void EditorPlatform::ShowNativeMessage(const std::string& message) {
    Logger::Write(kClass, "ShowNativeMessage: " + message);
}
void EditorPlatform::SetLanguage(const std::string& language) { Logger::Write(kClass, "SetLanguage: " + language); }
// Only logs: the program keeps running, so code after a CloseApp call is still reached.
void EditorPlatform::CloseApp() { Logger::Write(kClass, "CloseApp()"); }
void EditorPlatform::ResetConsent() { Logger::Write(kClass, "ResetConsent()"); }
void EditorPlatform::ShowPrivacyOptionsForm() { Logger::Write(kClass, "ShowPrivacyOptionsForm()"); }
void EditorPlatform::ShowInterstitial() { Callback("onAdInterstitialClosedResult", "true"); }
void EditorPlatform::OnShare() { Logger::Write(kClass, "OnShare()"); }
