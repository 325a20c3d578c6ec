/*
 * Keeps the player's consent answer in the preference store and reports it through one stored
 * callback. A launch calls RequestBegin, which answers at once for an accepted GDPR consent and
 * otherwise goes through ServiceRequest; the panel buttons store their own answer and call the
 * same callback. The status has no copy in memory, so each query reads the store. Awake and
 * OnDestroy keep the shared instance pointing at the first manager, and privacy addresses fall
 * back to the page shipped with the game.
 */
#include "startup/PrivacyManager.h"

#include "ads/KeloAds.h"
#include "engine/core/Engine.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "engine/io/PlayerPrefs.h"
#include "platform/DesktopAppPlatform.h"
#include "platform/PrivacyPolicyPage.h"
#include "services/FirebaseManager.h"
#include "services/FirebaseRemoteConfigManager.h"
#include "startup/Logger.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

constexpr const char* ClassName = "PrivacyManager";

void Log(const std::string& message) { Logger::Write(ClassName, message, logType::debug); }

} // namespace

PrivacyManager* PrivacyManager::Instance() {
    // Without a running engine no search is made, so an early or late call returns just what is
    // cached.
    if (!_instance && engine::Engine::CurrentOrNull()) _instance = engine::FindObjectOfType<PrivacyManager>();
    return _instance.get();
}

const std::string& PrivacyManager::PrivacyPolicySetting() {
    // The address is worked out on the first call and kept for the run; later changes to the file
    // are not seen.
    static const std::string url = [] {
        const auto file = engine::DataPaths::GameFile("consent.json");
        auto text = engine::AtomicFile::Read(file);
        // With exceptions turned off, malformed JSON gives a discarded value instead of throwing.
        // That value, like the null one for an unreadable file, is no object, so both end at the
        // shipped page.
        auto root = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (root.is_object())
            if (auto it = root.find("privacy_policy_url");
                it != root.end() && it->is_string() && !it->get<std::string>().empty())
                return it->get<std::string>();
        return platform::PrivacyPolicyPageUrl();
    }();
    return url;
}

void PrivacyManager::Awake() {
    Log("Awake()");
    // Instance() may have cached this very object before its Awake ran, so only a different live
    // manager makes this one a duplicate.
    if (PrivacyManager* live = _instance.get(); live && live != this) {
        engine::Destroy(&gameObject()); // the first manager of the run stays the one
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void PrivacyManager::OnDestroy() {
    // A duplicate being destroyed must leave the first manager's registration in place.
    if (_instance.get() == this) _instance.reset();
}

void PrivacyManager::RequestBegin(Callback onAnswer) {
    Log("RequestBegin()");
    // Stored before the status is checked, because both ways out of this method answer through the
    // member.
    callback = std::move(onAnswer);
    const PrivacyConsentStatus status = GetPrivacyConsentStatus();
    if (status == PrivacyConsentStatus::GDPR_accepted) {
        Log("PrivacyManager User already accept consent");
        // The call goes through a copy, so an answer that replaces `callback`, say by starting
        // another request, doesn't destroy the function while it runs.
        if (Callback cb = callback) cb(true);
        return;
    }
    Log(std::string("PrivacyManager Actual status is: ") + PrivacyConsentStatusName(status));
    Log("PrivacyManager Begin Web Request...");
    ServiceRequest();
}

void PrivacyManager::ServiceRequest() {
    Log("ServiceRequest()");
    // No request leaves the device: every status but an accepted GDPR consent becomes Unnecessary.
    ChangePrivacyConsentStatus(PrivacyConsentStatus::Unnecessary);
    if (Callback cb = callback) cb(true);
}

void PrivacyManager::ChangePrivacyConsentStatus(PrivacyConsentStatus status) {
    Log(std::string("change Privacy Consent Status: ") + PrivacyConsentStatusName(status));
    const int value = static_cast<int>(status);
    engine::PlayerPrefs::SetInt(consentPlayerPref, value >= 1 && value <= 4 ? value : 0);
    engine::PlayerPrefs::Save();
}

PrivacyConsentStatus PrivacyManager::GetPrivacyConsentStatus() const {
    const int value = engine::PlayerPrefs::GetInt(consentPlayerPref, 0);
    return value >= 0 && value <= 4 ? static_cast<PrivacyConsentStatus>(value) : PrivacyConsentStatus::Unknown;
}

// Unknown and Unnecessary make all four of these queries false.
bool PrivacyManager::IsConsentAccepted() const { return IsGDPRAccepted() || IsCCPAAccepted(); }
bool PrivacyManager::IsGDPRAccepted() const { return GetPrivacyConsentStatus() == PrivacyConsentStatus::GDPR_accepted; }
bool PrivacyManager::IsCCPAAccepted() const { return GetPrivacyConsentStatus() == PrivacyConsentStatus::CCPA_accepted; }
bool PrivacyManager::IsConsentCanceled() const {
    return GetPrivacyConsentStatus() == PrivacyConsentStatus::CCPA_not_accepted;
}

void PrivacyManager::RevokeConsent() {
    Log("RevokeConsent()");
    // The status is reset and saved first, since the ad network's reset ends the app.
    ChangePrivacyConsentStatus(PrivacyConsentStatus::Unknown);
    if (KeloAds* ads = KeloAds::GetInstance()) ads->ResetConsent();
}

std::string PrivacyManager::PrivacyPolicyUrl() const {
    // A remote configuration that blanks the address still leaves the page shipped with the game.
    return platform::PrivacyPolicyPageOr(FirebaseManager::Instance()->GetValueString("url_privacy_policy"));
}

bool PrivacyManager::OnPrivacyButtonClick() {
    return platform::DesktopAppPlatform::Shared()->OpenUrl(PrivacyPolicyUrl());
}

void PrivacyManager::OnAcceptGDPRButtonClick() {
    // Stored before the callback runs, so a listener that asks for the status sees the new answer.
    ChangePrivacyConsentStatus(PrivacyConsentStatus::GDPR_accepted);
    if (Callback cb = callback) cb(true);
}

void PrivacyManager::OnAcceptCCPAButtonClick() {
    ChangePrivacyConsentStatus(PrivacyConsentStatus::CCPA_accepted);
    HideConsentRequest(CCPA.get());
    if (Callback cb = callback) cb(true);
}

void PrivacyManager::OnCancelCCPAButtonClick() {
    ChangePrivacyConsentStatus(PrivacyConsentStatus::CCPA_not_accepted);
    HideConsentRequest(CCPA.get());
    if (Callback cb = callback) cb(false);
}

// The panel comes as a Ref held by value because the routine outlives its caller; it is tested
// after the wait, when the panel may be gone.
engine::Routine PrivacyManager::ShowConsentPopup(engine::Ref<engine::GameObject> panel) {
    Log("ShowConsentPopup()");
    co_await engine::WaitForSecondsRealtime(0.1f);
    if (panel) panel->SetActive(true);
}

void PrivacyManager::HideConsentRequest(engine::GameObject* panel) {
    if (panel) panel->SetActive(false);
}
