#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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
#if defined(__SANITIZE_ADDRESS__)
    // Leaks are checked now, while the GL driver's threads wait idle: at exit the driver tears them
    // down while the leak checker stops every thread, and the checker can crash on one half gone.
    __lsan_do_leak_check();
#endif
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    return result;
}
