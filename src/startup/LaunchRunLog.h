#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

// What the launch did in this run, for the run report's "launch" section: the first scene, the
// loading screen's progress labels in the order shown, when "SceneLoading" and "SceneMainMenu" first
// loaded (unscaled seconds since the start), whether the launch went offline, and the splash mode.
class LaunchRunLog {
public:
    // Clears the record and notes scene loads of `engine` from now on.
    static void Track(engine::Engine& engine, std::string firstScene);
    static void Reset();

    static void ProgressLabel(const std::string& label); // a label shown; repeats of the last are not kept
    static void SetOffline(bool offline);
    static void SetSplashMode(const std::string& mode);

    struct Snapshot {
        std::string firstScene;
        std::vector<std::string> labels;
        std::optional<double> toLoading, toMainMenu;
        bool offline = false;
        std::string splashMode;
    };
    static Snapshot Get();
    static nlohmann::ordered_json Report();
};
