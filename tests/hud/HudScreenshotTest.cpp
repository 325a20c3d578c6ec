// The in-game panel rendered for real over a plain road backdrop, one picture per control layout and
// screen shape and one of the race against the rival, written to $TARNWAY_HUD_SHOTS (default /tmp) as
// hud_*.png for a look by eye. The checks make sure the controls are drawn where the touch rays find them.
#include "HudTestSupport.h"

#include "engine/core/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "hud/CountDown.h"
#include "support/ShotWindow.h"
#include "support/NeedsGl.h"

#include <SDL2/SDL_video.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

using engine::Color;
using engine::Vector3;
using hudtest::HudStage;

namespace {

engine::Window* ShotWindow() { return testsupport::ShotWindow(); }

// An empty variable counts as unset, so both cases fall back to /tmp.
std::filesystem::path ShotDir() {
    const char* dir = std::getenv("TARNWAY_HUD_SHOTS");
    return dir && *dir ? dir : "/tmp";
}

// A picture that could not be loaded has width and height 0 and no pixels. At needs a loaded one,
// as its clamping has no valid range otherwise.
struct Picture {
    int width = 0, height = 0;
    // Three bytes per pixel without padding, top row first, as stb_image delivers them.
    std::vector<unsigned char> rgb;
    // Screen pixels, y up.
    Color At(engine::Vector2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, height - 1);
        // Turns y round, since the rows are stored from the top. In a 1280x720 picture, the point
        // (640, 360) lies in row 359, which gives index (359 * 1280 + 640) * 3 = 1380480.
        const size_t i = static_cast<size_t>((height - 1 - y) * width + x) * 3;
        return Color::Rgb(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

Picture Load(const std::string& path) {
    Picture p;
    int comp = 0;
    // The last argument asks for three channels whatever the file holds, so the size computed
    // below fits; comp only receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &comp, 3);
    if (!data) return {};
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    stbi_image_free(data);
    return p;
}

// The sum over three channels, so 0 means equal and 3 is black against white; alpha is left out.
// The threshold of 0.05 used for the controls is about 13 steps of 255 over all channels together.
float Difference(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

} // namespace

// Adds a real window, a renderer and a 3D scene to the HUD stage. A test sets the window size
// first, then the control scheme, then starts the race, because the panel is built for the size
// and scheme it finds.
class HudScreenshot : public HudStage {
protected:
    void SetUp() override {
        window = ShotWindow();
        // Leaving SetUp early still runs TearDown, which is why that one checks the window for
        // null.
        if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no OpenGL context could be made";
        // The engine owns the renderer; the fixture keeps a plain pointer for taking screenshots.
        renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
        if (!renderer->ready()) TARNWAY_SKIP_WITHOUT_GL() << "renderer not ready";
        BuildBackdrop();
        BuildCountDown();
    }
    void TearDown() override {
        // The window comes from the shared test support, so the usual size is put back for
        // whatever uses it next.
        if (window) testsupport::SizeWindow(window, 1280, 720);
    }

    // A stretch of road under a hazy sky, seen from the chase camera.
    void BuildBackdrop() {
        engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
        camGo->setTag("MainCamera");
        auto* cam = camGo->AddComponent<engine::Camera>();
        cam->clearFlags = engine::CameraClearFlags::SolidColor;
        // The same constant serves the checks below as the colour of a spot where nothing was
        // drawn.
        cam->backgroundColor = kSky;
        // The GUI layer is left out here, since the panel has its own camera and would otherwise
        // be in this camera's view too.
        cam->cullingMask = engine::Layers::AllMask & ~engine::Layers::Mask(hudstyle::kGuiLayer);
        camGo->transform().setPosition({8.5f, 3.2f, 40});
        camGo->transform().setEulerAngles({12, 0, 0});
        engine::GameObject* sun = engine::GameObject::Create("Sun");
        sun->AddComponent<engine::Light>()->intensity = 1.0f;
        sun->transform().setEulerAngles({50, -30, 0});
        engine::MeshBuilder b;
        // The road is 17 wide around x = 8.5, so it runs from 0 to 17, and the dashed lines at
        // 4.25, 8.5 and 12.75 split it into four lanes. Its top lies at height 0 and the dashes
        // reach 0.02, which keeps the two surfaces from flickering through each other.
        b.AddBox(engine::MeshBuilder::TRS({8.5f, -0.05f, 300}), {17, 0.1f, 600}, Color::Rgb(70, 72, 78));
        b.AddBox(engine::MeshBuilder::TRS({-40, -0.1f, 300}), {63, 0.1f, 600}, Color::Rgb(92, 140, 76));
        b.AddBox(engine::MeshBuilder::TRS({57, -0.1f, 300}), {63, 0.1f, 600}, Color::Rgb(92, 140, 76));
        for (int lane = 1; lane < 4; ++lane)
            for (int i = 0; i < 60; ++i)
                b.AddBox(engine::MeshBuilder::TRS({lane * 4.25f, 0.01f, 44 + i * 9.f}), {0.15f, 0.02f, 4},
                         Color::Rgb(230, 230, 220));
        engine::GameObject* road = engine::GameObject::Create("road");
        road->AddComponent<engine::MeshRenderer>(b.Build("road"), engine::Material::Create(engine::ShaderKind::Lit));
    }

    // Sizes the window (the renderer takes the screen size from it) before the panel is made.
    void Resize(int w, int h) {
        testsupport::SizeWindow(window, w, h);
        // The new size reaches engine::Screen only when a frame runs, so the checks have to come
        // after it.
        Frame();
        ASSERT_EQ(engine::Screen::width(), w);
        ASSERT_EQ(engine::Screen::height(), h);
    }

    // A race in full swing: counters, a banner in, health down a little.
    void RaceInSwing() {
        // The race starts first and the numbers follow, so that the start cannot overwrite them.
        StartRace();
        game->_score = 48210;
        game->_timer = 42.7f;
        game->_distance = 3420;
        game->_healt = 72;
        car->speedometer.KPH = 186;
        game->_cantOverTakes = 12;
        game->_lastHighSpeedTime = 6.4f;
        // 90 frames of 1/30 s make 3 seconds of game time.
        Frames(90, 1.f / 30); // the banners slide in
    }

    // Runs a frame so that the latest changes are drawn, saves the picture and reads the file
    // back. The pixel checks therefore look at the same image a person would open.
    Picture Shoot(const std::string& name) {
        Frame();
        const std::string path = (ShotDir() / ("hud_" + name + ".png")).string();
        EXPECT_TRUE(renderer->Screenshot(path));
        return Load(path);
    }

    // Every active control is drawn (differs from the backdrop without the HUD) where its collider is.
    void ExpectControlsDrawn(const Picture& withHud, const Picture& without, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const engine::Vector2 p = ScreenPointOf(name);
            EXPECT_GT(Difference(withHud.At(p), without.At(p)), 0.05f) << name << " at " << p.x << "," << p.y;
        }
    }

    // Takes the same view with the whole panel hidden, for comparison with the real shot. The file
    // gets a name of its own so that it does not overwrite that shot, and it can be deleted at
    // once because the pixels are already in memory. The name removed here must match the one
    // Shoot builds.
    Picture Backdrop(const std::string& name) {
        engine::GameObject* panel = Panel();
        if (panel) panel->SetActive(false);
        Picture p = Shoot(name + "_backdrop");
        if (panel) panel->SetActive(true);
        std::filesystem::remove(ShotDir() / ("hud_" + name + "_backdrop.png"));
        return p;
    }

    static constexpr Color kSky = Color(0.62f, 0.74f, 0.86f, 1);
    engine::Window* window = nullptr;
    // Not owned; set in SetUp.
    engine::Renderer* renderer = nullptr;
};

TEST_F(HudScreenshot, EachLayoutAt16by9) {
    // The lists hold only the btn_ controls of each layout; the area_ controls are not compared
    // with the backdrop.
    struct Case {
        const char* name;
        eInputMode turn, accelerate;
        std::vector<const char*> controls;
    } cases[] = {
        {"buttons",
         eInputMode::turnTouchButton,
         eInputMode::accelerateTouchButton,
         {"btn_left", "btn_right", "btn_brake", "btn_accelerate", "btn_horn", "btn_camara", "btn_pause"}},
        {"tilt", eInputMode::turnAccelerometer, eInputMode::accelerateTouchArea, {"btn_horn", "btn_pause"}},
        {"areas",
         eInputMode::turnTouchArea,
         eInputMode::accelerateAutomatic,
         {"btn_brake", "btn_horn", "btn_camara", "btn_pause"}},
    };
    Resize(1280, 720);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScheme(c.turn, c.accelerate);
        RaceInSwing();
        Picture shot = Shoot(c.name);
        // An ASSERT, because reading pixels from a picture that failed to load would go out of
        // bounds.
        ASSERT_GT(shot.width, 0);
        // Taken right after the shot in the same race, so that little besides the panel differs
        // between the two. The panel is active again afterwards, as looking up the control points
        // needs it.
        Picture plain = Backdrop(c.name);
        for (const char* name : c.controls) {
            const engine::Vector2 p = ScreenPointOf(name);
            EXPECT_GT(Difference(shot.At(p), plain.At(p)), 0.05f) << name;
        }
    }
}

TEST_F(HudScreenshot, OtherScreenShapesKeepEverythingOnScreen) {
    struct Case {
        const char* name;
        int w, h;
    } cases[] = {{"4x3", 1024, 768}, {"21x9", 1680, 720}, {"16x10", 1280, 800}};
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window changes before the race starts, so each shape gets a panel laid out for it
        // and not one stretched from the last.
        Resize(c.w, c.h);
        RaceInSwing();
        Picture shot = Shoot(std::string("buttons_") + c.name);
        ASSERT_EQ(shot.width, c.w);
        for (const char* name :
             {"btn_left", "btn_right", "btn_brake", "btn_accelerate", "btn_horn", "btn_camara", "btn_pause"}) {
            // Only the point where a touch would aim has to lie inside the window; the edges of
            // the button are not checked.
            const engine::Vector2 p = ScreenPointOf(name);
            EXPECT_GT(p.x, 0) << name;
            EXPECT_LT(p.x, c.w) << name;
            EXPECT_GT(p.y, 0) << name;
            EXPECT_LT(p.y, c.h) << name;
        }
    }
}

TEST_F(HudScreenshot, CountdownPressedGasAndPausePanel) {
    Resize(1280, 720);
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    Enter(eGameState::begin);
    Frame();
    auto* countDown = engine::GameObject::Find("CountDown")->GetComponent<CountDown>();
    countDown->setCount(0);
    // 20 frames of 1/30 s, about two thirds of a second.
    Frames(20, 1.f / 30); // the sign settles
    Picture three = Shoot("countdown");
    const Vector3 centre = guiCamera->WorldToScreenPoint(countDown->transform().position());
    // Compared with the plain sky colour, as no second picture is taken here; 0.1 is about 26
    // steps of 255 over the three channels.
    EXPECT_GT(Difference(three.At({centre.x, centre.y}), kSky), 0.1f);
    countDown->setCount(4);

    Enter(eGameState::play);
    game->_score = 1250;
    game->_timer = 18.3f;
    car->speedometer.KPH = 97;
    // Two fingers at once, so the picture shows gas and steering pressed together.
    Press(1, "btn_accelerate");
    Press(2, "btn_right");
    Frames(3);
    // This picture and the two after it are for the eye only: Shoot checks that the file was
    // written, and no pixels are compared.
    Shoot("buttons_pressed");
    Release(1);
    Release(2);
    Frame();

    Enter(eGameState::pause);
    Frames(2);
    Shoot("pause");
    Enter(eGameState::begin);
    Enter(eGameState::end);
    // 90 frames of 0.05 s, or 4.5 seconds, pass before the end panel is taken.
    Frames(90, 0.05f);
    Shoot("end");
}

TEST_F(HudScreenshot, RaceAgainstTheRival) {
    Resize(1280, 720);
    SetScheme(eInputMode::turnTouchButton, eInputMode::accelerateTouchButton);
    // The configuration is a shared instance that outlives the test, so the mode is remembered
    // here and put back in the last line.
    const eGameMode before = Configuration::Instance()->getGameMode();
    Configuration::Instance()->setGameMode(eGameMode::Race);
    // The rival is in place before the race starts, 4 to the side of the player's car and 38
    // further along the road, with both the name and the tag IACarRace.
    engine::GameObject* rival = engine::GameObject::Create("IACarRace");
    rival->setTag("IACarRace");
    rival->transform().setPosition(car->transform().position() + Vector3(4, 0, 38));
    game->RaceDistance = 6400;
    RaceInSwing();
    Picture shot = Shoot("race_rival");
    ASSERT_GT(shot.width, 0);
    engine::Transform* plate = Panel()->transform().Find("RivalGroup");
    // An ASSERT, since the plate's position is read further down. The timer group must be off,
    // because the plate takes its spot.
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(Panel()->transform().Find("TimerGroup")->gameObject().activeSelf(), false);
    const Vector3 at = guiCamera->WorldToScreenPoint(plate->position());
    EXPECT_GT(Difference(shot.At({at.x, at.y}), kSky), 0.1f) << "the rival's plate is drawn in the timer's place";
    Configuration::Instance()->setGameMode(before);
}
