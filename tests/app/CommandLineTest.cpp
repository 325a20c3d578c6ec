/*
 * Runs ParseCommandLine on literal argument lists, with kGame as the options a game adds to the
 * engine's own. One test checks that a good line fills the typed fields and that game options can
 * be read back through Get and Has. The other walks a table of bad lines, which must return false
 * and leave a telling message in the error string.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// The bool says whether the option takes a value: mode consumes the next argument, so a bare
// --mode is refused, while debug-overlay stands alone and is asked for with Has.
const std::vector<GameOption> kGame = {{"mode", true, "race mode"}, {"debug-overlay", false, "overlay"}};

TEST(CommandLineTest, ParsesEngineAndGameOptions) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--scene", "SceneEngineDemo", "--frames", "600", "--dt", "0.02",
                                  "--seed", "7", "--data-dir", "/tmp/x", "--report", "r.json", "--mode", "race",
                                  "--debug-overlay", "--log-level", "warning"},
                                 kGame, c, error))
        << error;
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.scene, "SceneEngineDemo");
    EXPECT_EQ(*c.frames, 600);
    EXPECT_FLOAT_EQ(c.dt, 0.02f);
    EXPECT_EQ(c.seed, 7u);
    EXPECT_EQ(c.dataDir, "/tmp/x");
    EXPECT_EQ(c.report, "r.json");
    EXPECT_EQ(c.Get("mode"), "race");
    EXPECT_TRUE(c.Has("debug-overlay"));
    EXPECT_EQ(c.logLevel, engine::LogLevel::Warning);
}

TEST(CommandLineTest, RefusesBadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        // Only this part of the message has to appear, so the wording around it may change.
        std::string fragment;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless"}, "--headless needs --frames"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "0"}, "--frames needs a whole number"},
        {{"--seconds", "-1"}, "--seconds needs a number"},
        {{"--dt", "0"}, "--dt needs seconds"},
        {{"--log-level", "loud"}, "--log-level must be"},
        {{"--frames", "10", "--seconds", "1"}, "not both"},
        {{"--mode"}, "needs a value"},
    };
    for (const Case& k : cases) {
        CommandLine c;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(k.args, kGame, c, error)) << k.args[0];
        EXPECT_NE(error.find(k.fragment), std::string::npos) << error;
    }
}

} // namespace
