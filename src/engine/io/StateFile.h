#pragma once
#include "engine/io/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One JSON state file the game reads at start and rewrites whole later (the save file, the
// preferences, the services' state). It holds the rules every such file follows, so a player's data
// is never lost without a word:
// - only a regular file within the size limit is read; a pipe, device, folder or bigger file is left
//   where it is, logged, and never saved over;
// - a file that cannot be read or parsed, or is no JSON object, is moved aside (named in a warning)
//   before anything replaces it; when it cannot be moved it is never saved over;
// - a file that parses but holds what the reader will not keep (another key, a value of the wrong
//   kind) is reported through Problem, one line each, and moved aside by EndRead before the first
//   save writes less than was read.
class StateFile {
public:
    // `owner` starts every log line ("Store", "SharedPreferences").
    StateFile(std::filesystem::path path, std::string owner, std::size_t limit = AtomicFile::kDefaultReadLimit);

    // The file's JSON object; empty when there is none (a first run) or it could not be used (logged).
    [[nodiscard]] std::optional<nlohmann::ordered_json> Load();
    // One thing of the loaded file that will not be kept: logged as a warning now; the file is moved
    // aside at EndRead.
    void Problem(const std::string& what);
    // After reading what Load gave: moves the file aside when Problem was called. Returns where it went.
    std::filesystem::path EndRead();
    // Moves the file aside now, with `why` in the line and `kind` in the copy's name (a damaged file is
    // an error, the others warnings).
    std::filesystem::path KeepAside(const std::string& why, AtomicFile::Aside kind);

    // Told whether the file holds what was saved (or what a later save of it wrote).
    using Done = std::function<void(bool saved)>;
    // Writes `text` atomically, creating the folder: on the engine's FileWriter when there is one
    // (off the frame; true means queued, and `done` hears the outcome on the main thread at a later
    // frame), else at once. False (logged) when the write failed, or while a file that must not be
    // replaced is in the way (once it is gone, saving works again). `done` runs exactly once, unless
    // this StateFile is gone by then.
    bool Save(std::string text, Done done = {});
    // Whether Save would refuse now (logged when it would).
    bool MaySave();

    const std::filesystem::path& path() const { return path_; }
    int problems() const { return problems_; }

    // A state-file name from a data file: a plain name, no folder part, not "." or "..".
    static bool SafeName(std::string_view name);

private:
    std::filesystem::path path_;
    std::string owner_;
    std::size_t limit_;
    int problems_ = 0;
    // A file is in the way that saving would destroy.
    bool keepOff_ = false;
    // Outcomes of queued writes reach the owner only while this lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine
