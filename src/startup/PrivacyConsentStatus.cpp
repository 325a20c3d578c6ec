/*
 * Gives each consent status its fixed spelling, as used in log lines.
 */
#include "startup/PrivacyConsentStatus.h"

const char* PrivacyConsentStatusName(PrivacyConsentStatus status) {
    switch (status) {
    case PrivacyConsentStatus::Unknown: return "Unknown";
    case PrivacyConsentStatus::GDPR_accepted: return "GDPR_accepted";
    case PrivacyConsentStatus::CCPA_accepted: return "CCPA_accepted";
    case PrivacyConsentStatus::CCPA_not_accepted: return "CCPA_not_accepted";
    case PrivacyConsentStatus::Unnecessary: return "Unnecessary";
    }
    // Reached only by a number cast to the enumeration without a matching enumerator, such as 7.
    return "Unknown";
}
