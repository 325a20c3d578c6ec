// What a banner ad leaves free: the garage, the pause panel over a race and the end screen at 1280x720
// with a banner at the top, each header (titles, coin balance, back button, captions, the result's
// title and score) clear of it. The pictures are kept in $TARNWAY_KEEP_SHOTS when it is set.
#include "ScreenScene.h"

#include "engine/io/IoTestSupport.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "hud/GUIController.h"
#include "support/NeedsGl.h"
#include "support/ShotWindow.h"

#include <cstdlib>
#include <string>

namespace {

using engine::GameObject;

class BannerShots : public racetest::ScreenScene {
protected:
    void Shoot(engine::Renderer& renderer, const std::string& name) {
        renderer.RenderFrame();
        EXPECT_TRUE(renderer.Screenshot((shots.path() / (name + ".png")).string())) << name;
        if (const char* keep = std::getenv("TARNWAY_KEEP_SHOTS"))
            renderer.Screenshot(std::string(keep) + "/" + name + ".png");
    }
    // The mesh of `dim` covers the whole of the GUI camera's view.
    void ExpectDimmed(const char* where, engine::Transform* dim) {
        ASSERT_NE(dim, nullptr) << where;
        auto* mesh = dim->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(mesh, nullptr) << where;
        engine::Camera* cam = GuiRay::FindGuiCamera();
        ASSERT_NE(cam, nullptr);
        ExpectCoversView(*cam, mesh->bounds(), where);
    }
    void ExpectClear(const char* where, float bannerBottom) {
        for (const std::string& hidden : ReachingAbove(bannerBottom)) ADD_FAILURE() << where << ": " << hidden;
    }
    iotest::TempDir shots;
};

TEST_F(BannerShots, GaragePausePanelAndEndScreenKeepEveryHeaderClear) {
    engine::Window* window = testsupport::ShotWindow(1280, 720);
    if (!window) TARNWAY_SKIP_WITHOUT_GL() << "no OpenGL context could be made";
    auto* renderer = &engine.Add(std::make_unique<engine::Renderer>(window));
    if (!renderer->ready()) TARNWAY_SKIP_WITHOUT_GL() << "renderer not ready";
    renderer->autoRender = false; // only the pictures are drawn
    engine::PlayerPrefs::SetInt("popUpMotos", 1);

    float bannerBottom = 0;
    auto view = ShowTopBanner(bannerBottom);
    if (HasFailure()) return;

    store().SetCoins(550); // the garage shows prices in and out of reach
    Open("SceneCarSelection");
    Frames(90); // the car settles on the turntable
    ExpectClear("garage", bannerBottom);
    Shoot(*renderer, "banner_garage");
    Tap("btn_buyupgradeBrake");
    ASSERT_NE(GameObject::Find("GUIConfirm(Clone)"), nullptr);
    ExpectDimmed("garage popup", GameObject::Find("confirm_backdrop")->transform().Find("card"));
    Shoot(*renderer, "banner_garage_confirm");
    Key(engine::KeyCode::Escape);

    ASSERT_NE(Load(), nullptr);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Frames(30);
    game->_score = 15320;
    Tap("btn_pause");
    ASSERT_EQ(game->getGameState(), eGameState::pause);
    Frames(2);
    ExpectClear("pause panel", bannerBottom);
    ExpectDimmed("pause panel", GameObject::Find("pause_backdrop")->transform().Find("dim"));
    Shoot(*renderer, "banner_pause");

    Tap("btn_resume");
    store().SetCoins(0); // no revive for coins: straight to the end
    game->_timer = 0.01f;
    for (int i = 0; i < 400 && !GameObject::Find("GuiEndGame"); ++i) Frames(1);
    ASSERT_NE(GameObject::Find("GuiEndGame"), nullptr) << "no end screen";
    Frames(60); // the lose notice, then the buttons
    ExpectClear("end screen", bannerBottom);
    // The race behind the card is dimmed edge to edge of the smaller, wider view the banner leaves.
    ExpectDimmed("end screen", GameObject::Find("GuiEndGame")->transform().Find("dim"));
    Shoot(*renderer, "banner_endgame");
    view->Destroy();
}

} // namespace
