/*
 * Checks that a URL is http or https and passes it to a launcher, either the one set through
 * SetUrlLauncher or xdg-open. OpenUrl makes the check before any launcher sees the URL. The
 * launcher is shared between threads under a mutex.
 */
#include "engine/net/UrlOpener.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// xdg-open gets the URL as a single argv entry, so nothing in it is ever seen by a shell.
bool LaunchWithXdgOpen(const std::string& url) {
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno.
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error(std::string("OpenUrl: could not start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap the child so it does not linger as a zombie; xdg-open returns once the browser is asked.
    std::thread([pid] {
        // The thread outlives this call, so pid is captured by value. A wait interrupted by a
        // signal is repeated.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::mutex launcherMutex;
UrlLauncher launcher; // empty: xdg-open

} // namespace

bool IsHttpUrl(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else
        return false;
    if (url.size() == rest) return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and be refused
    // as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool OpenUrl(const std::string& url) {
    if (!IsHttpUrl(url)) {
        Log::Warning("OpenUrl: refused, only http and https URLs are opened: \"" + url + "\"");
        return false;
    }
    // Copied out so the launcher runs unlocked; one that calls SetUrlLauncher would otherwise
    // deadlock.
    UrlLauncher launch;
    {
        std::lock_guard lock(launcherMutex);
        launch = launcher;
    }
    const bool started = launch ? launch(url) : LaunchWithXdgOpen(url);
    if (started) Log::Info("OpenUrl: " + url);
    return started;
}

void SetUrlLauncher(UrlLauncher newLauncher) {
    std::lock_guard lock(launcherMutex);
    launcher = std::move(newLauncher);
}

} // namespace engine
