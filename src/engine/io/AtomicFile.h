#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe writes for everything the game keeps on disk.
// A write never leaves a half-written file behind: the old contents stay until the new
// ones are complete and flushed. Every failure is logged with the path and the system's reason.
class AtomicFile {
public:
    // Replaces `path` with `contents`: writes a temporary file next to it, flushes it to disk,
    // renames it over `path` and flushes the folder. False (logged) on any failure; the temporary
    // file is removed and the previous file, if any, is left as it was.
    // The folder must exist (see EnsureDir).
    [[nodiscard]] static bool Write(const std::filesystem::path& path, std::string_view contents);

    // The whole file. Empty when the file does not exist (not logged) or cannot be read (logged).
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path);

    // Creates the folder and its parents. True when it exists afterwards; false (logged) otherwise.
    [[nodiscard]] static bool EnsureDir(const std::filesystem::path& path);

    // Renames a damaged file to "<name>.corrupt-YYYYMMDD-HHMMSS" (local time) next to it, adding
    // "-1", "-2"... rather than replace an earlier one, so the player's data can be recovered by hand.
    // Returns the new path, or empty (logged) when the file could not be moved.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view reason);

    // Test hook: when set and it returns true, Write stops after the temporary file is complete,
    // just before the rename, as if the game had crashed there. The temporary file is left on disk
    // and Write returns false. Not synchronised: set it only while no other thread writes files.
    static inline std::function<bool()> failBeforeRename;
};

} // namespace engine
