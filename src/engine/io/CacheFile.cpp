/*
 * Keeps data that can be rebuilt as one file per name, with a header line in front that must match
 * exactly before the rest is handed out. Reading and writing both check the name and work out the
 * folder afresh on each call. A failed read is silent, while a failed write logs.
 */
#include "engine/io/CacheFile.h"

#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Header("glyphs", "3") gives "tarnway cache glyphs 3" and a newline, 23 bytes. The newline keeps
// version "3" from matching a file of version "31".
std::string Header(std::string_view name, std::string_view version) {
    return "tarnway cache " + std::string(name) + " " + std::string(version) + "\n";
}

// A name is one plain file in the cache folder, nothing that climbs out of it.
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace

fs::path CacheFile::Dir() {
    const fs::path over = DataPaths::DataDirOverride();
    if (!over.empty()) return over / "cache";
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tarnway";
    const char* home = std::getenv("HOME");
    std::error_code ec;
    // If the working folder can't be read either, base is empty and the result is a relative path.
    const fs::path base = home && *home ? fs::path(home) : fs::current_path(ec);
    return base / ".cache" / "tarnway";
}

bool CacheFile::Read(std::string_view name, std::string_view version, std::string& out, std::size_t maxBytes) {
    if (!PlainName(name)) return false;
    const fs::path path = Dir() / name;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const auto size = fs::file_size(path, ec);
    const std::string header = Header(name, version);
    // The size test comes before the subtraction, which is unsigned and would wrap. The limit
    // covers the data alone: with a 23-byte header and maxBytes 100, 123 bytes still pass.
    if (ec || size < header.size() || size - header.size() > maxBytes) return false;
    std::ifstream in(path, std::ios::binary);
    std::string all(static_cast<std::size_t>(size), '\0');
    if (!in.read(all.data(), static_cast<std::streamsize>(all.size()))) return false;
    if (all.compare(0, header.size(), header) != 0) return false;
    // Reached only after every check, so a failed read leaves out unchanged.
    out.assign(all, header.size());
    return true;
}

bool CacheFile::Write(std::string_view name, std::string_view version, std::string_view data) {
    if (!PlainName(name)) {
        Log::Error("cache: '" + std::string(name) + "' is not a file name");
        return false;
    }
    const fs::path dir = Dir();
    std::error_code ec;
    // An error here isn't tested, as opening the temporary file then fails and the flush check
    // below reports it.
    fs::create_directories(dir, ec);
    const fs::path path = dir / name;
    const fs::path temp = dir / (std::string(name) + ".tmp" + std::to_string(::getpid()));
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        const std::string header = Header(name, version);
        f.write(header.data(), static_cast<std::streamsize>(header.size()));
        f.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!f.flush()) {
            Log::Warning("cache: cannot write " + temp.string());
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        // Logged before the removal, which overwrites ec.
        Log::Warning("cache: cannot replace " + path.string() + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace engine
