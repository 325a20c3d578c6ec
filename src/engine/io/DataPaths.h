#pragma once
#include <filesystem>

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
};

} // namespace engine
