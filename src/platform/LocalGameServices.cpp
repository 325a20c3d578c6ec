/*
 * Keeps achievements, leaderboards and a simulated sign-in in memory and mirrors the progress to a
 * state file. The catalogue is loaded first and fixes which identifiers exist; the saved progress
 * is then laid over those entries. A report passes the sign-in, rejection and identifier checks,
 * changes its entry in memory, and has SaveState write the whole state, with Recorded passing the
 * outcome on to the caller. Sign-in either answers at once or, while held, parks its callback
 * until CompletePendingSignIn.
 */
#include "platform/LocalGameServices.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "engine/io/StateFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Also the name used when the catalogue cannot be read, so progress still has a file to go to.
constexpr const char* DefaultStateFile = "game_services_state.json";

// Missing keys and values of another type both come back empty, so callers need one test for
// either case.
std::string TextOf(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// The order matters: LoadState needs the path set by LoadCatalogue and drops saved entries whose
// identifiers are not loaded yet.
LocalGameServices::LocalGameServices(const fs::path& catalogue) {
    LoadCatalogue(catalogue);
    LoadState();
}

// Defaulted here because the header only forward-declares engine::StateFile, and the unique_ptr
// needs the complete type to delete it.
LocalGameServices::~LocalGameServices() = default;

fs::path LocalGameServices::DefaultCataloguePath() { return engine::DataPaths::GameFile("game_services.json"); }

void LocalGameServices::LoadCatalogue(const fs::path& file) {
    std::string stateName = DefaultStateFile;
    std::optional<std::string> text = engine::AtomicFile::Read(file);
    // Parsing without exceptions gives a discarded value for damaged text and null for a missing
    // file; neither is an object, so both end in the error below.
    Json root = text ? Json::parse(*text, nullptr, false) : Json();
    if (!root.is_object()) {
        engine::Log::Error("GameServices: identifiers " + file.string() +
                           " are missing or not a JSON object; no achievement or leaderboard can be reported");
    } else {
        // A catalogue without a name keeps the default quietly; a name that is there but unusable
        // is logged as well.
        if (std::string name = TextOf(root, "stateFile"); engine::StateFile::SafeName(name))
            stateName = name;
        else if (!name.empty())
            engine::Log::Error("GameServices: the state file name \"" + name + "\" in " + file.string() +
                               " is not a plain file name; using " + stateName);
        // Walks one catalogue list and hands each usable entry to `add`. An entry without an id is
        // skipped because the id is both what reports look up and the key in the state file; the
        // remaining entries still load.
        auto read = [&](const char* list, auto add) {
            auto it = root.find(list);
            if (it == root.end() || !it->is_array()) {
                engine::Log::Error("GameServices: " + file.string() + " has no \"" + list + "\" list");
                return;
            }
            for (const Json& e : *it) {
                if (!e.is_object() || TextOf(e, "id").empty()) {
                    engine::Log::Error("GameServices: an entry of \"" + std::string(list) + "\" in " + file.string() +
                                       " has no \"id\"; skipped");
                    continue;
                }
                add(e);
            }
        };
        read("achievements", [this](const Json& e) {
            achievements_.push_back({TextOf(e, "key"), TextOf(e, "id"), TextOf(e, "name"), TextOf(e, "description")});
        });
        read("leaderboards", [this](const Json& e) {
            // The unit is set separately because it is the last member, behind the score fields,
            // which keep their defaults here.
            Leaderboard board{TextOf(e, "key"), TextOf(e, "id"), TextOf(e, "name")};
            board.unit = TextOf(e, "unit");
            leaderboards_.push_back(std::move(board));
        });
    }
    // Set outside the branches, so a missing catalogue still leaves a valid path for LoadState.
    stateFile_ = engine::DataPaths::ProgressDir() / stateName;
}

void LocalGameServices::LoadState() {
    state_ = std::make_unique<engine::StateFile>(stateFile_, "GameServices", kStateFileLimit);
    std::optional<Json> root = state_->Load();
    if (!root) return; // no progress yet, or a file set aside or left alone (logged)
    engine::StateFile& state = *state_;
    // Each section maps identifiers to objects; the identifiers file decides what exists.
    auto section = [&](const char* name, auto known, auto read) {
        auto it = root->find(name);
        if (it == root->end()) return;
        if (!it->is_object()) return state.Problem(std::string("\"") + name + "\" is not an object; left out");
        for (auto e = it->begin(); e != it->end(); ++e) {
            const std::string where = std::string(name) + " \"" + e.key() + "\"";
            if (!known(e.key()))
                state.Problem(where + " is not in the identifiers; dropped");
            else if (!e->is_object())
                state.Problem(where + " is not an object; left out");
            else
                read(where, e.key(), *e);
        }
    };
    section(
        "achievements", [&](const std::string& id) { return MutableAchievement(id) != nullptr; },
        [&](const std::string& where, const std::string& id, const Json& e) {
            Achievement& a = *MutableAchievement(id);
            // Out-of-range numbers are pulled in without a report: 140 becomes 100 and -5 becomes
            // 0.
            if (auto p = e.find("progress"); p != e.end()) {
                if (p->is_number())
                    a.progress = std::clamp(p->get<double>(), 0.0, 100.0);
                else
                    state.Problem(where + " \"progress\" is not a number; read as 0");
            }
            // Read independently of the progress. An entry saved with 100 and false stays locked
            // until its next accepted report, which unlocks it whatever its percentage.
            if (auto u = e.find("unlocked"); u != e.end()) {
                if (u->is_boolean())
                    a.unlocked = u->get<bool>();
                else
                    state.Problem(where + " \"unlocked\" is not true or false; read as false");
            }
        });
    section(
        "leaderboards", [&](const std::string& id) { return MutableLeaderboard(id) != nullptr; },
        [&](const std::string& where, const std::string& id, const Json& e) {
            Leaderboard& l = *MutableLeaderboard(id);
            // hasScore is set only along with a whole-number best, so a damaged score counts as
            // none and the next report replaces it, even with a lower value than was saved.
            if (auto b = e.find("best"); b != e.end()) {
                if (b->is_number_integer()) {
                    l.best = b->get<std::int64_t>();
                    l.hasScore = true;
                } else {
                    state.Problem(where + " \"best\" is not a whole number; left out");
                }
            }
            if (auto r = e.find("reports"); r != e.end()) {
                // The range is checked in 64 bits before narrowing to int: 3000000000 would not
                // fit and is left at 0.
                if (r->is_number_integer() && r->get<std::int64_t>() >= 0 && r->get<std::int64_t>() <= INT_MAX)
                    l.reports = static_cast<int>(r->get<std::int64_t>());
                else
                    state.Problem(where + " \"reports\" is not a count; read as 0");
            }
        });
    state.EndRead();
}

// A report counts as recorded once the state file holds it (the writer thread may take a few frames).
LocalGameServices::ResultCallback LocalGameServices::Recorded(std::string what, ResultCallback callback) {
    // The description and callback are moved into the returned function because the save may
    // finish after the reporting call has returned.
    return [this, what = std::move(what), callback = std::move(callback)](bool stored) {
        Trace(what + ": " + (stored ? "recorded" : "not stored"));
        if (callback) callback(stored);
    };
}

// Every save writes the full state, so a change whose own save failed goes out with the next one.
// Achievements are written even at zero progress.
bool LocalGameServices::SaveState(ResultCallback done) {
    Json root = Json::object();
    Json achievements = Json::object();
    for (const auto& a : achievements_) achievements[a.id] = Json{{"progress", a.progress}, {"unlocked", a.unlocked}};
    Json leaderboards = Json::object();
    // Boards without a score are left out, so a real best of 0 stays distinct from no score after
    // a reload.
    for (const auto& l : leaderboards_)
        if (l.hasScore) leaderboards[l.id] = Json{{"best", l.best}, {"reports", l.reports}};
    root["achievements"] = std::move(achievements);
    root["leaderboards"] = std::move(leaderboards);
    // The replace handler makes dump substitute invalid UTF-8 instead of throwing.
    return state_->Save(root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), std::move(done));
}

void LocalGameServices::Trace(const std::string& message) const {
    if (debugLogging_) engine::Log::Debug("GameServices: " + message);
}

void LocalGameServices::Activate() {
    activated_ = true;
    Trace("activated as the social platform");
}

void LocalGameServices::SetDebugLogging(bool enabled) { debugLogging_ = enabled; }

// Every call counts as an attempt, including one turned away as already in progress. Switching the
// hold off does not answer a waiting sign-in; only CompletePendingSignIn does that.
void LocalGameServices::Authenticate(SignInCallback callback) {
    ++signInAttempts_;
    if (holdSignIn_) {
        if (pendingSignIn_) {
            Trace("sign-in already in progress");
            if (callback) callback(SignInStatus::AlreadyInProgress);
            return;
        }
        Trace("sign-in waiting for the player");
        // An empty callback still marks a sign-in as waiting.
        pendingSignIn_ = callback ? std::move(callback) : [](SignInStatus) {};
        return;
    }
    // Any result but Success also ends an existing session, so reports are refused from then on.
    signedIn_ = signInResult_ == SignInStatus::Success;
    Trace(std::string("sign-in: ") + SignInStatusName(signInResult_));
    if (callback) callback(signInResult_);
}

bool LocalGameServices::CompletePendingSignIn() {
    if (!pendingSignIn_) return false;
    // The member is cleared before the call: a callback that signs in again would otherwise find
    // itself still pending and hear AlreadyInProgress. The result is the one set at this moment,
    // not when the sign-in began.
    SignInCallback callback = std::move(pendingSignIn_);
    pendingSignIn_ = nullptr;
    signedIn_ = signInResult_ == SignInStatus::Success;
    Trace(std::string("sign-in: ") + SignInStatusName(signInResult_));
    callback(signInResult_);
    return true;
}

void LocalGameServices::ShowLeaderboardUI() {
    Trace("show leaderboards");
    if (OnShowLeaderboard) OnShowLeaderboard();
}

void LocalGameServices::ShowAchievementsUI() {
    Trace("show achievements");
    if (OnShowAchievements) OnShowAchievements();
}

// The pointer goes into the vector, which grows only in LoadCatalogue, so it stays valid once
// construction is over.
LocalGameServices::Achievement* LocalGameServices::MutableAchievement(std::string_view id) {
    for (auto& a : achievements_)
        if (a.id == id) return &a;
    return nullptr;
}

LocalGameServices::Leaderboard* LocalGameServices::MutableLeaderboard(std::string_view id) {
    for (auto& l : leaderboards_)
        if (l.id == id) return &l;
    return nullptr;
}

// The cast lets both versions share one search; the lookup changes nothing and the result is const
// again.
const LocalGameServices::Achievement* LocalGameServices::FindAchievement(std::string_view id) const {
    return const_cast<LocalGameServices*>(this)->MutableAchievement(id);
}

const LocalGameServices::Leaderboard* LocalGameServices::FindLeaderboard(std::string_view id) const {
    return const_cast<LocalGameServices*>(this)->MutableLeaderboard(id);
}

// Achievements are searched first, so a key used in both lists gives the achievement's id.
std::string LocalGameServices::IdForKey(std::string_view key) const {
    for (const auto& a : achievements_)
        if (a.key == key) return a.id;
    for (const auto& l : leaderboards_)
        if (l.key == key) return l.id;
    return {};
}

// `finish` captures by reference and serves only the refusals, which end inside this call. Once
// the callback has been moved into Recorded it must not be used again.
void LocalGameServices::ReportProgress(std::string_view achievementId, double percent, ResultCallback callback) {
    auto finish = [&](bool ok, const std::string& why) {
        Trace("achievement " + std::string(achievementId) + " " + std::to_string(percent) + "%: " + why);
        if (callback) callback(ok);
    };
    if (!signedIn_) return finish(false, "refused, not signed in");
    if (rejectReports_) return finish(false, "rejected");
    Achievement* a = MutableAchievement(achievementId);
    if (!a) {
        engine::Log::Warning("GameServices: unknown achievement id \"" + std::string(achievementId) + "\"");
        return finish(false, "unknown id");
    }
    // Progress only rises: from 40, a report of 25 leaves 40 and one of 150 gives 100 and unlocks.
    // NaN leaves the progress alone, yet the report is still saved.
    if (!std::isnan(percent)) a->progress = std::max(a->progress, std::clamp(percent, 0.0, 100.0));
    if (a->progress >= 100) a->unlocked = true;
    SaveState(Recorded("achievement " + std::string(achievementId) + " " + std::to_string(percent) + "%",
                       std::move(callback)));
}

void LocalGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback callback) {
    auto finish = [&](bool ok, const std::string& why) {
        Trace("score " + std::to_string(score) + " to " + std::string(leaderboardId) + ": " + why);
        if (callback) callback(ok);
    };
    if (!signedIn_) return finish(false, "refused, not signed in");
    if (rejectReports_) return finish(false, "rejected");
    Leaderboard* l = MutableLeaderboard(leaderboardId);
    if (!l) {
        engine::Log::Warning("GameServices: unknown leaderboard id \"" + std::string(leaderboardId) + "\"");
        return finish(false, "unknown id");
    }
    // The first score is taken as it is, since comparing with the initial 0 would lose a negative
    // one. Reports of -5, 3 and 1 give a best of -5, 3 and 3, and a count of 3.
    l->best = l->hasScore ? std::max(l->best, score) : score;
    l->hasScore = true;
    ++l->reports;
    // Memory is already updated here, so a failed write is reported as false while the new best
    // stays visible to the overlays.
    SaveState(Recorded("score " + std::to_string(score) + " to " + std::string(leaderboardId), std::move(callback)));
}

} // namespace platform
