#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// True for "http://..." or "https://..." (scheme in any case) with something after the "//"
// and no control characters or spaces.
bool IsHttpUrl(std::string_view url);

// "file:///..." for an absolute path, every byte but letters, digits and "-._~/" percent-encoded.
std::string FileUrl(const std::filesystem::path& absolutePath);

// True for a "file://" URL of a regular file inside the game's data folder (DataPaths::GameDataDir()),
// once escapes, ".." and links are resolved: the pages the game ships (its privacy policy) open in
// the browser, nothing else on the disk does.
bool IsGamePageUrl(std::string_view url);

// Opens an http or https URL, or a page of the game's data folder, in the user's browser through
// xdg-open, without a shell. Any other URL is refused with a log line. Returns true when the launcher started, which says
// nothing about whether a browser showed the page.
bool OpenUrl(const std::string& url);

// Starts the browser for an already checked URL; returns false when it could not start.
using UrlLauncher = std::function<bool(const std::string& url)>;

// Replaces the launcher (tests capture URLs instead of opening a browser). An empty function
// restores the xdg-open launcher.
void SetUrlLauncher(UrlLauncher launcher);

} // namespace engine
