#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Files the game can always make again (glyph atlases, the draw combinations earlier runs used), kept
// between runs in $XDG_CACHE_HOME/tarnway (~/.cache/tarnway), or DIR/cache under `--data-dir DIR`.
// Each file starts with its name and a version: a file of another version (another build, another
// font) reads as missing, and the next Write replaces it.
class CacheFile {
public:
    static std::filesystem::path Dir();
    // The contents after the header. False when the file is missing, not a regular file, larger than
    // maxBytes, unreadable or of another name or version.
    static bool Read(std::string_view name, std::string_view version, std::string& out,
                     std::size_t maxBytes = 16u << 20);
    // Replaces the file through a temporary one renamed over it, so a reader never sees half a file (a
    // cache needs no flush to disk). False, and a log line, when it cannot be written.
    static bool Write(std::string_view name, std::string_view version, std::string_view data);
};

} // namespace engine
