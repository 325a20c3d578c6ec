#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "startup/PrivacyConsentStatus.h"

#include <functional>
#include <string>

// The app's layer of privacy consent: keeps the consent status in the preference store, answers the
// launch's consent request and carries the handlers of the consent panels, the privacy-policy button
// and the options screen's revoke button. Lives on an object of the first scene and survives scene
// loads; a second manager created later removes itself. Main thread only.
class PrivacyManager : public engine::Component {
public:
    using Callback = std::function<void(bool)>;

    // The pending consent request's callback; kept after an answer, so a later answer calls it again.
    Callback callback;
    // The consent panels (scene values; either may be absent).
    engine::Ref<engine::GameObject> GDPR;
    engine::Ref<engine::GameObject> CCPA;
    // Preference key of the status.
    std::string consentPlayerPref = "Consent_value";

    // The cached manager, or the first one found in the scenes; null when there is none.
    static PrivacyManager* Instance();
    // The privacy-policy address the consent panels open: "privacy_policy_url" of data/consent.json,
    // else the page shipped with the game.
    static const std::string& PrivacyPolicySetting();

    // The launch's consent request: `onAnswer(true)` when the game may go on with consent handling.
    void RequestBegin(Callback onAnswer);
    void ServiceRequest();
    // Stores the status (values outside 1..4 as 0) and saves the preference store at once.
    void ChangePrivacyConsentStatus(PrivacyConsentStatus status);
    // The stored status; absent or unknown values read as Unknown.
    PrivacyConsentStatus GetPrivacyConsentStatus() const;

    bool IsConsentAccepted() const; // GDPR_accepted or CCPA_accepted
    bool IsGDPRAccepted() const;    // GDPR_accepted
    bool IsCCPAAccepted() const;    // CCPA_accepted
    bool IsConsentCanceled() const; // CCPA_not_accepted

    // Back to Unknown and the ad network's consent reset, which quits the app.
    void RevokeConsent();
    // Opens the remote configuration's "url_privacy_policy" in the browser; false when none started.
    bool OnPrivacyButtonClick();
    std::string PrivacyPolicyUrl() const;
    void OnAcceptGDPRButtonClick();
    void OnAcceptCCPAButtonClick();
    void OnCancelCCPAButtonClick();

    // Timed routine: shows `panel` 0.1 s of real time later, when it still exists.
    engine::Routine ShowConsentPopup(engine::Ref<engine::GameObject> panel);
    void HideConsentRequest(engine::GameObject* panel);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<PrivacyManager> _instance;
};
