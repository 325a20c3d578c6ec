#include "engine/io/AtomicFile.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> tempCounter{0};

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
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter.fetch_add(1));

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot save " + Quoted(path) + ": creating " + Quoted(temp) + ": " + Reason(errno));
        return false;
    }
    auto fail = [&](const char* step, int err) {
        ::unlink(temp.c_str());
        Log::Error("Cannot save " + Quoted(path) + ": " + step + ": " + Reason(err));
        return false;
    };

    // Keep the permissions of the file being replaced (a player may have locked it down).
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    if (!WriteAll(fd, contents)) {
        int err = errno;
        ::close(fd);
        return fail("writing the temporary file", err);
    }
    if (SyncRetry(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("flushing the temporary file", err);
    }
    if (::close(fd) != 0) return fail("closing the temporary file", errno);

    if (failBeforeRename && failBeforeRename()) {
        Log::Warning("Simulated crash while saving " + Quoted(path) + ": " + Quoted(temp) + " left behind");
        return false;
    }

    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replacing the file", errno);

    // The new contents are in place; without the folder flush a power cut could still bring back
    // the old file, so the caller is told the save is not safe yet.
    if (int err = SyncFolder(FolderOf(path)); err != 0) {
        Log::Error("Saved " + Quoted(path) + " but could not flush its folder: " + Reason(err));
        return false;
    }
    return true;
}

std::optional<std::string> AtomicFile::Read(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::Error("Cannot read " + Quoted(path) + ": " + Reason(errno));
        return std::nullopt;
    }
    std::string out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) out.reserve(static_cast<size_t>(st.st_size));

    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Log::Error("Cannot read " + Quoted(path) + ": " + Reason(err));
            return std::nullopt;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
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

fs::path AtomicFile::MoveAside(const fs::path& path, std::string_view reason) {
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    fs::path base = path;
    base += ".corrupt-";
    base += stamp;
    for (int n = 0; n < 1000; ++n) {
        fs::path target = base;
        if (n > 0) target += "-" + std::to_string(n);
        int err = RenameNoReplace(path, target);
        if (err == 0) {
            SyncFolder(FolderOf(path));
            Log::Warning("Moved damaged file " + Quoted(path) + " aside to " + Quoted(target) + " (" +
                         std::string(reason) + ")");
            return target;
        }
        if (err != EEXIST) {
            Log::Error("Cannot move damaged file " + Quoted(path) + " aside to " + Quoted(target) + ": " +
                       Reason(err));
            return {};
        }
    }
    Log::Error("Cannot move damaged file " + Quoted(path) + " aside: too many earlier copies");
    return {};
}

} // namespace engine
