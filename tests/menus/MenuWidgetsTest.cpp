// Press feedback, three-look buttons, toggle markers and the new-cars popup, driven by real touches
// through the GUI camera.
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "menus/BtnController.h"
#include "menus/ButtonEffect.h"
#include "menus/EffectButton.h"
#include "menus/GUINEwMotos.h"
#include "menus/GuiCarSelection.h"
#include "menus/GuiRay.h"
#include "menus/MenuTestSupport.h"

#include <glm/glm.hpp>

namespace {

using engine::GameObject;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Fixture for the widget tests. The GUI camera is created in the constructor, so it already exists
// when a test adds a widget and asks for a screen point.
class MenuWidgetsTest : public menutest::MenuStage {
protected:
    MenuWidgetsTest() { AddGuiCamera(); }

    // A button with a tinted child, as the menus build them.
    ButtonEffect* AddEffectButton() {
        GameObject* go = AddButton("btn_play", {0, 0, 0});
        // The art is tagged and given its renderer before ButtonEffect is added, so the component
        // finds both in place. The test without such a child expects tinting to be switched off.
        GameObject* art = GameObject::Create("art", &go->transform());
        art->setTag("ButtonEffect");
        art->AddComponent<engine::SpriteRenderer>();
        return go->AddComponent<ButtonEffect>();
    }
    engine::SpriteRenderer* Art(ButtonEffect* b) {
        // Relies on the art being the button's first child, as AddEffectButton builds it.
        return b->gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>();
    }
    // The buttons touched here sit at the world origin, which the camera projects to the middle of
    // the 1280 x 720 screen, (640, 360). This point is 600 pixels left and 320 below that, well
    // clear of them.
    const Vector2 offButton{40, 40};
};

TEST_F(MenuWidgetsTest, ButtonEffectPressSnapsAndReleaseEasesBack) {
    ButtonEffect* b = AddEffectButton();
    Frame();
    EXPECT_EQ(b->_camera.get(), GuiRay::FindGuiCamera());
    EXPECT_TRUE(b->_changeColor);
    ASSERT_EQ(b->_ButtonRenders.size(), 1u);

    input->InjectTouch(1, TouchPhase::Began, ScreenPointOf(&b->gameObject()));
    Frame(); // 1/60 s x 100 > 1: the press snaps
    EXPECT_TRUE(b->pressed);
    // The pressed scale is 1 plus _scaleFactor. The time-scale-zero test sets 0.5 and expects 1.5,
    // so 1.02 here corresponds to a factor of 0.02.
    EXPECT_NEAR(b->transform().localScale().x, 1.02f, 1e-5f);
    EXPECT_NEAR(Art(b)->color.r, 0.f, 1e-5f);
    EXPECT_NEAR(Art(b)->color.g, 1.f, 1e-5f);
    Frame(); // held (stationary) still counts
    EXPECT_TRUE(b->pressed);

    input->InjectTouchUp(1);
    Frame(); // the Ended touch is still over the button
    // Only this second frame has no touch at all, so the release starts here.
    Frame();
    EXPECT_FALSE(b->pressed);
    const float eased = b->transform().localScale().x;
    EXPECT_LT(eased, 1.02f);
    EXPECT_GT(eased, 1.f); // eases at about 5 per second, not at once
    // If each frame closes about 5/60 of the gap that is left, 120 frames leave (11/12)^120,
    // roughly 0.00003 of it, well inside the 0.001 tolerance.
    Frames(120);
    EXPECT_NEAR(b->transform().localScale().x, 1.f, 1e-3f);
    EXPECT_NEAR(Art(b)->color.r, 1.f, 1e-3f);
}

TEST_F(MenuWidgetsTest, ButtonEffectLastTouchOfTheFrameDecides) {
    ButtonEffect* b = AddEffectButton();
    Frame();
    input->InjectTouch(1, TouchPhase::Began, ScreenPointOf(&b->gameObject()));
    input->InjectTouch(2, TouchPhase::Began, offButton);
    Frame();
    ASSERT_EQ(engine::Input::touchCount(), 2);
    const Vector2 onButton = ScreenPointOf(&b->gameObject());
    // The order of two touches within one frame is not assumed. The expectation is worked out from
    // whichever touch the input system lists last, matched to the button within one pixel.
    const bool lastOnButton = glm::distance(engine::Input::touches().back().position, onButton) < 1.f;
    EXPECT_EQ(b->pressed, lastOnButton);
    input->InjectTouchUp(2); // only the finger on the button is left
    // The first frame may still carry finger 2's Ended touch, and the second sees finger 1 alone.
    Frame();
    Frame();
    EXPECT_TRUE(b->pressed);
}

// At time scale zero the scaled frame time is zero, so an ease driven by it would never move. Both
// press and release therefore have to jump straight to their end values.
TEST_F(MenuWidgetsTest, ButtonEffectAtTimeScaleZeroGrowsAndTintsAtOnce) {
    ButtonEffect* b = AddEffectButton();
    b->_scaleFactor = 0.5f;
    Frame();
    engine::Time::setTimeScale(0);
    input->InjectTouch(1, TouchPhase::Began, ScreenPointOf(&b->gameObject()));
    Frame();
    EXPECT_NEAR(b->transform().localScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(Art(b)->color.r, 0.f, 1e-5f);
    input->InjectTouchUp(1);
    Frames(3);
    EXPECT_NEAR(b->transform().localScale().x, 1.f, 1e-5f); // released at time scale 0: back at once too
    // The time scale is set through static calls and not through the fixture, so the test puts it
    // back itself. The EXPECT checks above do not leave the test when they fail, so this line is
    // still reached.
    engine::Time::setTimeScale(1);
}

TEST_F(MenuWidgetsTest, ButtonEffectWithoutArtTurnsTintingOff) {
    GameObject* go = AddButton("btn_plain", {0, 0, 0});
    auto* b = go->AddComponent<ButtonEffect>();
    Frame();
    EXPECT_FALSE(b->_changeColor);
    input->InjectTouch(1, TouchPhase::Began, ScreenPointOf(go));
    Frame();
    EXPECT_TRUE(b->pressed); // still grows
    EXPECT_GT(go->transform().localScale().x, 1.f);
}

class EffectButtonTest : public MenuWidgetsTest {
protected:
    EffectButtonTest() {
        // All three sprites wrap the same white texture and look alike. Shown() tells them apart
        // by pointer, not by picture.
        for (auto& s : sprites) s = engine::Sprite::Create(engine::Texture::White());
        go = AddButton("btn_revive", {0, 0, 0});
        GameObject* face = GameObject::Create("face", &go->transform());
        renderer = face->AddComponent<engine::SpriteRenderer>();
    }
    EffectButton* Make(bool enabled) {
        // The scope closes when Make returns, so the sprites, face name and enable flag are set
        // before the component wakes.
        engine::BuildScope scope; // wakes once its sprites are set, as in a built scene
        auto* b = go->AddComponent<EffectButton>();
        b->_Img = sprites;
        b->_Name_Obj_Sprite = "face";
        b->enable = enabled;
        return b;
    }
    // Returns the index of the look on the face: 0 at rest, 1 under a finger, 2 disabled, or -1 if
    // the renderer holds none of the three.
    int Shown() const {
        for (int i = 0; i < 3; ++i)
            if (renderer->sprite == sprites[static_cast<size_t>(i)]) return i;
        return -1;
    }
    std::array<std::shared_ptr<engine::Sprite>, 3> sprites;
    GameObject* go = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
};

// The button is active only while the finger is over it: sliding off releases it and sliding back
// presses it again, with no new Began touch.
TEST_F(EffectButtonTest, FollowsTheFinger) {
    EffectButton* b = Make(true);
    Frame();
    EXPECT_EQ(Shown(), 0);
    input->InjectTouch(1, TouchPhase::Began, ScreenPointOf(go));
    Frame();
    EXPECT_TRUE(b->isActiveThis());
    EXPECT_EQ(Shown(), 1);
    input->InjectTouch(1, TouchPhase::Moved, offButton);
    Frame();
    EXPECT_FALSE(b->isActiveThis());
    EXPECT_EQ(Shown(), 0);
    input->InjectTouch(1, TouchPhase::Moved, ScreenPointOf(go));
    Frame();
    EXPECT_TRUE(b->isActiveThis());
    input->InjectTouchUp(1);
    // One frame is enough here, because an Ended touch does not count as pressed. ButtonEffect
    // still counts it and needs a second frame.
    Frame();
    EXPECT_FALSE(b->isActiveThis());
    EXPECT_EQ(Shown(), 0);
}

TEST_F(EffectButtonTest, DisabledIgnoresTouchesAndKeepsItsLook) {
    EffectButton* b = Make(false);
    Frame();
    EXPECT_FALSE(b->getBtnEnable());
    EXPECT_EQ(Shown(), 2);
    input->InjectTouch(1, TouchPhase::Began, ScreenPointOf(go));
    Frame();
    EXPECT_FALSE(b->isActiveThis());
    EXPECT_EQ(Shown(), 2);
    b->setBtnEnable(true);
    EXPECT_TRUE(b->getBtnEnable());
    // The finger went down while the button was disabled. A move of 6 pixels, still on the button,
    // is enough to activate it once it is enabled.
    input->InjectTouch(1, TouchPhase::Moved, ScreenPointOf(go) + Vector2(6, 0));
    Frame();
    EXPECT_TRUE(b->isActiveThis());
}

// No frame is run: changeSprite switches the marker's active flag within the call.
TEST_F(MenuWidgetsTest, BtnControllerShowsAndHidesItsMarker) {
    GameObject* go = AddButton("btn_inputmode1", {0, 0, 0});
    GameObject* on = GameObject::Create("on", &go->transform());
    auto* c = go->AddComponent<BtnController>();
    c->_btnOn = on;
    c->changeSprite(false);
    EXPECT_FALSE(on->activeSelf());
    c->changeSprite(true);
    EXPECT_TRUE(on->activeSelf());
}

class NewCarsPopupTest : public MenuWidgetsTest {
protected:
    NewCarsPopupTest() {
        // An empty scene builder is registered under the garage's name, so a scene change can be
        // checked by name without building a real garage.
        engine.scenes().Register("SceneCarSelection", [] {});
        popup = GameObject::Create("GUINewMotos");
        // The two boxes are 2 units wide and centred at x = -2 and x = 2, so they span -3 to -1
        // and 1 to 3 and a tap at one centre cannot reach the other.
        yes = AddButton("btn_continue", {-2, 0, 0}, {2, 1, 0.2f}, &popup->transform());
        no = AddButton("btn_confirm_no", {2, 0, 0}, {2, 1, 0.2f}, &popup->transform());
        // The popup component wakes when this scope ends with the constructor, after both buttons
        // have become its children.
        engine::BuildScope scope;
        popup->AddComponent<GUINEwMotos>();
    }
    engine::Ref<GameObject> popup;
    GameObject* yes = nullptr;
    GameObject* no = nullptr;
};

// No frame has run yet, so the flag must have been written while the component woke, before the
// player gives any answer.
TEST_F(NewCarsPopupTest, MarksItselfSeenAsSoonAsItAppears) {
    EXPECT_EQ(engine::PlayerPrefs::GetInt("popUpMotos", 0), 1);
}

TEST_F(NewCarsPopupTest, ContinueOpensTheGarageOnTheNewCar) {
    Frame();
    Tap(yes);
    // The garage shows the new car; the car raced with stays the owned one.
    EXPECT_EQ(GuiCarSelection::showOnOpen, ePlayerCarType::CarAston);
    EXPECT_EQ(Configuration::Instance()->getPlayerCarType(), ePlayerCarType::CarPontiac);
    EXPECT_EQ(engine.scenes().activeSceneName(), "SceneCarSelection");
    // showOnOpen is static and would carry its value into later tests, so it is cleared here.
    GuiCarSelection::showOnOpen.reset();
}

TEST_F(NewCarsPopupTest, NoAndBackOnlyClose) {
    Frame();
    Tap(no);
    // popup is an engine::Ref, which turns false once its object is destroyed. A raw pointer could
    // not show that.
    EXPECT_FALSE(popup);
    EXPECT_EQ(Configuration::Instance()->getPlayerCarType(), ePlayerCarType::CarPontiac);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("popUpMotos", 0), 1);
}

TEST_F(NewCarsPopupTest, BackKeyCloses) {
    Frame();
    Key(engine::KeyCode::Escape);
    EXPECT_FALSE(popup);
    EXPECT_NE(engine.scenes().activeSceneName(), "SceneCarSelection");
}

} // namespace
