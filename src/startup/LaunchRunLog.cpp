/*
 * Keeps one launch record for the whole process and turns it into JSON for the run report. Track
 * must come first, because it clears the record before it starts listening for scene loads. The
 * setters then fill the same record, which Get copies and Report reads.
 */
#include "startup/LaunchRunLog.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {

LaunchRunLog::Snapshot& Record() {
    static LaunchRunLog::Snapshot s;
    return s;
}

} // namespace

void LaunchRunLog::Reset() { Record() = Snapshot{}; }

void LaunchRunLog::Track(engine::Engine& engine, std::string firstScene) {
    Reset();
    Record().firstScene = std::move(firstScene);
    engine.scenes().AddLoadedListener([](const std::string& name) {
        Snapshot& s = Record();
        const double now = engine::Time::unscaledTime();
        // Only the first load is timed: if the menu loads at 12 s and again at 95 s, toMainMenu
        // stays 12.
        if (name == "SceneLoading" && !s.toLoading) s.toLoading = now;
        if (name == "SceneMainMenu" && !s.toMainMenu) s.toMainMenu = now;
    });
}

void LaunchRunLog::ProgressLabel(const std::string& label) {
    std::vector<std::string>& labels = Record().labels;
    // "0 %", "0 %", "10 %" is kept as "0 %", "10 %".
    if (labels.empty() || labels.back() != label) labels.push_back(label);
}

void LaunchRunLog::SetOffline(bool offline) { Record().offline = offline; }
void LaunchRunLog::SetSplashMode(const std::string& mode) { Record().splashMode = mode; }

LaunchRunLog::Snapshot LaunchRunLog::Get() { return Record(); }

nlohmann::ordered_json LaunchRunLog::Report() {
    const Snapshot& s = Record();
    nlohmann::ordered_json j;
    j["first_scene"] = s.firstScene;
    j["progress_labels"] = s.labels;
    // A scene that never loaded is reported as null, not as 0 seconds.
    j["seconds_to_loading"] = s.toLoading ? nlohmann::ordered_json(*s.toLoading) : nlohmann::ordered_json(nullptr);
    j["seconds_to_main_menu"] = s.toMainMenu ? nlohmann::ordered_json(*s.toMainMenu) : nlohmann::ordered_json(nullptr);
    j["offline"] = s.offline;
    j["splash_mode"] = s.splashMode;
    return j;
}
