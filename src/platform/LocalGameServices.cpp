#include "platform/LocalGameServices.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* DefaultStateFile = "game_services_state.json";

std::string TextOf(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

LocalGameServices::LocalGameServices(fs::path catalogue) {
    LoadCatalogue(catalogue);
    LoadState();
}

fs::path LocalGameServices::DefaultCataloguePath() {
    return engine::DataPaths::GameFile("game_services.json");
}

void LocalGameServices::LoadCatalogue(const fs::path& file) {
    std::string stateName = DefaultStateFile;
    std::optional<std::string> text = engine::AtomicFile::Read(file);
    Json root = text ? Json::parse(*text, nullptr, false) : Json();
    if (!root.is_object()) {
        engine::Log::Error("GameServices: identifiers " + file.string() +
                           " are missing or not a JSON object; no achievement or leaderboard can be reported");
    } else {
        if (std::string name = TextOf(root, "stateFile"); !name.empty()) stateName = name;
        auto read = [&](const char* list, auto add) {
            auto it = root.find(list);
            if (it == root.end() || !it->is_array()) {
                engine::Log::Error("GameServices: " + file.string() + " has no \"" + list + "\" list");
                return;
            }
            for (const Json& e : *it) {
                if (!e.is_object() || TextOf(e, "id").empty()) {
                    engine::Log::Error("GameServices: an entry of \"" + std::string(list) + "\" in " +
                                       file.string() + " has no \"id\"; skipped");
                    continue;
                }
                add(e);
            }
        };
        read("achievements", [this](const Json& e) {
            achievements_.push_back({TextOf(e, "key"), TextOf(e, "id"), TextOf(e, "name"), TextOf(e, "description")});
        });
        read("leaderboards", [this](const Json& e) {
            leaderboards_.push_back({TextOf(e, "key"), TextOf(e, "id"), TextOf(e, "name")});
        });
    }
    stateFile_ = engine::DataPaths::ProgressDir() / stateName;
}

void LocalGameServices::LoadState() {
    std::error_code ec;
    if (!fs::exists(stateFile_, ec) && !ec) return;
    std::optional<std::string> text = ec ? std::nullopt : engine::AtomicFile::Read(stateFile_);
    Json root = text ? Json::parse(*text, nullptr, false) : Json(Json::value_t::discarded);
    if (!root.is_object()) {
        std::string reason = text ? "is not a JSON object" : "cannot be read";
        fs::path aside = engine::AtomicFile::MoveAside(stateFile_, reason);
        if (aside.empty()) {
            keepOffState_ = true;
            engine::Log::Error("GameServices: " + stateFile_.string() + " " + reason +
                               " and could not be moved aside; progress is not saved over it");
        } else {
            engine::Log::Error("GameServices: " + stateFile_.string() + " " + reason + "; kept as " + aside.string() +
                               ", starting with no progress");
        }
        return;
    }
    // Unknown ids are dropped: the identifiers file decides what exists.
    if (auto it = root.find("achievements"); it != root.end() && it->is_object())
        for (auto& a : achievements_) {
            auto e = it->find(a.id);
            if (e == it->end() || !e->is_object()) continue;
            if (auto p = e->find("progress"); p != e->end() && p->is_number())
                a.progress = std::clamp(p->get<double>(), 0.0, 100.0);
            if (auto u = e->find("unlocked"); u != e->end() && u->is_boolean()) a.unlocked = u->get<bool>();
        }
    if (auto it = root.find("leaderboards"); it != root.end() && it->is_object())
        for (auto& l : leaderboards_) {
            auto e = it->find(l.id);
            if (e == it->end() || !e->is_object()) continue;
            if (auto b = e->find("best"); b != e->end() && b->is_number_integer()) {
                l.best = b->get<std::int64_t>();
                l.hasScore = true;
            }
            if (auto r = e->find("reports"); r != e->end() && r->is_number_integer()) l.reports = r->get<int>();
        }
}

bool LocalGameServices::SaveState() {
    if (keepOffState_) {
        engine::Log::Error("GameServices: not saving over the damaged " + stateFile_.string());
        return false;
    }
    Json root = Json::object();
    Json achievements = Json::object();
    for (const auto& a : achievements_)
        achievements[a.id] = Json{{"progress", a.progress}, {"unlocked", a.unlocked}};
    Json leaderboards = Json::object();
    for (const auto& l : leaderboards_)
        if (l.hasScore) leaderboards[l.id] = Json{{"best", l.best}, {"reports", l.reports}};
    root["achievements"] = std::move(achievements);
    root["leaderboards"] = std::move(leaderboards);
    return engine::AtomicFile::Write(stateFile_, root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalGameServices::Trace(const std::string& message) const {
    if (debugLogging_) engine::Log::Debug("GameServices: " + message);
}

void LocalGameServices::Activate() {
    activated_ = true;
    Trace("activated as the social platform");
}

void LocalGameServices::SetDebugLogging(bool enabled) { debugLogging_ = enabled; }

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
    signedIn_ = signInResult_ == SignInStatus::Success;
    Trace(std::string("sign-in: ") + SignInStatusName(signInResult_));
    if (callback) callback(signInResult_);
}

bool LocalGameServices::CompletePendingSignIn() {
    if (!pendingSignIn_) return false;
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

const LocalGameServices::Achievement* LocalGameServices::FindAchievement(std::string_view id) const {
    return const_cast<LocalGameServices*>(this)->MutableAchievement(id);
}

const LocalGameServices::Leaderboard* LocalGameServices::FindLeaderboard(std::string_view id) const {
    return const_cast<LocalGameServices*>(this)->MutableLeaderboard(id);
}

std::string LocalGameServices::IdForKey(std::string_view key) const {
    for (const auto& a : achievements_)
        if (a.key == key) return a.id;
    for (const auto& l : leaderboards_)
        if (l.key == key) return l.id;
    return {};
}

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
    if (!std::isnan(percent)) a->progress = std::max(a->progress, std::clamp(percent, 0.0, 100.0));
    if (a->progress >= 100) a->unlocked = true;
    bool stored = SaveState();
    finish(stored, stored ? "recorded" : "not stored");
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
    l->best = l->hasScore ? std::max(l->best, score) : score;
    l->hasScore = true;
    ++l->reports;
    bool stored = SaveState();
    finish(stored, stored ? "recorded" : "not stored");
}

} // namespace platform
