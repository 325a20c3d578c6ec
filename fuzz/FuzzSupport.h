#pragma once
// Shared set-up of the fuzz targets: a quiet log and a private settings folder, in shared memory when
// there is one (every parsed answer is written to the shared preferences, and a disk flush per input
// would be most of the run).
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzzsupport {

inline std::filesystem::path PrivateDataDir(const char* name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path dir = base / ("tarnway-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

// Call from LLVMFuzzerInitialize. The folder goes when the fuzzer exits.
inline void QuietPrivateWorld(const char* name) {
    // TARNWAY_FUZZ_LOG=1 keeps the log, to see why an input went where it went.
    if (!std::getenv("TARNWAY_FUZZ_LOG")) engine::Log::SetLevel(engine::LogLevel::Off);
    static const std::filesystem::path dir = PrivateDataDir(name);
    engine::DataPaths::SetDataDirOverride(dir);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
}

// Empties `dir` (creating it): each input starts from a fresh install, so a finding replays on its own.
inline void FreshFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
}

// Writes the input where the code under test reads it. A harness that cannot do so would test nothing
// and look clean, so it stops at once.
inline void PlantInput(const std::filesystem::path& file, std::string_view bytes) {
    if (engine::AtomicFile::Write(file, bytes)) return;
    std::fprintf(stderr, "fuzz: cannot write the input to %s\n", file.c_str());
    std::abort();
}

} // namespace fuzzsupport
