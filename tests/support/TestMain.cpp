#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv) {
    // Tests never touch the developer's own settings or a sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
