#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the game keeps its files. Settings go to $XDG_CONFIG_HOME/tarnway (~/.config/tarnway),
// progress to $XDG_DATA_HOME/tarnway (~/.local/share/tarnway); `--data-dir DIR` puts them in
// DIR/config and DIR/data instead. Folders are created the first time they are asked for.
// Safe to call from any thread.
class DataPaths {
public:
    // The settings folder (the preference store's file lives here).
    static std::filesystem::path SettingsDir();
    // The progress folder (saved game state).
    static std::filesystem::path ProgressDir();

    // What `--data-dir` sets; an empty path goes back to the XDG folders. A relative
    // folder is made absolute now, so a later change of working folder does not move it.
    static void SetDataDirOverride(const std::filesystem::path& dir);
    static std::filesystem::path DataDirOverride();

    // The game's own read-only files (tuning values, the privacy page) are found at run time, never
    // through a path compiled in, so a build runs from wherever it is installed. When `overrideDir`
    // (TARNWAY_DATA_DIR) is set it is the only place looked; otherwise "data" next to the executable
    // (a build tree), then "../share/tarnway" from the executable's folder (an installed game).
    // A folder counts when it holds DataMarker.
    static constexpr const char* DataMarker = "race.json";
    struct GameDataSearch {
        std::filesystem::path found;               // empty: none of `looked` is a data folder
        std::vector<std::filesystem::path> looked; // in the order tried
        bool fromOverride = false;
    };
    static GameDataSearch FindGameData(const char* overrideDir, const std::filesystem::path& executableDir);

    // The search above for this process (TARNWAY_DATA_DIR and the running executable), done once.
    static const GameDataSearch& GameData();
    // The data folder; empty when none was found.
    static const std::filesystem::path& GameDataDir() { return GameData().found; }
    // A file of the data folder; empty when there is none, so reading it fails with a log line
    // instead of picking up a same-named file in the working folder.
    static std::filesystem::path GameFile(std::string_view name);
    // One line for a game that cannot start: "no data folder found (looked in A, B)".
    static std::string DescribeMissingGameData(const GameDataSearch& search);
};

} // namespace engine
