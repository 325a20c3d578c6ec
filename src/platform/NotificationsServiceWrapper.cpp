/*
 * Keeps a schedule of named notifications, with waits between them, in one process-wide state
 * mirrored in a JSON file. Functions that use the schedule call Load first, which reads the file
 * once; those that change it then write the whole of it through Save. ShowDue does the showing:
 * given the current time in seconds, it shows what is due and not held back by a dependency, then
 * moves each shown entry to its next time or removes it. SetStoreFile discards the state, so the
 * next use reads the new file.
 */
#include "platform/NotificationsServiceWrapper.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileWriter.h"
#include "engine/io/DataPaths.h"
#include "platform/DesktopNotifier.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <map>
#include <optional>

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxNotifications = 64;

struct Dependency {
    std::string name, dependsOn;
    int minWait = 0;
};

// The single copy of everything Load reads and Save writes. Once loaded is set, memory is what
// counts and the file is not read again until SetStoreFile resets the state.
struct State {
    bool loaded = false;
    std::filesystem::path file; // empty: the progress folder's
    bool active = false;
    std::vector<NotificationsServiceWrapper::Scheduled> list;
    std::vector<Dependency> dependencies;
    // Kept apart from the list because ShowDue erases an entry after its last showing, while
    // HeldBack still needs the time it was shown.
    std::map<std::string, std::int64_t> shownAt; // when each name was last shown (for dependencies)
};

State& S() {
    static State s;
    return s;
}

std::filesystem::path File() {
    return S().file.empty() ? engine::DataPaths::ProgressDir() / "notifications.json" : S().file;
}

void Load() {
    State& s = S();
    if (s.loaded) return;
    // Set before reading, so a missing or damaged file is tried once and not at each call.
    s.loaded = true;
    s.list.clear();
    s.dependencies.clear();
    s.shownAt.clear();
    const std::filesystem::path path = File();
    engine::FileWriter::SettleCurrent(); // a save of it may be on its way
    std::optional<std::string> text = engine::AtomicFile::Read(path);
    if (!text) return;
    try {
        // Thrown inside the try so that an oversized file takes the same way out as a damaged one.
        if (text->size() > kMaxFileBytes) throw std::runtime_error("too large");
        const Json j = Json::parse(*text);
        s.active = j.value("active", false);
        // at() throws for an absent member, so one incomplete entry rejects the whole file, not
        // just itself. Members read with value() may be absent.
        for (const Json& n : j.at("notifications")) {
            NotificationsServiceWrapper::Scheduled e;
            e.name = n.at("name").get<std::string>();
            e.title = n.at("title").get<std::string>();
            e.message = n.at("message").get<std::string>();
            e.timeToShow = n.at("time").get<std::int64_t>();
            e.repeats = n.at("repeats").get<int>();
            e.repeatTime = n.at("repeat_seconds").get<std::int64_t>();
            e.lastShown = n.value("last_shown", std::int64_t{0});
            // Entries past the 64th are still checked but not kept.
            if (s.list.size() < kMaxNotifications) s.list.push_back(std::move(e));
        }
        for (const Json& d : j.at("dependencies"))
            s.dependencies.push_back({d.at("name").get<std::string>(), d.at("depends_on").get<std::string>(),
                                      d.at("min_wait_seconds").get<int>()});
        if (auto shown = j.find("shown"); shown != j.end())
            for (const auto& [name, at] : shown->items()) s.shownAt[name] = at.get<std::int64_t>();
    } catch (const std::exception& e) {
        // The exception may come halfway through, with some entries already added; clearing avoids
        // working with part of a schedule.
        s.list.clear();
        s.dependencies.clear();
        s.shownAt.clear();
        engine::Log::Warning("notifications: " + path.string() + " cannot be read (" + e.what() + "); kept aside");
        engine::AtomicFile::MoveAside(path, "unreadable notification schedule");
    }
}

void Save() {
    const State& s = S();
    Json j;
    j["active"] = s.active;
    // Set even when there is nothing to list, because Load demands this key and "dependencies"
    // through at().
    j["notifications"] = Json::array();
    for (const auto& n : s.list)
        j["notifications"].push_back({{"name", n.name},
                                      {"title", n.title},
                                      {"message", n.message},
                                      {"time", n.timeToShow},
                                      {"repeats", n.repeats},
                                      {"repeat_seconds", n.repeatTime},
                                      {"last_shown", n.lastShown}});
    j["dependencies"] = Json::array();
    for (const auto& d : s.dependencies)
        j["dependencies"].push_back({{"name", d.name}, {"depends_on", d.dependsOn}, {"min_wait_seconds", d.minWait}});
    j["shown"] = Json::object();
    for (const auto& [name, at] : s.shownAt) j["shown"][name] = at;
    const std::filesystem::path path = File();
    // A failed write leaves the last schedule on disk; the next change tries again. Written off the
    // frame when the engine has a writer.
    auto failed = [path] {
        engine::Log::Warning("Notifications: the schedule could not be saved to " + path.string());
    };
    if (!engine::AtomicFile::EnsureDir(path.parent_path())) return failed();
    // The callback may run after Save has returned, so failed holds its own copy of the path.
    engine::FileWriter::WriteOrQueue(path, j.dump(2) + "\n", [failed](bool saved) {
        if (!saved) failed();
    });
}

std::string Utc(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // Utc(0) gives "1970-01-01 00:00:00 UTC", 23 characters and the terminator, which fits.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

// Serves both adding and updating: the name is the key, and an entry with the same name is
// replaced where it stands, with its last showing reset to 0. A negative repeatTime becomes 0,
// which ShowDue treats as no repetition.
void Put(const std::string& nameID, const std::string& title, const std::string& message, std::int64_t timeToShow,
         int repeats, std::int64_t repeatTime) {
    if (nameID.empty()) {
        engine::Log::Warning("notifications: a notification without a name is not scheduled");
        return;
    }
    Load();
    State& s = S();
    NotificationsServiceWrapper::Scheduled e{
        nameID, title, message, timeToShow, repeats, std::max<std::int64_t>(repeatTime, 0), 0};
    auto it = std::find_if(s.list.begin(), s.list.end(), [&](const auto& n) { return n.name == nameID; });
    // Looked at before the size limit, so a full schedule can still have its entries updated.
    if (it != s.list.end())
        *it = std::move(e);
    else if (s.list.size() < kMaxNotifications)
        s.list.push_back(std::move(e));
    else {
        engine::Log::Warning("notifications: the schedule is full; '" + nameID + "' is not added");
        return;
    }
    Save();
}

// Held back by a dependency: the other one was shown less than its wait ago.
bool HeldBack(const NotificationsServiceWrapper::Scheduled& n, std::int64_t now) {
    // One matching dependency is enough to hold the notification back; a name that was not shown
    // yet holds nothing back. With minWait 60 and the other shown at 1000, it is held at 1059 and
    // free at 1060.
    for (const Dependency& d : S().dependencies) {
        if (d.name != n.name) continue;
        auto other = S().shownAt.find(d.dependsOn);
        if (other != S().shownAt.end() && now - other->second < d.minWait) return true;
    }
    return false;
}

} // namespace

void NotificationsServiceWrapper::init(JavaActivity*) { Load(); }

void NotificationsServiceWrapper::setNotificationsServicesActive(bool active) {
    Load();
    // An unchanged value causes no write.
    if (S().active == active) return;
    S().active = active;
    Save();
}

bool NotificationsServiceWrapper::isNotificationsServiceActive() {
    Load();
    return S().active;
}

void NotificationsServiceWrapper::addNotification(const std::string& nameID, const std::string& title,
                                                  const std::string& message, const std::string&, bool,
                                                  std::int64_t timeToShow, int, int repeats, std::int64_t repeatTime,
                                                  const std::string&, const std::string&,
                                                  const std::vector<std::int64_t>&, int) {
    // The unnamed parameters have no effect here; name, texts, time and repetition are what is
    // stored.
    Put(nameID, title, message, timeToShow, repeats, repeatTime);
}

void NotificationsServiceWrapper::updateNotification(const std::string& nameID, const std::string& title,
                                                     const std::string& message, const std::string&, bool,
                                                     std::int64_t timeToShow, int, int repeats, std::int64_t repeatTime,
                                                     const std::string&, const std::string&,
                                                     const std::vector<std::int64_t>&, int) {
    // Goes the same way as addNotification, so updating a name that is not scheduled adds it.
    Put(nameID, title, message, timeToShow, repeats, repeatTime);
}

void NotificationsServiceWrapper::addNotificationDependency(const std::string& name, const std::string& dependsOn,
                                                            int minWait) {
    Load();
    auto& deps = S().dependencies;
    // The pair of names is the key, so one notification can wait for several others. Neither name
    // has to be scheduled.
    auto it = std::find_if(deps.begin(), deps.end(),
                           [&](const Dependency& d) { return d.name == name && d.dependsOn == dependsOn; });
    if (it != deps.end())
        it->minWait = minWait;
    else
        deps.push_back({name, dependsOn, std::max(minWait, 0)});
    Save();
}

void NotificationsServiceWrapper::removeNotification(const std::string& nameID) {
    Load();
    auto& list = S().list;
    const auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& n) { return n.name == nameID; }), list.end());
    // Dependencies and shownAt keep the removed name, so its last showing can still hold others
    // back.
    if (list.size() != before) Save();
}

void NotificationsServiceWrapper::removeNotificationDependency(const std::string& name, const std::string& dependsOn) {
    Load();
    auto& deps = S().dependencies;
    const auto before = deps.size();
    deps.erase(std::remove_if(deps.begin(), deps.end(),
                              [&](const Dependency& d) { return d.name == name && d.dependsOn == dependsOn; }),
               deps.end());
    if (deps.size() != before) Save();
}

std::string NotificationsServiceWrapper::getNotificationNameArgument() { return "notification_name"; }

std::string NotificationsServiceWrapper::getNotificationsDebugInfo() {
    Load();
    std::string out = std::string("service ") + (S().active ? "active" : "inactive") + ", " +
                      std::to_string(S().list.size()) + " scheduled, desktop service " +
                      (DesktopNotifier::ServiceAvailable() ? "present" : "absent");
    for (const auto& n : S().list)
        out += "\n" + n.name + ": \"" + n.title + "\" - " + n.message +
               (n.lastShown ? " (last shown " + Utc(n.lastShown) + ")" : "");
    return out;
}

std::string NotificationsServiceWrapper::getDependenciesDebugInfo() {
    Load();
    if (S().dependencies.empty()) return "no dependencies";
    std::string out;
    for (const Dependency& d : S().dependencies)
        out += (out.empty() ? "" : "\n") + d.name + " waits " + std::to_string(d.minWait) + " s after " + d.dependsOn;
    return out;
}

std::string NotificationsServiceWrapper::getScheduledNotifications() {
    Load();
    std::string out;
    for (const auto& n : S().list) {
        out += (out.empty() ? "" : "\n") + n.name + " at " + Utc(n.timeToShow);
        // A negative count is printed as it is; ShowDue never counts it down, so such an entry
        // repeats without end.
        if (n.repeats != 0)
            out += " (repeats " + std::to_string(n.repeats) + " every " + std::to_string(n.repeatTime) + " s)";
    }
    return out;
}

int NotificationsServiceWrapper::ShowDue(std::int64_t now) {
    Load();
    State& s = S();
    // Times are left as they are while inactive, so whatever came due meanwhile is shown at the
    // first call after activation.
    if (!s.active) return 0;
    int shown = 0;
    bool changed = false;
    // Goes in list order and records each showing at once, so an entry shown earlier in this pass
    // can hold back a later one. The iterator points into the list, so show must not change the
    // schedule.
    for (auto it = s.list.begin(); it != s.list.end();) {
        if (it->timeToShow > now || HeldBack(*it, now)) {
            ++it;
            continue;
        }
        const bool onScreen =
            show ? show(it->title, it->message, it->name) : DesktopNotifier::Show(it->title, it->message, it->name);
        // A notification that could not be put on screen still counts as shown: it is logged, then
        // rescheduled or removed like the others.
        if (!onScreen) engine::Log::Info("notification '" + it->name + "': " + it->title + " - " + it->message);
        ++shown;
        changed = true;
        it->lastShown = now;
        s.shownAt[it->name] = now;
        // The count is of showings after the first: 2 gives three in all, the last one erasing the
        // entry at 0. The next time keeps to the original rhythm: due at 100 every 60 s and shown
        // at 250, it moves by (150 / 60 + 1) * 60 = 180 to 280, the first slot after now.
        if (it->repeats != 0 && it->repeatTime > 0) {
            if (it->repeats > 0) --it->repeats;
            // A game closed for days shows a reminder once, not once per missed period.
            it->timeToShow += ((now - it->timeToShow) / it->repeatTime + 1) * it->repeatTime;
            ++it;
        } else {
            it = s.list.erase(it);
        }
    }
    // One write covers the whole pass, however many were shown.
    if (changed) Save();
    return shown;
}

std::vector<NotificationsServiceWrapper::Scheduled> NotificationsServiceWrapper::scheduled() {
    Load();
    return S().list;
}

void NotificationsServiceWrapper::SetStoreFile(std::filesystem::path file) {
    // Reset first, as this also wipes the file path. An empty path means the progress folder's
    // file again.
    S() = State{};
    S().file = std::move(file);
}

} // namespace platform
