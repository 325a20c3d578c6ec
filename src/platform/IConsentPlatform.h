#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where the consent platform stands for this device, named as the consent SDK names it.
enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };

// Debug override of the device's region: Disabled uses the real (configured) one.
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

// Why an update or a form failed; the callbacks below get none on success.
struct ConsentError {
    int code = 0;
    std::string message;
};

const char* ConsentStatusName(ConsentStatus status);

// The ad network's consent platform as the ads manager uses it. Callbacks are delivered on the main
// thread at a frame boundary, never inside the call that asks for them.
class IConsentPlatform {
public:
    using Done = std::function<void(const std::optional<ConsentError>& error)>;

    virtual ~IConsentPlatform() = default;

    // Refreshes the consent requirement for this launch (region, stored answer).
    virtual void Update(const ConsentRequestParameters& request, Done done) = 0;
    virtual ConsentStatus Status() const = 0;
    // Whether ads may be requested now: consent not required, or the player has answered.
    virtual bool CanRequestAds() const = 0;
    // Shows the consent form when the last update found it required (none otherwise) and reports
    // when the player has answered it, or at once when no form was needed.
    virtual void LoadAndShowConsentFormIfRequired(Done dismissed) = 0;
    // Forgets the player's answer: the next update asks again where required.
    virtual void Reset() = 0;
    // Whether the app must offer a way back to the form (a privacy-options entry): the last update
    // found the form applies to this device, so the player has answered it or will.
    virtual bool PrivacyOptionsRequired() const = 0;
    // Shows the form again, whatever the earlier answer, and reports when the player has answered it;
    // the new answer replaces the old one. An error when no form applies to this device.
    virtual void ShowPrivacyOptionsForm(Done dismissed) = 0;
};

} // namespace platform
