#pragma once

// The app's own record of the player's privacy consent, stored as an integer under "Consent_value".
enum class PrivacyConsentStatus : int {
    Unknown = 0,
    GDPR_accepted = 1,
    CCPA_accepted = 2,
    CCPA_not_accepted = 3,
    Unnecessary = 4,
};

// The enumeration's own name ("GDPR_accepted"); "Unknown" for values outside it.
const char* PrivacyConsentStatusName(PrivacyConsentStatus status);
