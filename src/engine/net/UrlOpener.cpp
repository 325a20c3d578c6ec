/*
 * Decides which URLs may be opened and hands the accepted ones to a launcher. OpenUrl checks the
 * string first, then takes a copy of the launcher and calls it. FileUrl escapes a path into the
 * form that IsGamePageUrl decodes again and compares with the data folder. The launcher is the one
 * piece of shared state here, read and replaced under launcherMutex.
 */
#include "engine/net/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"
#include "engine/net/SystemBrowser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

std::mutex launcherMutex;
UrlLauncher launcher; // empty: the system browser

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
    // The cast keeps bytes from 0x80 up from being negative where char is signed, so raw UTF-8
    // passes.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

std::string FileUrl(const std::filesystem::path& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : absolutePath.generic_string()) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

bool IsGamePageUrl(std::string_view url) {
    if (!StartsWithNoCase(url, "file://")) return false;
    std::string path;
    for (std::size_t i = 7; i < url.size(); ++i) {
        char c = url[i];
        if (c == '%') {
            // Checking both digits first means std::stoi has a number to parse and cannot throw.
            if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
                return false;
            c = static_cast<char>(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        }
        // Tested after decoding, so "%3F" is refused just like a bare "?".
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '?' || c == '#') return false;
        path += c;
    }
    const std::filesystem::path& dataDir = DataPaths::GameDataDir();
    if (path.empty() || path[0] != '/' || dataDir.empty()) return false;
    std::error_code ec;
    const auto file = std::filesystem::canonical(path, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) return false;
    // The root is resolved too, or a data folder reached through a link would never match.
    const auto root = std::filesystem::canonical(dataDir, ec);
    if (ec) return false;
    // Inside means every part of the folder's path starts the file's path.
    auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    // With root /opt/game, /opt/game/a.html passes, while /opt/game2/a.html differs at the second
    // name and fails.
    return rootEnd == root.end() && fileAt != file.end();
}

bool OpenUrl(const std::string& url) {
    if (!IsHttpUrl(url) && !IsGamePageUrl(url)) {
        Log::Warning("OpenUrl: refused, only http and https URLs and the game's own pages are opened: \"" + url + "\"");
        return false;
    }
    UrlLauncher launch;
    {
        // Copied so the launcher runs unlocked and may itself call SetUrlLauncher without
        // deadlock.
        std::lock_guard lock(launcherMutex);
        launch = launcher;
    }
    const bool started = launch ? launch(url) : OpenInSystemBrowser(url);
    if (started) Log::Info("OpenUrl: " + url);
    return started;
}

void SetUrlLauncher(UrlLauncher newLauncher) {
    std::lock_guard lock(launcherMutex);
    launcher = std::move(newLauncher);
}

} // namespace engine
