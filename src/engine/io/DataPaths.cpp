#include "engine/io/DataPaths.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

struct PathState {
    std::mutex mutex;
    fs::path dataDir;
    // Folders already created, so asking again costs no file system call.
    fs::path ensuredSettings;
    fs::path ensuredProgress;
};

PathState& State() {
    static PathState state;
    return state;
}

// Without HOME the working folder stands in for it; `noHome` tells the caller.
fs::path Home(bool& noHome) {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    noHome = true;
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? fs::path(".") : cwd;
}

// The XDG rules: an unset, empty or relative variable means the default under HOME.
fs::path XdgBase(const char* variable, const fs::path& fallbackUnderHome, bool& noHome) {
    const char* value = std::getenv(variable);
    if (value && *value && fs::path(value).is_absolute()) return value;
    return Home(noHome) / fallbackUnderHome;
}

fs::path Resolve(bool settings) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    fs::path dir;
    bool noHome = false;
    if (!s.dataDir.empty())
        dir = s.dataDir / (settings ? "config" : "data");
    else if (settings)
        dir = XdgBase("XDG_CONFIG_HOME", ".config", noHome) / "tarnway";
    else
        dir = XdgBase("XDG_DATA_HOME", fs::path(".local") / "share", noHome) / "tarnway";

    fs::path& ensured = settings ? s.ensuredSettings : s.ensuredProgress;
    if (ensured != dir) {
        // Said once per folder rather than on every call.
        if (noHome) Log::Warning("HOME is not set; using " + dir.string() + " under the working folder");
        // A failure is logged and retried on the next call; writes into the folder fail and log too.
        if (AtomicFile::EnsureDir(dir)) ensured = dir;
    }
    return dir;
}

} // namespace

fs::path DataPaths::SettingsDir() { return Resolve(true); }
fs::path DataPaths::ProgressDir() { return Resolve(false); }

void DataPaths::SetDataDirOverride(const fs::path& dir) {
    fs::path absolute = dir;
    if (!dir.empty()) {
        std::error_code ec;
        absolute = fs::absolute(dir, ec);
        if (ec) absolute = dir;
    }
    std::lock_guard lock(State().mutex);
    State().dataDir = absolute;
    // Made again on next use: the folder may have been removed since (a fresh data folder of the same
    // name, as benchmarks and tests use).
    State().ensuredSettings.clear();
    State().ensuredProgress.clear();
}

fs::path DataPaths::DataDirOverride() {
    std::lock_guard lock(State().mutex);
    return State().dataDir;
}

DataPaths::GameDataSearch DataPaths::FindGameData(const char* overrideDir, const fs::path& executableDir) {
    GameDataSearch search;
    auto holdsData = [](const fs::path& dir) {
        std::error_code ec;
        return fs::is_regular_file(dir / DataMarker, ec);
    };
    auto tryDir = [&](fs::path dir) {
        std::error_code ec;
        if (dir.is_relative()) dir = fs::absolute(dir, ec);
        dir = dir.lexically_normal();
        // "/usr/share/tarnway/" and "/usr/share/tarnway" are the same folder; say it one way.
        if (dir.has_relative_path() && !dir.has_filename()) dir = dir.parent_path();
        search.looked.push_back(dir);
        if (search.found.empty() && holdsData(dir)) search.found = dir;
    };
    if (overrideDir && *overrideDir) {
        // An override that is wrong is a mistake to report, not a reason to run on other files.
        search.fromOverride = true;
        tryDir(overrideDir);
        return search;
    }
    if (executableDir.empty()) return search;
    tryDir(executableDir / "data");
    if (search.found.empty()) tryDir(executableDir / ".." / "share" / "tarnway");
    return search;
}

const DataPaths::GameDataSearch& DataPaths::GameData() {
    static const GameDataSearch search = [] {
        fs::path exeDir;
        // SDL reads /proc/self/exe here, so a symlink to the game leads to the real install.
        if (char* base = SDL_GetBasePath()) {
            exeDir = base;
            SDL_free(base);
        }
        GameDataSearch s = FindGameData(std::getenv("TARNWAY_DATA_DIR"), exeDir);
        // A missing folder is the caller's to report: the game stops with one line, a test says why.
        if (!s.found.empty()) Log::Info("game data: " + s.found.string());
        return s;
    }();
    return search;
}

fs::path DataPaths::GameFile(std::string_view name) {
    const fs::path& dir = GameDataDir();
    return dir.empty() ? fs::path() : dir / name;
}

std::string DataPaths::DescribeMissingGameData(const GameDataSearch& search) {
    std::string line = "no data folder found (";
    if (search.looked.empty()) return line + "the game's own folder is unknown; set TARNWAY_DATA_DIR)";
    line += search.fromOverride ? "TARNWAY_DATA_DIR is " : "looked in ";
    for (size_t i = 0; i < search.looked.size(); ++i) line += (i ? ", " : "") + search.looked[i].string();
    return line + ": none holds " + DataMarker + ")";
}

} // namespace engine
