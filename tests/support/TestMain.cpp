#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    // Tests never touch the developer's own settings, caches or a sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // A cache folder of this run's own: what one test leaves there never changes another run.
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("tarnway-test-cache-" + std::to_string(::getpid()));
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    return result;
}
