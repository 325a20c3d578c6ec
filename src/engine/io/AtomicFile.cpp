#include "engine/io/AtomicFile.h"

#include "engine/core/Log.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> tempCounter{0};

std::mutex hookMutex;
std::function<int(AtomicFile::Step, const fs::path&)> stepHook;
// Inside a function: the web layer sets it from a static initializer, before main.
std::function<void(const fs::path&)>& SavedHook() {
    static std::function<void(const fs::path&)> hook;
    return hook;
}

// What the step hook says about `step` (kProceed without a hook).
int Ask(AtomicFile::Step step, const fs::path& file) {
    std::function<int(AtomicFile::Step, const fs::path&)> hook;
    {
        std::lock_guard lock(hookMutex);
        hook = stepHook;
    }
    return hook ? hook(step, file) : AtomicFile::kProceed;
}

constexpr const char* kTempMark = ".tmp-";

std::string Reason(int err) { return std::generic_category().message(err); }

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

fs::path FolderOf(const fs::path& path) {
    fs::path dir = path.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

int SyncRetry(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Makes a rename in `dir` survive a power cut. Returns 0 or the errno.
int SyncFolder(const fs::path& dir) {
    if (int injected = Ask(AtomicFile::Step::FlushFolder, dir); injected != AtomicFile::kProceed)
        return injected == AtomicFile::kKilled ? EINTR : injected;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = SyncRetry(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot flush a folder at all; the rename is then as durable as they allow.
    if (err == EINVAL || err == ENOTSUP) err = 0;
    return err;
}

// rename() that fails with EEXIST instead of replacing `to`. Returns 0 or the errno.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // No renameat2 flags here: a hard link refuses an existing name just the same.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST || errno == ENOENT) return errno;
    // No hard links either (folders, FAT-like storage): check, then rename. Racy, but nothing
    // else renames files into our folders.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

bool AtomicFile::Write(const fs::path& path, std::string_view contents) {
    // Unique per process and call, so two saves of the same file never share a temporary file.
    fs::path temp = path;
    temp += kTempMark + std::to_string(::getpid()) + "-" + std::to_string(tempCounter.fetch_add(1));

    auto killed = [&](Step step) {
        Log::Warning("Simulated stop while saving " + Quoted(path) + " at " + StepName(step) + ": " + Quoted(temp) +
                     " left as it is");
        return false;
    };
    auto fail = [&](const char* step, int err) {
        ::unlink(temp.c_str());
        Log::Error("Cannot save " + Quoted(path) + ": " + step + ": " + Reason(err));
        return false;
    };
    // The hook's answer for a step: true to go on; otherwise the write has ended (killed or failed).
    int fd = -1;
    auto proceed = [&](Step step, const fs::path& file, const char* what, bool& result) {
        int injected = Ask(step, file);
        if (injected == kProceed) return true;
        if (injected == kKilled) {
            if (fd >= 0) ::close(fd);
            result = killed(step);
            return false;
        }
        if (fd >= 0) ::close(fd);
        result = fail(what, injected);
        return false;
    };
    bool result = false;

    if (!proceed(Step::CreateTemp, temp, "creating the temporary file", result)) return result;
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot save " + Quoted(path) + ": creating " + Quoted(temp) + ": " + Reason(errno));
        return false;
    }

    // Keep the permissions of the file being replaced (a player may have locked it down).
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    if (!proceed(Step::WriteTemp, temp, "writing the temporary file", result)) return result;
    if (!WriteAll(fd, contents)) {
        int err = errno;
        ::close(fd);
        return fail("writing the temporary file", err);
    }
    if (!proceed(Step::FlushTemp, temp, "flushing the temporary file", result)) return result;
    if (SyncRetry(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("flushing the temporary file", err);
    }
    if (!proceed(Step::CloseTemp, temp, "closing the temporary file", result)) return result;
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("closing the temporary file", errno);

    if (!proceed(Step::Rename, path, "replacing the file", result)) return result;
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replacing the file", errno);

    // The new contents are in place; without the folder flush a power cut could still bring back
    // the old file, so the caller is told the save is not safe yet.
    if (int err = SyncFolder(FolderOf(path)); err != 0) {
        if (err == EINTR) return killed(Step::FlushFolder);
        Log::Error("Saved " + Quoted(path) + " but could not flush its folder: " + Reason(err));
        return false;
    }
    std::function<void(const fs::path&)> saved;
    {
        std::lock_guard lock(hookMutex);
        saved = SavedHook();
    }
    if (saved) saved(path);
    return true;
}

AtomicFile::ReadResult AtomicFile::ReadFile(const fs::path& path, std::size_t limit) {
    ReadResult r;
    auto refuse = [&](ReadStatus status, std::string reason) {
        r.status = status;
        r.reason = std::move(reason);
        Log::Error("Cannot read " + Quoted(path) + ": " + r.reason);
        return r;
    };
    // Non-blocking, so a pipe with no writer cannot hold the game before its first frame.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return r; // Missing, not an error: the first run has no files yet
        return refuse(errno == EISDIR ? ReadStatus::NotAFile : ReadStatus::Unreadable, Reason(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return refuse(ReadStatus::Unreadable, Reason(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse(ReadStatus::NotAFile, "is not a regular file (left where it is)");
    }
    const std::string tooLarge = "is larger than " + std::to_string(limit) + " bytes (left where it is)";
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        return refuse(ReadStatus::TooLarge, tooLarge);
    }
    r.text.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            r.text.clear();
            return refuse(ReadStatus::Unreadable, Reason(err));
        }
        r.text.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (r.text.size() > limit) {
            ::close(fd);
            r.text.clear();
            return refuse(ReadStatus::TooLarge, tooLarge);
        }
    }
    ::close(fd);
    r.status = ReadStatus::Ok;
    return r;
}

std::optional<std::string> AtomicFile::Read(const fs::path& path, std::size_t limit) {
    ReadResult r = ReadFile(path, limit);
    if (!r.ok()) return std::nullopt;
    return std::move(r.text);
}

bool AtomicFile::EnsureDir(const fs::path& path) {
    if (path.empty()) {
        Log::Error("Cannot create a folder with an empty path");
        return false;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) {
        Log::Error("Cannot create folder " + Quoted(path) + ": " + ec.message());
        return false;
    }
    if (!fs::is_directory(path, ec)) {
        Log::Error("Cannot create folder " + Quoted(path) + ": something else has that name");
        return false;
    }
    return true;
}

const char* AtomicFile::AsideWord(Aside why) {
    switch (why) {
    case Aside::Damaged: return "corrupt";
    case Aside::OtherKey: return "other-key";
    case Aside::NoKey: return "no-key";
    case Aside::DroppedValues: return "dropped-values";
    }
    return "corrupt";
}

bool AtomicFile::IsKeptAside(std::string_view fileName) {
    for (Aside why : {Aside::Damaged, Aside::OtherKey, Aside::NoKey, Aside::DroppedValues}) {
        const std::string mark = std::string(".") + AsideWord(why) + "-";
        const size_t at = fileName.rfind(mark);
        if (at == std::string_view::npos || at == 0) continue;
        // "YYYYMMDD-HHMMSS", then "-N" when an earlier copy had the same second.
        const std::string_view stamp = fileName.substr(at + mark.size());
        if (stamp.size() < 15 || stamp[8] != '-') continue;
        if (stamp.find_first_not_of("0123456789-") == std::string_view::npos) return true;
    }
    return false;
}

fs::path AtomicFile::MoveAside(const fs::path& path, std::string_view reason, Aside why) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    fs::path base = path;
    base += std::string(".") + AsideWord(why) + "-";
    base += stamp;
    for (int n = 0; n < 1000; ++n) {
        fs::path target = base;
        if (n > 0) target += "-" + std::to_string(n);
        int err = Ask(Step::MoveAside, target);
        if (err == kKilled) return {};
        if (err == kProceed) err = RenameNoReplace(path, target);
        if (err == 0) {
            SyncFolder(FolderOf(path));
            Log::Warning("Moved " + Quoted(path) + " aside to " + Quoted(target) + " (" + std::string(reason) + ")");
            return target;
        }
        if (err != EEXIST) {
            Log::Error("Cannot move " + Quoted(path) + " aside to " + Quoted(target) + ": " + Reason(err));
            return {};
        }
    }
    Log::Error("Cannot move " + Quoted(path) + " aside: too many earlier copies");
    return {};
}

int AtomicFile::RemoveLeftovers(const fs::path& dir) {
    std::error_code ec;
    int removed = 0;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        size_t mark = name.rfind(kTempMark);
        if (mark == std::string::npos || mark == 0) continue;
        // "<pid>-<n>", digits only: nothing else of ours or the player's has that shape.
        const std::string tail = name.substr(mark + std::char_traits<char>::length(kTempMark));
        size_t dash = tail.find('-');
        if (dash == std::string::npos || dash == 0 || dash + 1 == tail.size() ||
            tail.find_first_not_of("0123456789-") != std::string::npos || tail.find('-', dash + 1) != std::string::npos)
            continue;
        long pid = std::strtol(tail.substr(0, dash).c_str(), nullptr, 10);
        // A write of this process or of another copy of the game still running is not a leftover.
        if (pid == ::getpid() || (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0)) continue;
        std::error_code rec;
        if (!it->is_regular_file(rec)) continue;
        if (fs::remove(it->path(), rec)) {
            ++removed;
            Log::Info("Removed " + Quoted(it->path()) + ", left by a save that was interrupted");
        } else if (rec) {
            Log::Warning("Cannot remove the leftover " + Quoted(it->path()) + ": " + rec.message());
        }
    }
    return removed;
}

const char* AtomicFile::StepName(Step step) {
    switch (step) {
    case Step::CreateTemp: return "create-temp";
    case Step::WriteTemp: return "write-temp";
    case Step::FlushTemp: return "flush-temp";
    case Step::CloseTemp: return "close-temp";
    case Step::Rename: return "rename";
    case Step::FlushFolder: return "flush-folder";
    case Step::MoveAside: return "move-aside";
    }
    return "?";
}

void AtomicFile::SetStepHook(std::function<int(Step, const fs::path&)> hook) {
    std::lock_guard lock(hookMutex);
    stepHook = std::move(hook);
}

void AtomicFile::SetSavedHook(std::function<void(const fs::path&)> hook) {
    std::lock_guard lock(hookMutex);
    SavedHook() = std::move(hook);
}

} // namespace engine
