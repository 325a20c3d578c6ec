// Writes the game's icon as PNG files in the desktop's icon-theme layout:
//   tarnway-icon OUTDIR SIZE...   ->   OUTDIR/SIZExSIZE/apps/tarnway.png
// The build runs it so the installed icons are always the ones the window shows.
#include "content/icon/GameIcon.h"

#include <stb_image_write.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tarnway-icon OUTDIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
        if (ec != std::errc() || end != arg.data() + arg.size() || size < 1 || size > 4096) {
            std::fprintf(stderr, "tarnway-icon: '%s' is not a size between 1 and 4096\n", arg.c_str());
            return 2;
        }
        const std::filesystem::path dir = out / (arg + "x" + arg) / "apps";
        std::error_code fsError;
        std::filesystem::create_directories(dir, fsError);
        const auto pixels = content::DrawGameIcon(size);
        const std::string file = (dir / "tarnway.png").string();
        if (fsError || !stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::fprintf(stderr, "tarnway-icon: could not write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
