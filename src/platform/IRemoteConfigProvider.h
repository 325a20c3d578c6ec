#pragma once
#include "platform/ConfigValue.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Whether remote configuration can run on this device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavilableMissing, // sic: spelt as the service reports it
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
// How an asynchronous operation ended.
enum class TaskOutcome { Completed, Faulted, Canceled };

const char* DependencyStatusName(DependencyStatus status);
const char* LastFetchStatusName(LastFetchStatus status);
const char* FetchFailureReasonName(FetchFailureReason reason);
const char* TaskOutcomeName(TaskOutcome outcome);

// What is known about the last fetch.
struct ConfigInfo {
    using Clock = std::chrono::system_clock;
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;              // Pending also before any fetch
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid; // set with Failure
    Clock::time_point throttledEndTime{}; // when a throttled fetch may be tried again
    Clock::time_point fetchTime{};        // the last successful fetch; epoch when none
};

// A default as the app hands it over; kept as text like every remote value.
using ConfigDefault = std::variant<bool, std::int64_t, double, std::string>;

// The remote-configuration service as the game uses it (the operations of the remote-config SDK and
// its dependency check). Callbacks are delivered on the main thread at a frame boundary, never inside
// the call that asks for them.
class IRemoteConfigProvider {
public:
    virtual ~IRemoteConfigProvider() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Replaces the defaults; reads see them at once.
    virtual void SetDefaults(const std::map<std::string, ConfigDefault>& defaults, std::function<void()> done) = 0;
    // Fetches the server's values unless the last successful fetch is younger than `cacheExpiration`,
    // in which case the cached ones serve. Fetched values take effect only through Activate.
    virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void(TaskOutcome)> done) = 0;
    // Makes the fetched values the active ones; `activated` is false when there was nothing new.
    virtual void Activate(std::function<void(bool activated)> done) = 0;
    // The active value of `key`, else its default, else an empty static value.
    virtual ConfigValue GetValue(std::string_view key) const = 0;
    virtual ConfigInfo Info() const = 0;
};

} // namespace platform
