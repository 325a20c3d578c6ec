#pragma once
// Shared by the file and preference tests: a fresh folder per test, and guards that put back
// what a test changes in the process (environment, working folder, the save hook).
#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace iotest {
namespace fs = std::filesystem;

// A new empty folder under the system temp folder, named after the running test, removed afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "tarnway-io-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        if (info) name += std::string("-") + info->name();
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // Tests may leave read-only folders behind; open them up so they can be removed.
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& child) const { return path_ / child; }

private:
    fs::path path_;
};

// Restores the named environment variables (set or unset) when it goes.
class EnvGuard {
public:
    explicit EnvGuard(std::vector<std::string> names) {
        for (auto& name : names) {
            const char* value = std::getenv(name.c_str());
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    ~EnvGuard() {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

class CwdGuard {
public:
    explicit CwdGuard(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    ~CwdGuard() {
        std::error_code ec;
        fs::current_path(saved_, ec);
    }
    CwdGuard(const CwdGuard&) = delete;
    CwdGuard& operator=(const CwdGuard&) = delete;

private:
    fs::path saved_;
};

// Makes every AtomicFile::Write stop just before its rename while it lives.
class CrashBeforeRename {
public:
    CrashBeforeRename() {
        engine::AtomicFile::SetStepHook([](engine::AtomicFile::Step step, const fs::path&) {
            return step == engine::AtomicFile::Step::Rename ? engine::AtomicFile::kKilled
                                                            : engine::AtomicFile::kProceed;
        });
    }
    ~CrashBeforeRename() { engine::AtomicFile::SetStepHook(nullptr); }
    CrashBeforeRename(const CrashBeforeRename&) = delete;
    CrashBeforeRename& operator=(const CrashBeforeRename&) = delete;
};

// Sees every step of the file layer while it lives: records them, and answers each with `answer`
// (kProceed by default), so a test can fail or stop any single step without folder permissions.
class StepHook {
public:
    using Step = engine::AtomicFile::Step;
    struct Seen {
        Step step;
        fs::path file;
    };
    explicit StepHook(std::function<int(Step, const fs::path&)> answer = {}) : answer_(std::move(answer)) {
        engine::AtomicFile::SetStepHook([this](Step step, const fs::path& file) {
            std::lock_guard lock(mutex_);
            seen_.push_back({step, file});
            return answer_ ? answer_(step, file) : engine::AtomicFile::kProceed;
        });
    }
    ~StepHook() { engine::AtomicFile::SetStepHook(nullptr); }
    StepHook(const StepHook&) = delete;
    StepHook& operator=(const StepHook&) = delete;

    std::vector<Seen> Steps() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // "create-temp write-temp ..." of what was seen.
    std::string Names() const {
        std::string out;
        for (const Seen& s : Steps()) out += std::string(out.empty() ? "" : " ") + engine::AtomicFile::StepName(s.step);
        return out;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        seen_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    std::function<int(Step, const fs::path&)> answer_;
};

// Holds every write of one file at its first step until opened, so a test can queue saves behind it
// (or change scenes while it waits). Call Pass from the step hook.
class HoldWrites {
public:
    explicit HoldWrites(fs::path held) : held_(std::move(held)) {}
    // For the step hook: waits while closed when `file` is the temporary file of the held one.
    void Pass(engine::AtomicFile::Step step, const fs::path& file) {
        if (step != engine::AtomicFile::Step::CreateTemp || file.string().rfind(held_.string() + ".tmp-", 0) != 0)
            return;
        std::unique_lock lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void WaitUntilHeld() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return arrived_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    fs::path held_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
    bool open_ = false;
};

// Answers `err` to every step of kind `step`.
inline std::function<int(engine::AtomicFile::Step, const fs::path&)> FailStep(engine::AtomicFile::Step step, int err) {
    return [step, err](engine::AtomicFile::Step s, const fs::path&) {
        return s == step ? err : engine::AtomicFile::kProceed;
    };
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Names of the entries directly in `dir`, sorted.
inline std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace iotest
