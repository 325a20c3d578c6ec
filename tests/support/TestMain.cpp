#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <cstring>
#include <link.h>

namespace {

// Whether Mesa's driver was loaded into this process (a test drew with GL).
bool GlDriverLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium"))) {
                *static_cast<bool*>(data) = true;
                return 1;
            }
            return 0;
        },
        &found);
    return found;
}

} // namespace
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
    // The leak checker stops every thread to scan them, and it can crash on the GL driver's threads
    // (seen on Mesa's software renderer under load, after every test had passed). A process that
    // drew with GL ends without it; every other test process is checked for leaks here.
    if (GlDriverLoaded()) {
        std::error_code gone;
        std::filesystem::remove_all(cache, gone);
        std::fflush(nullptr);
        _exit(result);
    }
    __lsan_do_leak_check();
#endif
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    return result;
}
