// Where the real binary finds its read-only data, and what it does without it.
#include "engine/io/DataPaths.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Sets TARNWAY_DATA_DIR for the runs of one test and puts back what was there.
class DataDirVariable {
public:
    explicit DataDirVariable(const fs::path& dir) {
        if (const char* v = std::getenv("TARNWAY_DATA_DIR")) saved_ = v;
        ::setenv("TARNWAY_DATA_DIR", dir.c_str(), 1);
    }
    ~DataDirVariable() {
        if (saved_)
            ::setenv("TARNWAY_DATA_DIR", saved_->c_str(), 1);
        else
            ::unsetenv("TARNWAY_DATA_DIR");
    }

private:
    std::optional<std::string> saved_;
};

TEST(GameDataScenario, WithoutItsDataTheGameSaysWhereItLookedAndStops) {
    const fs::path dir = FreshTempDir("no-game-data");
    fs::create_directories(dir / "empty");
    DataDirVariable variable(dir / "empty");
    EXPECT_EQ(RunGame({"--headless", "--frames", "5", "--data-dir", (dir / "save").string(), "--report",
                       (dir / "r.json").string()},
                      dir / "log.txt"),
              1);
    EXPECT_EQ(ReadAll(dir / "log.txt"), "tarnway: no data folder found (TARNWAY_DATA_DIR is " +
                                            (dir / "empty").string() + ": none holds race.json)\n");
    EXPECT_FALSE(fs::exists(dir / "r.json")) << "no run, so no report";
    EXPECT_FALSE(fs::exists(dir / "save")) << "nothing written before the data was found";

    // Asking for the version or the options needs no data.
    EXPECT_EQ(RunGame({"--version"}, dir / "version.txt"), 0);
    EXPECT_EQ(ReadAll(dir / "version.txt").rfind("tarnway 0.", 0), 0u) << ReadAll(dir / "version.txt");
    EXPECT_EQ(RunGame({"--help"}), 0);
}

TEST(GameDataScenario, TheVariableLeadsTheGameToAnotherDataFolder) {
    // A copy of the data without the store's catalogue: the store runs on its built-in stand-in and
    // says so, which shows the copy was read and not the build's own data.
    const fs::path dir = FreshTempDir("other-game-data");
    fs::copy(engine::DataPaths::GameDataDir(), dir / "data", fs::copy_options::recursive);
    fs::remove(dir / "data" / "store.json");
    DataDirVariable variable(dir / "data");
    ASSERT_EQ(RunGame({"--headless", "--scene", "SceneCarSelection", "--frames", "5", "--data-dir",
                       (dir / "save").string(), "--report", (dir / "r.json").string()},
                      dir / "log.txt"),
              0);
    const auto report = nlohmann::json::parse(ReadAll(dir / "r.json"));
    EXPECT_EQ(report["store"]["catalogue"], "built-in");
    EXPECT_NE(ReadAll(dir / "log.txt").find((dir / "data" / "store.json").string()), std::string::npos);
}

TEST(GameDataScenario, TheGaragesStoreSellsTheCatalogueOfTheData) {
    const fs::path dir = FreshTempDir("garage-data");
    ASSERT_EQ(RunGame({"--headless", "--scene", "SceneCarSelection", "--frames", "5", "--data-dir",
                       (dir / "save").string(), "--report", (dir / "r.json").string()}),
              0);
    const auto report = nlohmann::json::parse(ReadAll(dir / "r.json"));
    EXPECT_EQ(report["store"], nlohmann::json::parse(R"({"catalogue": "data", "cars": 8, "cars_owned": 1,
                                                         "cars_for_sale": 7})"));
    EXPECT_EQ(report["log_errors"], 0);
}

} // namespace
