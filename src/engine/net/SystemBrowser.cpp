#include "engine/net/SystemBrowser.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

// xdg-open gets the URL as a single argv entry, so nothing in it is ever seen by a shell.
bool OpenInSystemBrowser(const std::string& url) {
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error(std::string("OpenUrl: could not start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap the child so it does not linger as a zombie; xdg-open returns once the browser is asked.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace engine
