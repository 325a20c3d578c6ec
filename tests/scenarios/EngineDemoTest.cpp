/*
 * Checks the demo scene from two sides. Three tests start the game through RunGame and judge it by
 * its exit code, its JSON report or its screenshot. The last builds an Engine in the test process,
 * so it can inject touches and read object positions between frames. Wherever a test goes on to
 * read a run's output, the exit code is asserted first, with the log as the failure message.
 */
#include "content/scenes/SceneEngineDemo.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/net/Image.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <fstream>
#include <sstream>

using namespace engine;

namespace {

TEST(EngineDemoScenario, HeadlessRunWritesTheReport) {
    auto dir = FreshTempDir("demo-report");
    ASSERT_EQ(RunGame({"--headless", "--scene", "SceneEngineDemo", "--frames", "600", "--report",
                       (dir / "r.json").string(), "--data-dir", (dir / "data").string()},
                      dir / "log.txt"),
              0)
        << ReadAll(dir / "log.txt");
    auto r = nlohmann::json::parse(ReadAll(dir / "r.json"));
    EXPECT_EQ(r["frames"], 600);
    // 600 frames make 10 simulated seconds, so a headless run advances 1/60 s per frame, however
    // long the frames really take.
    EXPECT_NEAR(r["sim_seconds"].get<double>(), 10.0, 1e-3);
    for (const char* key : {"wall_seconds", "peak_rss_mb", "log_errors"}) EXPECT_TRUE(r.contains(key)) << key;
    for (const char* key : {"min", "median", "p99", "max"}) EXPECT_TRUE(r["frame_cpu_ms"].contains(key)) << key;
    for (const char* key : {"first", "median", "p99", "max"}) EXPECT_TRUE(r["frame_wall_ms"].contains(key)) << key;
    EXPECT_TRUE(r.contains("slow_frames"));
    // From the start of the run to the end of its first frame: the first frame is part of it.
    EXPECT_GE(r["first_frame_done_s"].get<double>(), r["frame_wall_ms"]["first"].get<double>() / 1000);
    // The comparison above would also hold if both times were zero; this rules that out.
    EXPECT_GT(r["first_frame_done_s"].get<double>(), 0);
    EXPECT_EQ(r["log_errors"], 0);
}

TEST(EngineDemoScenario, BadCommandLinesExitWithTwo) {
    EXPECT_EQ(RunGame({"--bogus"}), 2);
    EXPECT_EQ(RunGame({"--headless"}), 2);
    // The frame count is given here, so the unknown scene name is what gets refused.
    EXPECT_EQ(RunGame({"--headless", "--frames", "1", "--scene", "NoSuchScene"}), 2);
}

TEST(EngineDemoScenario, ScreenshotShowsFogSkyFloorCrateAndButton) {
    auto dir = FreshTempDir("demo-shot");
    auto png = dir / "shot.png";
    ASSERT_EQ(RunGame({"--headless", "--scene", "SceneEngineDemo", "--frames", "240", "--screenshot", png.string(),
                       "--data-dir", (dir / "data").string()},
                      dir / "log.txt"),
              0)
        << ReadAll(dir / "log.txt");
    Image img = Image::Decode(ReadAll(png));
    ASSERT_TRUE(img.valid());
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // Four bytes per pixel, rows from the top: px(640, 20) reads from byte (20 * 1280 + 640) * 4 =
    // 104960. Nothing checks the range, so the size asserts must come first.
    auto px = [&](int x, int yFromTop) {
        const std::uint8_t* p = &img.rgba[static_cast<size_t>(yFromTop * img.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto sky = px(640, 20);
    EXPECT_NEAR(sky[0], 168, 12);
    EXPECT_NEAR(sky[1], 192, 12);
    EXPECT_NEAR(sky[2], 214, 12);
    auto floor = px(100, 600);
    EXPECT_GT(floor[1], floor[0] + 30) << "the floor is green";
    auto button = px(500, 640);
    EXPECT_GT(button[0], 200);
    EXPECT_LT(button[2], 90) << "the button is orange";
    // The crate has landed near the middle of the picture: some strongly red pixels there.
    int red = 0;
    // Every fourth pixel each way gives 45 rows of 65, 2925 samples; more than 20 must be red.
    for (int y = 300; y < 480; y += 4)
        for (int x = 520; x < 780; x += 4) {
            auto c = px(x, y);
            if (c[0] > 170 && c[1] < 110 && c[2] < 110) ++red;
        }
    EXPECT_GT(red, 20);
}

TEST(EngineDemoScenario, TouchOnTheGuiButtonDropsTheCrateAgain) {
    Engine engine;
    auto& input = engine.Add(std::make_unique<InputSystem>(InputSystemOptions{1280, 720, true, false}));
    engine.Add(std::make_unique<PhysicsWorld>());
    engine.scenes().Register("SceneEngineDemo", BuildSceneEngineDemo);
    engine.LoadSceneNow("SceneEngineDemo");
    // 240 steps of 1/60 s give the crate 4 s to fall.
    engine.RunFrames(240, 1 / 60.f);
    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_LT(crate->transform().position().y, 1.5f) << "it fell onto the floor";

    Camera* gui = GameObject::Find("GUI Camera")->GetComponent<Camera>();
    // Touches are injected in screen pixels, so the button's world position goes through the GUI
    // camera.
    Vector3 screen = gui->WorldToScreenPoint(GameObject::Find("btn_drop")->transform().position());
    input.InjectTouch(1, TouchPhase::Began, {screen.x, screen.y});
    // The injected touch takes effect in the next frame, so one must run before the crate is
    // checked.
    engine.Frame(1 / 60.f);
    EXPECT_GT(crate->transform().position().y, 6.f) << "the button put it back up";
    input.InjectTouchUp(1);
    engine.Frame(1 / 60.f);

    // A touch beside the button does nothing.
    engine.RunFrames(240, 1 / 60.f);
    // The crate has had 4 s to land again, so a height under 1.5 shows that this touch did not
    // lift it.
    input.InjectTouch(2, TouchPhase::Began, {40, 40});
    engine.Frame(1 / 60.f);
    EXPECT_LT(crate->transform().position().y, 1.5f);
}

} // namespace
