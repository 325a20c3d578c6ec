/*
 * Serves configuration values as text, taking the last activated server answer first and the
 * defaults after it. The constructor reads the settings, then the state file they name. Fetch
 * queues its caller in waiting_ and ends through Finish: at once for a throttle, a young cache, an
 * empty URL or no web system, otherwise after OnResponse or CancelFetch. A successful answer lands
 * in fetched_ and is marked pending; readers see it only once Activate has copied it into active_.
 * Callbacks go through Post, which drops them when the object is gone.
 */
#include "platform/LocalRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "engine/io/StateFile.h"
#include "engine/net/WebRequestSystem.h"
#include "platform/MainThreadDispatcher.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Clock = LocalRemoteConfig::Clock;

namespace {

std::string& UrlOverrideSlot() {
    static std::string url;
    return url;
}

std::int64_t ToMillis(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// Times in the state file are read back between 1970 and what the clock holds (about 292 years on,
// in nanoseconds), so neither the conversion nor the age of a fetch (now - then) can overflow, however
// damaged or hand-edited the file is.
Clock::time_point FromMillis(std::int64_t ms) {
    // With a nanosecond clock the maximum is 9223372036854 ms after truncation, so the limit is
    // 9223372036853.
    constexpr std::int64_t limit =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration::max()).count() - 1;
    ms = std::clamp<std::int64_t>(ms, 0, limit);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(ms)));
}

// A server value as the text every read starts from; nothing for null.
std::optional<std::string> ValueText(const Json& v) {
    // Strings go first because dump() would keep their quotes and escapes: the JSON text "on" must
    // come out as on.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return std::string(v.get<bool>() ? "true" : "false");
    if (v.is_null()) return std::nullopt;
    return v.dump(); // numbers in decimal, objects and arrays as compact JSON
}

std::string DefaultText(const ConfigDefault& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buf[64];
            // to_chars writes the shortest text that reads back as the same double and ignores the
            // locale: 0.1 gives 0.1, where to_string gives 0.100000.
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
            return ec == std::errc() ? std::string(buf, end) : std::to_string(d);
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

Json MapJson(const std::map<std::string, std::string>& values) {
    Json out = Json::object();
    for (const auto& [k, v] : values) out[k] = v;
    return out;
}

std::map<std::string, std::string> JsonMap(const Json& root, const char* key) {
    std::map<std::string, std::string> out;
    auto it = root.find(key);
    if (it == root.end() || !it->is_object()) return out;
    for (auto e = it->begin(); e != it->end(); ++e)
        if (e->is_string()) out[e.key()] = e->get<std::string>();
    return out;
}

// An absent key and a value of the wrong kind both give the fallback, so a caller cannot tell them
// apart; Checked exists for that.
template <class T> T Read(const Json& root, const char* key, T fallback) {
    auto it = root.find(key);
    if (it == root.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>)
        return it->is_string() ? it->template get<std::string>() : fallback;
    else if constexpr (std::is_same_v<T, bool>)
        return it->is_boolean() ? it->template get<bool>() : fallback;
    else if constexpr (std::is_floating_point_v<T>)
        return it->is_number() ? it->template get<T>() : fallback;
    else {
        // Whole numbers only, and only those the type holds: a float or an out-of-range number in a
        // damaged file would otherwise convert with undefined results.
        if (it->is_number_unsigned()) {
            // The parser stores non-negative integers as unsigned, and is_number_integer() is true
            // for them too, so this branch must come first. For int64, 9223372036854775808 is one
            // past the maximum and gives the fallback.
            const auto v = it->template get<std::uint64_t>();
            return v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(v) : fallback;
        }
        if (it->is_number_integer()) {
            const auto v = it->template get<std::int64_t>();
            return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max() ? static_cast<T>(v)
                                                                                            : fallback;
        }
        return fallback;
    }
}

// Gives a value that differs from the fallbacks used here: false gives true, 0 gives 1, "Pending"
// gives "Pending?". Checked needs nothing but the difference.
template <class T> T Other(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        return !v;
    else if constexpr (std::is_same_v<T, std::string>)
        return v + "?";
    else
        return v + 1;
}

// Read, for the state file: a member of the wrong kind is named (the file is then kept aside).
template <class T> T Checked(engine::StateFile& state, const Json& root, const char* key, T fallback) {
    // With fallback 0, a stored 0 reads as 0 both times and passes; a stored "abc" reads as 0 and
    // then as 1, so it is reported.
    T value = Read<T>(root, key, fallback);
    // Reading with another fallback tells a stored value equal to the fallback from a refused one.
    if (root.contains(key) && value == fallback && Read<T>(root, key, Other(fallback)) != value)
        state.Problem(std::string("\"") + key + "\" is of the wrong kind; left out");
    return value;
}

// Reports each bad entry on its own, then lets JsonMap keep the good ones, so one wrong value does
// not cost the rest of the map.
std::map<std::string, std::string> CheckedMap(engine::StateFile& state, const Json& root, const char* key) {
    auto it = root.find(key);
    if (it != root.end() && !it->is_object()) state.Problem(std::string("\"") + key + "\" is not an object; left out");
    if (it != root.end() && it->is_object())
        for (auto e = it->begin(); e != it->end(); ++e)
            if (!e->is_string())
                state.Problem(std::string("\"") + key + "\" value \"" + e.key() + "\" is not a text; left out");
    return JsonMap(root, key);
}

// A time in seconds from the settings file, kept where the clock arithmetic stays sound.
double Seconds(double value, double lo, double hi) { return std::isfinite(value) ? std::clamp(value, lo, hi) : lo; }

// Compares with the same names SaveState writes, so the two cannot drift apart. An unknown name
// counts as Pending, which LoadState turns into Success when a fetch is stored.
LastFetchStatus StatusFromName(const std::string& name) {
    for (auto s : {LastFetchStatus::Success, LastFetchStatus::Failure, LastFetchStatus::Pending})
        if (name == LastFetchStatusName(s)) return s;
    return LastFetchStatus::Pending;
}

FetchFailureReason ReasonFromName(const std::string& name) {
    for (auto r : {FetchFailureReason::Invalid, FetchFailureReason::Throttled, FetchFailureReason::Error})
        if (name == FetchFailureReasonName(r)) return r;
    return FetchFailureReason::Invalid;
}

} // namespace

// LoadSettings must run first, because it sets stateFile_ for LoadState.
LocalRemoteConfig::LocalRemoteConfig(const fs::path& settingsFile) {
    LoadSettings(settingsFile);
    if (!UrlOverride().empty()) settings_.fetchUrl = UrlOverride();
    LoadState();
}

LocalRemoteConfig::~LocalRemoteConfig() {
    if (requestId_ != 0)
        if (auto* web = engine::WebRequestSystem::Current()) web->requests().Cancel(requestId_);
}

fs::path LocalRemoteConfig::DefaultSettingsPath() { return engine::DataPaths::GameFile("remote_config.json"); }

void LocalRemoteConfig::SetUrlOverride(std::string url) { UrlOverrideSlot() = std::move(url); }
const std::string& LocalRemoteConfig::UrlOverride() { return UrlOverrideSlot(); }

void LocalRemoteConfig::LoadSettings(const fs::path& file) {
    std::optional<std::string> text = engine::AtomicFile::Read(file);
    // With exceptions off, text that does not parse gives a discarded value, and a missing file
    // gives null; neither is an object, so both take the error branch.
    Json root = text ? Json::parse(*text, nullptr, false) : Json();
    if (!root.is_object()) {
        engine::Log::Error("RemoteConfig: settings " + file.string() +
                           " are missing or not a JSON object; using built-in settings");
    } else {
        settings_.fetchUrl = Read<std::string>(root, "fetch_url", settings_.fetchUrl);
        settings_.timeoutSeconds = Read<double>(root, "timeout_seconds", settings_.timeoutSeconds);
        settings_.connectTimeoutSeconds =
            Read<double>(root, "connect_timeout_seconds", settings_.connectTimeoutSeconds);
        settings_.throttleSeconds = Read<double>(root, "throttle_seconds", settings_.throttleSeconds);
        // No limit of 0 (it means none to the web requests) and nothing that overflows the clock.
        settings_.timeoutSeconds = Seconds(settings_.timeoutSeconds, 0.1, 600);
        settings_.connectTimeoutSeconds = Seconds(settings_.connectTimeoutSeconds, 0.1, 600);
        // Zero is allowed here: the throttle then ends the moment it is set. The upper limit is 30
        // days, 2592000 seconds.
        settings_.throttleSeconds = Seconds(settings_.throttleSeconds, 0, 30 * 24 * 3600.0);
        if (auto name = Read<std::string>(root, "state_file", ""); engine::StateFile::SafeName(name))
            settings_.stateFile = name;
        else if (!name.empty())
            engine::Log::Error("RemoteConfig: the state file name \"" + name + "\" in " + file.string() +
                               " is not a plain file name; using " + settings_.stateFile);
    }
    stateFile_ = engine::DataPaths::SettingsDir() / settings_.stateFile;
}

void LocalRemoteConfig::LoadState() {
    state_ = std::make_unique<engine::StateFile>(stateFile_, "RemoteConfig", kStateFileLimit);
    std::optional<Json> loaded = state_->Load();
    if (!loaded) return; // nothing fetched yet, or a file set aside or left alone (logged)
    const Json& root = *loaded;
    engine::StateFile& state = *state_;
    active_ = CheckedMap(state, root, "active");
    fetched_ = CheckedMap(state, root, "fetched");
    hasFetch_ = Checked<bool>(state, root, "has_fetch", false);
    // Checked stands first so that a wrong kind is reported even without a fetch. Values cannot
    // wait for activation if no fetch stored them.
    fetchedPending_ = Checked<bool>(state, root, "fetched_pending", false) && hasFetch_;
    fetchedFrom_ = Checked<std::string>(state, root, "fetched_from", "");
    info_.fetchTime = FromMillis(Checked<std::int64_t>(state, root, "fetch_time_ms", 0));
    info_.throttledEndTime = FromMillis(Checked<std::int64_t>(state, root, "throttled_until_ms", 0));
    info_.lastFetchStatus = StatusFromName(Checked<std::string>(state, root, "last_fetch_status", "Pending"));
    info_.lastFetchFailureReason = ReasonFromName(Checked<std::string>(state, root, "last_failure_reason", "Invalid"));
    // A fetch that was running when the app stopped never finished.
    if (info_.lastFetchStatus == LastFetchStatus::Pending && hasFetch_)
        info_.lastFetchStatus = LastFetchStatus::Success;
    state.EndRead();
}

bool LocalRemoteConfig::SaveState() {
    Json root = Json::object();
    root["active"] = MapJson(active_);
    root["fetched"] = MapJson(fetched_);
    root["has_fetch"] = hasFetch_;
    root["fetched_pending"] = fetchedPending_;
    root["fetched_from"] = fetchedFrom_;
    root["fetch_time_ms"] = ToMillis(info_.fetchTime);
    root["throttled_until_ms"] = ToMillis(info_.throttledEndTime);
    root["last_fetch_status"] = LastFetchStatusName(info_.lastFetchStatus);
    root["last_failure_reason"] = FetchFailureReasonName(info_.lastFetchFailureReason);
    // Bytes that are not valid UTF-8, in a URL for instance, are written as the replacement
    // character; the default handler would throw.
    return state_->Save(root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

Clock::time_point LocalRemoteConfig::Now() const { return clock_ ? clock_() : Clock::now(); }

void LocalRemoteConfig::Post(std::function<void()> fn) {
    MainThreadDispatcher::Post([alive = std::weak_ptr<int>(alive_), fn = std::move(fn)] {
        // Tested when the work runs, not when it is posted, as the provider may be destroyed in
        // between.
        if (!alive.expired()) fn();
    });
}

void LocalRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = dependencyStatus_;
    Post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void LocalRemoteConfig::SetDefaults(const std::map<std::string, ConfigDefault>& defaults, std::function<void()> done) {
    // Replaces the whole set, so keys missing from the new one lose their default. The new
    // defaults serve at once, before done is called.
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
    Post([done = std::move(done)] {
        if (done) done();
    });
}

void LocalRemoteConfig::Fetch(std::chrono::seconds cacheExpiration, std::function<void(TaskOutcome)> done) {
    // Taken before the push, which makes the list non-empty. A caller joining a running fetch gets
    // that fetch's outcome, and its own cacheExpiration is not looked at.
    const bool running = !waiting_.empty();
    waiting_.push_back(std::move(done));
    if (running) return;

    const Clock::time_point now = Now();
    // Comes before the cache test, so while the throttle lasts even a young cached answer ends as
    // Faulted.
    if (now < info_.throttledEndTime) {
        Fail(FetchFailureReason::Throttled, "fetches are throttled");
        return;
    }
    const std::string& url = settings_.fetchUrl;
    // The now >= fetchTime test covers a clock set back: a negative age would otherwise pass as
    // young. With an expiration of 0 the cache is not used, as an age of 0 is not less than 0.
    if (hasFetch_ && fetchedFrom_ == url && now >= info_.fetchTime && now - info_.fetchTime < cacheExpiration) {
        // Young enough: the cached answer serves without asking the server again.
        info_.lastFetchStatus = LastFetchStatus::Success;
        lastError_.clear();
        Finish(TaskOutcome::Completed);
        return;
    }
    // An empty answer still counts as a fetch: it waits for Activate, which then empties active_
    // and lets the defaults serve.
    if (url.empty()) {
        fetched_.clear();
        hasFetch_ = true;
        fetchedPending_ = true;
        fetchedFrom_.clear();
        info_.fetchTime = now;
        info_.lastFetchStatus = LastFetchStatus::Success;
        lastError_.clear();
        SaveState();
        Finish(TaskOutcome::Completed);
        return;
    }
    auto* web = engine::WebRequestSystem::Current();
    if (!web) {
        Fail(FetchFailureReason::Error, "no web request system");
        return;
    }
    // Not saved here, but Activate may save while the request runs; LoadState handles the Pending
    // it then finds.
    info_.lastFetchStatus = LastFetchStatus::Pending;
    ++networkFetches_;
    engine::WebRequestOptions options;
    options.timeoutSeconds = settings_.timeoutSeconds;
    options.connectTimeoutSeconds = settings_.connectTimeoutSeconds;
    options.maxBytes = 1u << 20;
    requestId_ =
        web->requests().Get(url, options, [this, alive = std::weak_ptr<int>(alive_)](const engine::WebResponse& r) {
            // Must precede any use of this, which may be gone.
            if (alive.expired()) return;
            // Cleared first: the request is over, and CancelFetch or the destructor must not
            // cancel it.
            requestId_ = 0;
            OnResponse(r.status, r.ok, r.text, r.error);
        });
}

void LocalRemoteConfig::OnResponse(long status, bool ok, const std::string& body, const std::string& error) {
    const std::string& url = settings_.fetchUrl;
    // Tested before ok, since this failure also sets a throttle. With throttleSeconds at 60, a
    // Fetch 59 s later fails without a request, while one at 60 s passes the throttle test. The
    // end time is set before Fail, which saves it.
    if (status == 429) {
        info_.throttledEndTime = Now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(settings_.throttleSeconds));
        Fail(FetchFailureReason::Throttled, "the server asked to slow down (HTTP 429)");
        return;
    }
    if (!ok) {
        Fail(FetchFailureReason::Error, status ? "HTTP " + std::to_string(status) : error);
        return;
    }
    // Parsed into a local map, so a bad answer leaves fetched_ and its cache details as they were.
    std::map<std::string, std::string> values;
    if (!ReadAnswer(body, values)) {
        Fail(FetchFailureReason::Error, "the answer is not a JSON object");
        return;
    }
    fetched_ = std::move(values);
    hasFetch_ = true;
    fetchedPending_ = true;
    fetchedFrom_ = url;
    info_.fetchTime = Now();
    info_.lastFetchStatus = LastFetchStatus::Success;
    lastError_.clear();
    SaveState();
    engine::Log::Info("RemoteConfig: fetched " + std::to_string(fetched_.size()) + " values from " + url);
    Finish(TaskOutcome::Completed);
}

// The body {"a":1,"b":null,"c":[true]} gives a as 1 and c as [true], with no b. On false, values
// is left untouched.
bool LocalRemoteConfig::ReadAnswer(std::string_view body, std::map<std::string, std::string>& values) {
    Json root = Json::parse(body, nullptr, false);
    if (!root.is_object()) return false;
    values.clear();
    for (auto it = root.begin(); it != root.end(); ++it)
        if (auto text = ValueText(*it)) values[it.key()] = *text;
    return true;
}

void LocalRemoteConfig::Fail(FetchFailureReason reason, std::string why) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
    lastError_ = std::move(why);
    engine::Log::Warning("RemoteConfig: fetch from \"" + settings_.fetchUrl + "\" failed: " + lastError_);
    SaveState();
    Finish(TaskOutcome::Faulted);
}

// waiting_ is emptied before the callbacks run, since Fetch takes a non-empty list for a running
// fetch; a callback can thus start a new one. The callers share one posted closure and hear back
// in the order they asked.
void LocalRemoteConfig::Finish(TaskOutcome outcome) {
    auto callers = std::move(waiting_);
    waiting_.clear();
    Post([callers = std::move(callers), outcome] {
        for (auto& done : callers)
            if (done) done(outcome);
    });
}

bool LocalRemoteConfig::CancelFetch() {
    if (waiting_.empty()) return false;
    if (requestId_ != 0) {
        if (auto* web = engine::WebRequestSystem::Current()) web->requests().Cancel(requestId_);
        requestId_ = 0;
    }
    // A cancelled fetch says nothing about the server: no reason that would be reported.
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Invalid;
    lastError_ = "cancelled";
    Finish(TaskOutcome::Canceled);
    return true;
}

void LocalRemoteConfig::Activate(std::function<void(bool activated)> done) {
    Post([this, done = std::move(done)] {
        // Read inside the posted work, so a fetch that completes between the call and the next
        // frame is included. Two calls in a row after one fetch report true and then false.
        const bool activated = fetchedPending_;
        if (activated) {
            // Replaces the whole map, so a key the new answer lacks falls back to its default. It
            // is a copy because SaveState goes on writing fetched_ as well.
            active_ = fetched_;
            fetchedPending_ = false;
            SaveState();
        }
        if (done) done(activated);
    });
}

ConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
    if (auto it = active_.find(std::string(key)); it != active_.end()) return {it->second, ValueSource::RemoteValue};
    if (auto it = defaults_.find(std::string(key)); it != defaults_.end())
        return {it->second, ValueSource::DefaultValue};
    return {};
}

} // namespace platform
