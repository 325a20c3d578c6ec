// The bubble field drawn for real over the main menu at three screen shapes and over a paused race,
// written to $TARNWAY_PROMO_SHOTS (default /tmp) as promo_*.png for a look by eye. The checks make sure
// the docked bubble is whole on screen and the dimming covers the menu.
#include "content/ContentRegistry.h"
#include "content/LongLivedObjects.h"
#include "crosspromo/BubbleButton.h"
#include "crosspromo/BubbleController.h"
#include "crosspromo/CrossPromotionAd.h"
#include "crosspromo/CrossPromotionController.h"
#include "crosspromo/CrossPromotionManager.h"
#include "crosspromo/AdBubbleUIController.h"
#include "crosspromo/BackgroundController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/net/Image.h"
#include "engine/net/UrlOpener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/io/IoTestSupport.h"
#include "engine/io/DataPaths.h"
#include "support/NeedsGl.h"
#include "support/ShotWindow.h"

#include "CrossPromoTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stb_image.h>

namespace {

using namespace promotest;
using engine::Vector3;

// An empty variable counts as unset, so both cases fall back to /tmp.
std::filesystem::path ShotDir() {
    const char* dir = std::getenv("TARNWAY_PROMO_SHOTS");
    return dir && *dir ? dir : "/tmp";
}

// A picture like a promoted game's: bands of colour with a disc, so rounding and rings show.
std::shared_ptr<CrossPromotionAd> Ad(const std::string& id, unsigned char r, unsigned char g, unsigned char b) {
    // The "id=" part of the address is what the field reads back as the bubble's destination
    // package.
    auto ad = std::make_shared<CrossPromotionAd>("https://play.example/details?id=" + id, "http://x/" + id + ".png");
    engine::Image image;
    image.width = image.height = 128;
    image.rgba.resize(128 * 128 * 4);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Four bytes a pixel, row by row: x = 2, y = 1 starts at (128 + 2) * 4 = 520.
            unsigned char* p = &image.rgba[static_cast<std::size_t>(y * 128 + x) * 4];
            const bool disc = std::hypot(x - 64, y - 64) < 34, band = (y / 16) % 2 == 0;
            // The disc wins over the bands. Bands are 16 rows high, rows 0 to 15 in the full
            // colour and 16 to 31 at 70 %, so r = 200 alternates with 140.
            p[0] = disc ? 255 : band ? r : static_cast<unsigned char>(r * 0.7);
            p[1] = disc ? 220 : band ? g : static_cast<unsigned char>(g * 0.7);
            p[2] = disc ? 60 : band ? b : static_cast<unsigned char>(b * 0.7);
            p[3] = 255;
        }
    EXPECT_TRUE(ad->TakePicture(image)) << "the picture makes a sprite";
    return ad;
}

// Runs the game's own content with a real window and renderer. Engine time moves only through
// Frame(), so waits are counted in fixed steps, not by the clock.
class BubbleFieldShots : public PromoEngine {
protected:
    void SetUp() override {
        window = testsupport::ShotWindow();
        if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no OpenGL context could be made";
        // Read before the override below replaces it, so TearDown can put it back.
        saved = engine::DataPaths::DataDirOverride();
        engine::DataPaths::SetDataDirOverride(dir.path());
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        engine::InputSystemOptions options;
        options.openControllers = false;
        input = &engine.Add(std::make_unique<engine::InputSystem>(options));
        renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
        if (!renderer->ready()) TARNWAY_SKIP_WITHOUT_GL() << "renderer not ready";
        // Reports success without opening a page, so no tap here can start a browser.
        engine::SetUrlLauncher([](const std::string&) { return true; });
        RegisterGameContent(engine);
        CreateLongLivedObjects();
        Frame();
        CrossPromotionManager::GetInstance()->setDeactivateBubbleCP(false);
    }
    void TearDown() override {
        // The time scale, launcher, window size and data folder outlive the fixture, so each is
        // put back for the next test. This also runs after a skipped SetUp, hence the check on the
        // window.
        engine::Time::setTimeScale(1);
        engine::SetUrlLauncher({});
        if (window) testsupport::SizeWindow(window, 1280, 720);
        engine::DataPaths::SetDataDirOverride(saved);
    }
    void Open(const char* scene) {
        engine.scenes().LoadScene(scene);
        Frame();
        Frame();
    }
    // Looked up on every call, so no pointer is kept across a scene load.
    CrossPromotionController* Field() { return engine::FindObjectOfType<CrossPromotionController>(true); }
    void Seconds(float s) {
        // Steps of 1/60 s: 0.2 s is about 12 frames. Rounding in the float sum may add one more.
        // The field counts unscaled time, so this also works with the game paused.
        for (float t = 0; t < s; t += kDt) Frame();
    }
    engine::Vector2 ScreenOf(const engine::Component* c) {
        const Vector3 p = Field()->guiCamera()->WorldToScreenPoint(c->transform().position());
        return {p.x, p.y};
    }
    // The frame between press and release lets the field handle the press before the finger lifts.
    void Tap(engine::Vector2 at) {
        input->InjectTouch(1, engine::TouchPhase::Began, at);
        Frame();
        input->InjectTouchUp(1);
        Frame();
    }
    // Two bubbles: one launched into the field, the next docked.
    void LaunchOneDockAnother() {
        CrossPromotionController* field = Field();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->started());
        field->onNextAdReady(Ad("com.skarvo.tk7", 200, 50, 50));
        // The slide into the dock must be over before the next ad, since an ad arriving during a
        // slide is dropped.
        Seconds(1.1f);
        Tap(ScreenOf(field->lastBubble()));
        Seconds(0.9f);
        field->onNextAdReady(Ad("com.skarvo.vn4", 40, 110, 220));
        Seconds(1.1f);
    }
    std::string Shot(const std::string& name) {
        const std::string path = (ShotDir() / ("promo_" + name + ".png")).string();
        // Draws the current state first, so the saved picture shows the last frame's changes.
        renderer->RenderFrame();
        EXPECT_TRUE(renderer->Screenshot(path));
        return path;
    }
    // The docked bubble's ring is drawn whole: its left, top, right and bottom edges are on screen.
    void ExpectDockedBubbleOnScreen() {
        BubbleController* b = Field()->lastBubble();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->docked());
        // Half the ring's width in world units, with the parents' scale included: 0.906 at scale
        // 1.
        const float r = 0.6f * 1.51f * b->transform().lossyScale().x;
        for (Vector3 d : {Vector3(-r, 0, 0), Vector3(r, 0, 0), Vector3(0, r, 0), Vector3(0, -r, 0)}) {
            const Vector3 p = Field()->guiCamera()->WorldToScreenPoint(b->transform().position() + d);
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, engine::Screen::width());
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, engine::Screen::height());
        }
    }

    // The engine owns the renderer and the input system; these are plain pointers into it.
    engine::Window* window = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::InputSystem* input = nullptr;
    iotest::TempDir dir;
    std::filesystem::path saved;
};

TEST_F(BubbleFieldShots, MainMenuAtThreeShapes) {
    const struct {
        const char* name;
        int w, h;
    } shapes[] = {{"16x9", 1280, 720}, {"4x3", 960, 720}, {"21x9", 1680, 720}};
    // The bubbles are launched once and outlive the later scene loads, so only the first pass
    // makes them.
    bool first = true;
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        testsupport::SizeWindow(window, s.w, s.h);
        if (first) {
            Open("SceneMainMenu");
            engine::Time::setTimeScale(0);
            LaunchOneDockAnother();
            first = false;
        } else {
            Open("SceneMainMenu"); // a new scene is laid out for the new shape; the field follows it
            Seconds(0.2f);
        }
        ExpectDockedBubbleOnScreen();
        Shot(std::string("menu_") + s.name);
        // The info button is out with the launched bubble, whole on screen; its panel over the field.
        ASSERT_TRUE(Field()->_guiInfoButton->activeInHierarchy());
        const engine::Vector2 button = ScreenOf(Field()->_guiInfoButton->GetComponent<BubbleButton>());
        // Screen y grows upwards, so this is the top right corner: at 1280 x 720, x from 1180 to
        // 1260 and y from 620 to 700. Fixed margins serve all three shapes because the height
        // stays 720.
        EXPECT_GT(button.x, engine::Screen::width() - 100.f);
        EXPECT_LT(button.x, engine::Screen::width() - 20.f);
        EXPECT_GT(button.y, engine::Screen::height() - 100.f);
        EXPECT_LT(button.y, engine::Screen::height() - 20.f);
        Tap(button);
        EXPECT_TRUE(Field()->InfoPanelShown());
        Shot(std::string("info_") + s.name);
        // An open panel takes any touch and closes. Left open, it would swallow the next shape's
        // first tap.
        Tap(button);
        EXPECT_FALSE(Field()->InfoPanelShown());
    }
}

TEST_F(BubbleFieldShots, OverAPausedRace) {
    Open("SceneMainMenu");
    Open("SceneInGame");
    Seconds(0.5f);
    // Nearly stopped rather than 0: the 3.1 s of waiting below moves game time by about 0.00003 s.
    engine::Time::setTimeScale(0.00001f);
    LaunchOneDockAnother();
    ExpectDockedBubbleOnScreen();
    auto* bg = Field()->background->GetComponent<BackgroundController>();
    EXPECT_TRUE(bg->isActive);
    // The active flag is already set when the bubble is launched; the opacity shows that the fade
    // has also finished, about 2 s later.
    EXPECT_NEAR(bg->opacity(), Field()->backgroundAlpha, 1e-3);
    Shot("race_paused");
}

} // namespace
