// The developer overlay: its buttons tapped through its own camera, the stored text size and
// visibility across a restart, the clock stopped by its menu (in a real race too), the log and coins
// buttons, one overlay at a time across scene loads, and the data switch that turns it on.
#include "MenuTestSupport.h"

#include "content/menus/DebugOverlay.h"
#include "engine/io/IoTestSupport.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Window.h"
#include "market/Store.h"
#include "menus/DebugGui.h"
#include "scenarios/RaceScene.h"
#include "startup/Debug.h"
#include "support/LogCapture.h"
#include "support/ShotWindow.h"
#include "support/NeedsGl.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Taps on the overlay's own buttons, by name, through its camera.
struct OverlayFinger {
    engine::Engine& engine;
    engine::InputSystem& input;

    DebugGui* Gui() const { return DebugGui::Instance(); }
    // Inactive children are searched too, so a button is found while the menu that holds it is
    // closed.
    GameObject* Button(const std::string& name) const {
        for (auto* box : Gui()->gameObject().GetComponentsInChildren<engine::BoxCollider>(true))
            if (box->gameObject().name() == name) return &box->gameObject();
        return nullptr;
    }
    // A missing button is reported as a failure and the point falls outside the screen, so the
    // test goes on without touching a null pointer.
    Vector2 PointOf(const std::string& name) const {
        GameObject* b = Button(name);
        EXPECT_NE(b, nullptr) << name;
        if (!b) return {-1, -1};
        const Vector3 p = Gui()->_camera->WorldToScreenPoint(b->GetComponent<engine::BoxCollider>()->worldCenter());
        return {p.x, p.y};
    }
    // The press and the release get a frame of their own, so a tap takes two frames. The point is
    // worked out anew for each tap, after whatever has moved, scaled or been rebuilt since.
    void Tap(const std::string& name, float dt = 1.f / 60) {
        input.InjectTouch(3, engine::TouchPhase::Began, PointOf(name));
        engine.Frame(dt);
        input.InjectTouchUp(3);
        engine.Frame(dt);
    }
};

class DebugGuiTest : public menutest::MenuStage {
protected:
    DebugGuiTest() { Debug::Reset(); }
    // The log and the time scale are static and outlive a test. A test that ends with the menu
    // open would otherwise leave the clock at 0 for the next one.
    ~DebugGuiTest() override {
        Debug::Reset();
        engine::Time::setTimeScale(1);
    }
    DebugGui* Open() {
        EXPECT_NE(CreateDebugOverlay(), nullptr);
        Frame();
        return DebugGui::Instance();
    }
    // The overlay goes as when the game quits; the next one is a fresh start.
    void Restart() {
        // Immediate, because the old instance has to be gone before the next is created;
        // CreateDebugOverlay would hand back the old one. What carries over is in PlayerPrefs.
        engine::DestroyImmediate(&DebugGui::Instance()->gameObject());
        ASSERT_EQ(DebugGui::Instance(), nullptr);
        Open();
    }
    float TextScale() const { return DebugGui::Instance()->_text->transform().localScale().x; }

    OverlayFinger finger{engine, *input};
};

TEST_F(DebugGuiTest, StartsWithTheMenuHiddenAndTheTextOffAndCollectsTheLog) {
    DebugGui* gui = Open();
    ASSERT_NE(gui, nullptr);
    EXPECT_FALSE(gui->menuShown());
    EXPECT_FALSE(gui->textShown());
    EXPECT_FALSE(gui->_textFPS->activeSelf()) << "the frame rate follows the text";
    EXPECT_TRUE(gui->gameObject().persistent());
    Debug::Log("car spawned");
    Frame();
    // A logged line comes with a newline in front, and the label is filled even while the text is
    // hidden.
    EXPECT_EQ(gui->_text->text(), "\ncar spawned") << "collecting started with the overlay";
}

TEST_F(DebugGuiTest, TwoPressesOfSizePlusAndARestartShowTheTextAt121Percent) {
    Open();
    const float sceneSize = TextScale();
    finger.Tap("btnMenu");
    finger.Tap("btnSize+");
    finger.Tap("btnSize+");
    // Two steps multiply to 1.1 x 1.1 = 1.21. The preference holds that factor relative to the
    // scene's own size, so a restart has to apply it once to the original scale. A step down gives
    // 1.21 / 1.1 = 1.1, undoing one step up.
    EXPECT_NEAR(TextScale(), sceneSize * 1.21f, 1e-5f);
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(DebugGui::kSizeKey, 0), 1.21f, 1e-5f);
    Restart();
    EXPECT_NEAR(TextScale(), sceneSize * 1.21f, 1e-5f);
    // The menu is closed again after a restart, and its buttons respond only while it is open.
    finger.Tap("btnMenu");
    finger.Tap("btnSize-");
    EXPECT_NEAR(TextScale(), sceneSize * 1.1f, 1e-5f);
    EXPECT_NEAR(engine::PlayerPrefs::GetFloat(DebugGui::kSizeKey, 0), 1.1f, 1e-5f);
}

TEST_F(DebugGuiTest, ShowTogglesTextAndFrameRateAndIsRememberedAcrossARestart) {
    DebugGui* gui = Open();
    finger.Tap("btnMenu");
    finger.Tap("btnShow");
    EXPECT_TRUE(gui->textShown());
    EXPECT_TRUE(gui->_textFPS->activeSelf());
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DebugGui::kActiveKey, -1), 1);
    // The menu is still open, so the time scale is 0 during these 40 frames; the read-out reaches
    // 60 FPS only if it measures unscaled time.
    Frames(40); // over half a second: the read-out has a number
    EXPECT_EQ(gui->_textFPS->GetComponentInChildren<engine::TextMesh>()->text(), "60 FPS");
    Restart();
    EXPECT_TRUE(DebugGui::Instance()->textShown());
    finger.Tap("btnMenu");
    finger.Tap("btnShow");
    EXPECT_FALSE(DebugGui::Instance()->textShown());
    EXPECT_FALSE(DebugGui::Instance()->_textFPS->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DebugGui::kActiveKey, -1), 0);
}

TEST_F(DebugGuiTest, TheMenuStopsTheClockAndClosingRestoresWhateverItWas) {
    DebugGui* gui = Open();
    // The scale to give back is the one met on opening, not a fixed 1. The tiny value is the one a
    // race's countdown runs at, and 0.5 stands for any other.
    for (float scale : {1.f, 0.00001f, 0.5f}) {
        SCOPED_TRACE(scale);
        engine::Time::setTimeScale(scale);
        finger.Tap("btnMenu");
        EXPECT_TRUE(gui->menuShown());
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        EXPECT_EQ(gui->_lastTimeScale, scale);
        Key(engine::KeyCode::Escape);
        EXPECT_TRUE(gui->menuShown()) << "the back key does nothing here";
        finger.Tap("btnMenu");
        EXPECT_FALSE(gui->menuShown());
        EXPECT_EQ(engine::Time::timeScale(), scale);
    }
}

TEST_F(DebugGuiTest, ClearLeavesTheWordClearAndHiddenButtonsDoNothing) {
    DebugGui* gui = Open();
    Debug::Log("one");
    Debug::Log("two");
    // The point is taken while the button is hidden, and the touch there must leave both lines in
    // the log.
    const Vector2 clearAt = finger.PointOf("btnClear");
    input->InjectTouch(3, engine::TouchPhase::Began, clearAt); // the menu is closed
    Frame();
    input->InjectTouchUp(3);
    Frame();
    EXPECT_EQ(Debug::getLog(), "\none\ntwo");
    finger.Tap("btnMenu");
    finger.Tap("btnClear");
    // Clearing replaces the log with this word, without the newline that a logged line would
    // bring.
    EXPECT_EQ(Debug::getLog(), "Clear()");
    Frame(); // the label follows on the next frame
    EXPECT_EQ(gui->_text->text(), "Clear()");
}

TEST_F(DebugGuiTest, CoinsAddHalfAMillionAndSave) {
    Market::Store* store = engine::GameObject::Create("Store")->AddComponent<Market::Store>();
    Frame();
    store->SetCoins(1234);
    Open();
    finger.Tap("btnMenu");
    finger.Tap("btnCoins");
    // 1234 + 500000 = 501234. The file is read right after the tap, so the button has to save
    // within the tap's two frames.
    EXPECT_FLOAT_EQ(store->Coins(), 501234.f);
    std::ifstream in(*store->SaveFileLocation());
    ASSERT_TRUE(in) << "saved";
    EXPECT_EQ(nlohmann::json::parse(in)["Currencies"]["coin"]["Stock"], "501234");
}

TEST_F(DebugGuiTest, WithoutAStoreCoinsDoNothing) {
    LogCapture log;
    Open();
    finger.Tap("btnMenu");
    finger.Tap("btnCoins");
    EXPECT_TRUE(log.Contains("no store"));
}

TEST_F(DebugGuiTest, OneOverlayAtATimeAcrossSceneLoads) {
    engine.scenes().Register("Elsewhere", [] { engine::GameObject::Create("Thing"); });
    GameObject* first = CreateDebugOverlay();
    Frame();
    EXPECT_EQ(CreateDebugOverlay(), first) << "a second call builds nothing";
    // A second overlay made some other way destroys itself as it wakes.
    GameObject* copy = engine::GameObject::Create("DebugGui copy");
    copy->AddComponent<DebugGui>();
    // The copy is destroyed during the frame, so it is watched through a Ref, which turns false;
    // the raw pointer must not be used after that.
    engine::Ref<GameObject> copyRef(copy);
    Frame();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(&DebugGui::Instance()->gameObject(), first);
    EXPECT_EQ(engine::FindObjectsOfType<DebugGui>().size(), 1u);

    engine::Ref<GameObject> firstRef(first);
    // The new scene makes only a Thing, so an overlay found afterwards must be the one that was
    // kept.
    engine.LoadSceneNow("Elsewhere");
    Frame();
    EXPECT_TRUE(firstRef) << "kept across the scene load";
    EXPECT_EQ(DebugGui::Instance(), first->GetComponent<DebugGui>());
}

TEST_F(DebugGuiTest, AfterASceneLoadInAWiderWindowThePillKeepsToTheLeftEdgeAndStillOpensTheMenu) {
    engine.scenes().Register("Elsewhere", [] { engine::GameObject::Create("Thing"); });
    Open();
    const Vector2 before = finger.PointOf("btnMenu");
    engine::Screen::SetSurfaceSize(1920, 720);
    engine.LoadSceneNow("Elsewhere");
    Frame();
    ASSERT_EQ(engine::Screen::width(), 1920);
    const Vector2 after = finger.PointOf("btnMenu");
    // Points are in pixels counted from the left edge, so an unchanged x means an unchanged
    // distance to it. A pill tied to the middle would move by half the added width.
    EXPECT_NEAR(after.x, before.x, 0.5f) << "as far from the new left edge as from the old one";
    EXPECT_NEAR(after.y, before.y, 0.5f);
    finger.Tap("btnMenu");
    EXPECT_TRUE(DebugGui::Instance()->menuShown());
}

TEST(DebugOverlayData, TheDataSwitchReadsOffUnlessItSaysTrue) {
    iotest::TempDir dir;
    struct Case {
        const char* name;
        const char* text; // null: no file
        bool on;
        const char* logged;
    } cases[] = {
        {"on", R"({"debug_overlay": true})", true, nullptr},
        {"off", R"({"debug_overlay": false})", false, nullptr},
        {"missing", nullptr, false, "cannot be read"},
        {"garbled", R"({"debug_overlay": tr)", false, "not valid JSON"},
        {"text", R"({"debug_overlay": "yes"})", false, "true or false"},
        {"absent", R"({"other": 1})", false, "true or false"},
        {"array", R"([true])", false, "true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir / (std::string(c.name) + ".json");
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the reader opens the file.
        if (c.text) std::ofstream(file) << c.text;
        // A capture per case, so that a warning from an earlier row cannot spoil the check that
        // the plain true and false rows log nothing.
        LogCapture log;
        EXPECT_EQ(DebugOverlayEnabledInData(file), c.on);
        if (c.logged)
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged));
        else
            EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_FALSE(DebugOverlayEnabledInData()) << "the shipped data keeps it off";
}

// --- In a real race ---

class DebugGuiRace : public racetest::RaceScene {
protected:
    // An assertion that fails with the menu open would otherwise leave the clock stopped for later
    // tests.
    ~DebugGuiRace() override { engine::Time::setTimeScale(1); }
    OverlayFinger Finger() { return {engine, *engine.Get<engine::InputSystem>()}; }
};

TEST_F(DebugGuiRace, OpeningTheMenuFreezesTheRaceAndClosingGivesBackItsClock) {
    ASSERT_NE(Load(), nullptr);
    ASSERT_NE(CreateDebugOverlay(), nullptr);
    Frames(2);
    OverlayFinger finger = Finger();
    // In the countdown, at its very small time scale.
    ASSERT_EQ(game->getGameState(), eGameState::begin);
    finger.Tap("btnMenu");
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    finger.Tap("btnMenu");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);

    ASSERT_GE(RunUntil(eGameState::play), 0);
    Frames(30);
    finger.Tap("btnMenu");
    Frames(2); // the last travel of the car, measured before the stop, is booked
    // Taken with the clock already stopped, so the 120 frames that follow must change none of
    // these values.
    const float timer = game->_timer, distance = game->_distance;
    const float z = game->getPlayerCar()->transform().position().z;
    Frames(120);
    EXPECT_EQ(game->_timer, timer) << "the clock stands";
    EXPECT_EQ(game->_distance, distance);
    EXPECT_EQ(game->getPlayerCar()->transform().position().z, z) << "the car stands";
    finger.Tap("btnMenu");
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    Frames(30);
    // The timer counts down, so running again means a smaller value.
    EXPECT_LT(game->_timer, timer) << "and runs again";
}

// The overlay over a race with its menu open and the log shown, for a look by eye
// ($TARNWAY_HUD_SHOTS or /tmp, debug_overlay.png).
TEST_F(DebugGuiRace, PictureWithTheMenuOpen) {
    engine::Window* window = testsupport::ShotWindow();
    if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no OpenGL context could be made";
    auto* renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
    if (!renderer->ready()) TARNWAY_SKIP_WITHOUT_GL() << "renderer not ready";
    ASSERT_NE(Load(), nullptr);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    CreateDebugOverlay();
    Frames(2);
    OverlayFinger finger = Finger();
    finger.Tap("btnMenu");
    finger.Tap("btnShow");
    Debug::Log("Game: Earned coins: 412");
    Debug::Log("IACarSpawner: batch of 6 at z 400");
    // Over half a second, long enough for the frame-rate read-out to have a number in the picture.
    Frames(40);
    const char* dir = std::getenv("TARNWAY_HUD_SHOTS");
    const std::filesystem::path path = std::filesystem::path(dir && *dir ? dir : "/tmp") / "debug_overlay.png";
    ASSERT_TRUE(renderer->Screenshot(path.string()));
    EXPECT_EQ(renderer->stats().glErrors, 0);
    finger.Tap("btnMenu");
    // This fixture's own destructor restores only the time scale, so the log lines are cleared
    // here.
    Debug::Reset();
}

} // namespace
