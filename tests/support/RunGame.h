#pragma once
#include "support/BuildPaths.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Runs the game binary (TARNWAY_BINARY, or the one this build made) with arguments; returns its exit code, or -1
// when it could not be run. Its output goes to `logFile` when given. Leak checking is off in the child: the
// GL driver keeps allocations until exit that are not ours.
inline int RunGame(const std::vector<std::string>& args, const std::filesystem::path& logFile = {}) {
    const char* bin = std::getenv("TARNWAY_BINARY");
    if (!bin) bin = testpaths::GameBinary();
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(bin) + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += logFile.empty() ? " >/dev/null 2>&1" : " >'" + logFile.string() + "' 2>&1";
    // CTest may start tests with SIGCHLD ignored, which makes system() lose the child's exit status.
    std::signal(SIGCHLD, SIG_DFL);
    int status = std::system(cmd.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A file's whole contents, as bytes; empty when it cannot be read.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fresh empty folder under the system's temp folder.
inline std::filesystem::path FreshTempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tarnway-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
