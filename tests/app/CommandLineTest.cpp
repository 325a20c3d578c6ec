/*
 * Turns lists of argument strings into a CommandLine through ParseCommandLine, and then hands bad
 * ones to the game itself. The direct tests share one small table of game options, so engine
 * options and game options pass through the same call. A refusal is judged by a fragment of its
 * error text and by that text being one line. The last test starts the game through RunGame and
 * reads its exit code and its output file, which shows that a refusal reaches the user before a
 * data folder is made.
 */
#include "app/CommandLine.h"

#include "support/RunGame.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The cases below depend on these ranges, so a change here must be carried into them. The second
// field tells whether the option takes a value: --mode with nothing after it is refused, while
// --debug-overlay stands alone.
const std::vector<GameOption> kGame = {
    {"mode", true, "race mode", GameOption::OneOf({"oneway", "twoway", "race"})},
    {"car", true, "car", GameOption::WholeNumber(0, 7)},
    {"give-coins", true, "coins", GameOption::WholeNumber(1, 1000)},
    {"debug-overlay", false, "overlay"},
};

TEST(CommandLineTest, ParsesEngineAndGameOptions) {
    CommandLine c;
    std::string error;
    // Stops the test on a refusal, because the checks below dereference frames and read fields
    // that a failed parse need not have filled.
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
    // Game options are kept as text under their name without the dashes. The rule in the table
    // checks the value but does not convert it, so car 7 is read back as "7".
    EXPECT_EQ(c.Get("mode"), "race");
    EXPECT_TRUE(c.Has("debug-overlay"));
    EXPECT_EQ(c.logLevel, engine::LogLevel::Warning);
}

TEST(CommandLineTest, RefusesBadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        // Part of the expected message, enough to tell which rule refused the value, so the
        // wording around it can change without breaking the case.
        std::string fragment;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        // The error stays one line whatever the argument holds.
        {{"--bo\ngus\r"}, "unknown option '--bo\\x0agus\\x0d'"},
        {{"--headless"}, "--headless needs --frames"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "0"}, "--frames needs a whole number"},
        {{"--seconds", "-1"}, "--seconds needs a number"},
        {{"--dt", "0"}, "--dt needs seconds"},
        {{"--log-level", "loud"}, "--log-level must be"},
        {{"--frames", "10", "--seconds", "1"}, "not both"},
        {{"--mode"}, "needs a value"},
        // Values that would never end a run, or end it far from what was asked.
        {{"--seconds", "1e300"}, "--seconds needs a number above 0 and at most"},
        {{"--frames", "9223372036854775807"}, "--frames needs a whole number from 1 to"},
        {{"--dt", "1e-40"}, "--dt needs seconds between"},
        {{"--dt", "2"}, "--dt needs seconds between"},
        {{"--seconds", "0x10"}, "not '0x10'"},
        {{"--seconds", "inf"}, "--seconds needs"},
        {{"--seconds", "nan"}, "--seconds needs"},
        {{"--frames", " 10"}, "--frames needs"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--scene", ""}, "--scene needs a non-empty value"},
        {{"--report", ""}, "--report needs a non-empty value"},
        {{"--report", "/tmp"}, "--report needs a file name, not the folder '/tmp'"},
        {{"--screenshot", "/"}, "--screenshot needs a file name"},
        {{"--input-script", "/tmp"}, "--input-script needs a readable file; '/tmp'"},
        {{"--input-script", "/nonexistent/script.txt"}, "--input-script needs a readable file"},
        {{"--data-dir", ""}, "--data-dir needs a non-empty value"},
        {{"--data-dir", "/dev/null"}, "--data-dir needs a folder"},
        // Game options are checked by their own rules.
        {{"--car", "99"}, "--car needs a whole number from 0 to 7, not '99'"},
        {{"--car", "-1"}, "--car needs a whole number from 0 to 7"},
        {{"--car", "1.5"}, "--car needs a whole number"},
        {{"--give-coins", "x"}, "--give-coins needs a whole number from 1 to 1000, not 'x'"},
        {{"--give-coins", "0"}, "--give-coins needs a whole number"},
        {{"--mode", "x"}, "--mode needs one of oneway, twoway, race, not 'x'"},
        {{"--mode", ""}, "--mode needs one of"},
    };
    for (const Case& k : cases) {
        // New objects for each case, so an error text left by one refusal cannot satisfy the next.
        CommandLine c;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(k.args, kGame, c, error)) << k.args[0];
        EXPECT_NE(error.find(k.fragment), std::string::npos) << error;
        // The case with a newline inside its argument gives this check its point: that byte, value
        // 10, must come out as the characters \x0a.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// The ends of the ranges belong to them: car 7 passes under a rule of 0 to 7, and 1 coin under 1
// to 1000, where 0 coins is refused above.
TEST(CommandLineTest, AcceptsTheLimitsThemselves) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--frames", "100000000", "--dt", "0.0001", "--car", "7", "--give-coins", "1"}, kGame,
                                 c, error))
        << error;
    EXPECT_EQ(*c.frames, CommandLine::kMaxFrames);
    EXPECT_FLOAT_EQ(c.dt, 0.0001f);
    EXPECT_EQ(c.Get("car"), "7");
    // --frames and --seconds exclude each other, so the limit for seconds needs a second parse
    // into its own object.
    CommandLine s;
    ASSERT_TRUE(ParseCommandLine({"--seconds", "1e6", "--dt", "1", "-h"}, kGame, s, error)) << error;
    EXPECT_DOUBLE_EQ(*s.seconds, 1e6);
    EXPECT_TRUE(s.help);
}

TEST(CommandLineTest, HelpListsEveryOption) {
    const std::string help = CommandLineHelp(kGame);
    // An option that takes a value is listed with a placeholder after its name. Those from the
    // game table get VALUE, as in --car VALUE, and the flag --debug-overlay gets none.
    for (const char* name :
         {"--headless", "--frames N", "--dt S", "--input-script FILE", "--version", "--car VALUE", "--debug-overlay"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

// The game itself: every bad value stops it before its first frame with exit code 2 and one line.
TEST(CommandLineTest, TheGameExitsWithCode2OnEveryBadValue) {
    const auto dir = FreshTempDir("bad-options");
    // Just a path: nothing in this test creates the folder, so finding it after the loop would
    // mean that a run got as far as writing there.
    const std::string data = (dir / "data").string();
    const std::vector<std::vector<std::string>> cases = {
        {"--seconds", "1e300"},
        {"--frames", "9223372036854775807"},
        {"--dt", "1e-40"},
        {"--seconds", "0x10"},
        {"--car", "99"},
        {"--car", "-1"},
        {"--give-coins", "x"},
        {"--mode", "x"},
        {"--scene", ""},
        {"--report", ""},
        {"--input-script", dir.string()},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad[0] + " " + bad[1]);
        std::vector<std::string> args = {"--headless", "--frames", "2", "--data-dir", data};
        // The usual --frames 2 satisfies --headless and keeps a run short should a bad value be
        // accepted. It is left out when the bad option is itself --frames or --seconds, since the
        // refusal could then be about the pair and not about the value.
        if (bad[0] == "--frames" || bad[0] == "--seconds") args = {"--headless", "--data-dir", data};
        args.insert(args.end(), bad.begin(), bad.end());
        // The same file serves all the cases, and the one-line check counts on its holding the
        // output of the latest run alone.
        const auto log = dir / "out.txt";
        EXPECT_EQ(RunGame(args, log), 2);
        std::ifstream in(log);
        std::string first, second;
        std::getline(in, first);
        EXPECT_NE(first.find(bad[0]), std::string::npos) << first;
        // A newline that ends the first line does not count as a second one: getline fails when
        // nothing follows it.
        EXPECT_FALSE(std::getline(in, second)) << "more than one line: " << second;
    }
    // Nothing was started: no settings or progress folder.
    EXPECT_FALSE(std::filesystem::exists(data));
    std::filesystem::remove_all(dir);
}

} // namespace
