/*
 * Gives each consent status its enumerator's spelling as a static string; a value outside the enum
 * reads "Unknown".
 */
#include "platform/IConsentPlatform.h"

namespace platform {

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

} // namespace platform
