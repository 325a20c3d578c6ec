#pragma once
#include <cstddef>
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

    // What Read found.
    enum class ReadStatus { Ok, Missing, Unreadable, NotAFile, TooLarge };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;   // the contents when Ok
        std::string reason; // why not, for a log line ("is not a regular file")
        bool ok() const { return status == ReadStatus::Ok; }
    };
    // Files the game reads are small; a bigger one is refused rather than read into memory.
    static constexpr std::size_t kDefaultReadLimit = 4u << 20;
    // The whole file when it is a regular file (links followed) of at most `limit` bytes. A folder,
    // pipe, device or socket is refused without waiting on it, as is a bigger file; those and read
    // errors are logged, a missing file is not. The file stays where it is.
    [[nodiscard]] static ReadResult ReadFile(const std::filesystem::path& path, std::size_t limit = kDefaultReadLimit);
    // The text of ReadFile, empty unless Ok.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path,
                                                         std::size_t limit = kDefaultReadLimit);

    // Creates the folder and its parents. True when it exists afterwards; false (logged) otherwise.
    [[nodiscard]] static bool EnsureDir(const std::filesystem::path& path);

    // Why a file is kept aside; the name it gets says it.
    enum class Aside {
        Damaged,      // cannot be read or parsed: "<name>.corrupt-..."
        OtherKey,     // a valid file of another key: "<name>.other-key-..."
        NoKey,        // a valid file without a key: "<name>.no-key-..."
        DroppedValues // values of the wrong kind or unknown ids, not written back: "<name>.dropped-values-..."
    };
    // The word for `why` in the name of the copy ("corrupt", "other-key"...).
    static const char* AsideWord(Aside why);
    // Renames a file to "<name>.<word>-YYYYMMDD-HHMMSS" (local time, word from `why`) next to it, adding
    // "-1", "-2"... rather than replace an earlier one, so the player's data can be recovered by hand.
    // Returns the new path, or empty (logged) when the file could not be moved.
    static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view reason,
                                           Aside why = Aside::Damaged);
    // Whether `fileName` is that of a copy MoveAside made, for any reason (the ".corrupt-" copies of
    // every earlier build included).
    static bool IsKeptAside(std::string_view fileName);

    // Removes the temporary files that writes of an earlier run left in `dir` when it was stopped
    // mid-save ("<name>.tmp-<pid>-<n>" of a process that no longer runs). Returns how many went.
    static int RemoveLeftovers(const std::filesystem::path& dir);

    // The steps of the file layer, in the order a Write takes them.
    enum class Step { CreateTemp, WriteTemp, FlushTemp, CloseTemp, Rename, FlushFolder, MoveAside };
    static const char* StepName(Step step);
    // Answer of the step hook: go on, or stop here as if the game had been killed (nothing more of
    // this write touches the disk, the temporary file stays); any other value is an errno the step
    // fails with, as the system would report it (EROFS, ENOSPC, EIO...).
    static constexpr int kProceed = 0;
    static constexpr int kKilled = -1;
    // Test hook: asked before every step with the file the step acts on (for Rename and MoveAside,
    // the new name). It sees the order of the steps, and can make any of them fail, so tests of
    // disk faults need no folder permissions and run as root too. Set it while no write runs.
    static void SetStepHook(std::function<int(Step step, const std::filesystem::path& file)> hook);

    // Called after every Write that reached the disk in full, with the file written: a platform whose
    // files live in memory until it copies them to lasting storage (a browser's) copies them then.
    static void SetSavedHook(std::function<void(const std::filesystem::path& file)> hook);
};

} // namespace engine
