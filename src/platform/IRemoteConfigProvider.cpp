/*
 * Turns the remote-config enums into their enumerators' spellings. The results are string
 * literals, so callers may keep the pointers and must not free them.
 */
#include "platform/IRemoteConfigProvider.h"

namespace platform {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    // Spelled as the enumerator is, so text matched against this name needs the same spelling.
    case DependencyStatus::UnavilableMissing: return "UnavilableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enum, which thus never reads as Available.
    return "UnavailableOther";
}

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
    }
    // Same as the initial status in ConfigInfo.
    return "Pending";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
    case FetchFailureReason::Invalid: return "Invalid";
    case FetchFailureReason::Throttled: return "Throttled";
    case FetchFailureReason::Error: return "Error";
    }
    return "Invalid";
}

const char* TaskOutcomeName(TaskOutcome outcome) {
    switch (outcome) {
    case TaskOutcome::Completed: return "Completed";
    case TaskOutcome::Faulted: return "Faulted";
    case TaskOutcome::Canceled: return "Canceled";
    }
    // A value outside the enum reads as a failure rather than as Completed.
    return "Faulted";
}

} // namespace platform
