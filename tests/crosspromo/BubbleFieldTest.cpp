// The bubble field as the game builds it (content templates), in a headless engine with real input and
// physics: docking, the badge, aspect changes, the dropped ad, the gestures, contacts, the click report
// and the touches it takes from the menus. The time scale is 0 throughout, as over a paused race: the
// field counts real time only.
#include "content/crosspromo/BubbleFieldTemplate.h"
#include "crosspromo/AdBubbleEventHandler.h"
#include "crosspromo/AdBubbleUIController.h"
#include "crosspromo/BackgroundController.h"
#include "crosspromo/BubbleAnimator.h"
#include "crosspromo/BubbleButton.h"
#include "crosspromo/BubbleController.h"
#include "crosspromo/CrossPromotionAd.h"
#include "crosspromo/CrossPromotionController.h"
#include "crosspromo/CrossPromotionManager.h"
#include "crosspromo/UnscaledCollision.h"
#include "crosspromo/UnscaledPhysicsObject.h"
#include "engine/app/Application.h"
#include "menus/GuiMainMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/net/Image.h"
#include "engine/net/UrlOpener.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"

#include "CrossPromoTestSupport.h"

namespace {

using namespace promotest;
using engine::Vector3;

std::shared_ptr<CrossPromotionAd> MakeAd(const std::string& url, const std::string& picture) {
    auto ad = std::make_shared<CrossPromotionAd>(url, picture);
    engine::Image image;
    image.width = image.height = 8;
    image.rgba.assign(8 * 8 * 4, 200);
    EXPECT_TRUE(ad->TakePicture(image)) << "the picture makes a sprite";
    return ad;
}

class BubbleFieldTest : public TouchStage {
protected:
    BubbleFieldTest() {
        RegisterBubbleField(engine);
        catalogue = engine::GameObject::Create("CrossPromotionManager")->AddComponent<CrossPromotionManager>();
        catalogue->setDeactivateBubbleCP(false);
        settings.ints["cross_promo_mode"] = 0; // plain ring: the picture's size is the bubble's
        field = AddBubbleField()->GetComponent<CrossPromotionController>();
        engine::Time::setTimeScale(0);
        Frame();
        Frame();
    }
    ~BubbleFieldTest() override { engine::Time::setTimeScale(1); }
    BubbleController* Serve(const char* url = "https://play.example/store?id=com.skarvo.tk7",
                            const char* picture = "http://127.0.0.1/pictures/tk7.png") {
        field->onNextAdReady(MakeAd(url, picture));
        return field->lastBubble();
    }
    void Seconds(float s) {
        for (float t = 0; t < s - 1e-4f; t += kDt) Frame();
    }
    engine::Vector2 ScreenOf(const engine::Component* c) {
        const Vector3 p = field->guiCamera()->WorldToScreenPoint(c->transform().position());
        return {p.x, p.y};
    }
    void Down(engine::Vector2 at) {
        input->InjectTouch(1, engine::TouchPhase::Began, at);
        Frame();
    }
    void Up() {
        input->InjectTouchUp(1);
        Frame();
    }
    void Tap(engine::Vector2 at) {
        Down(at);
        Up();
    }
    BubbleController* DockedBubble() {
        BubbleController* b = Serve();
        Seconds(1.1f);
        return b;
    }
    BubbleController* FloatingBubble() {
        BubbleController* b = DockedBubble();
        Tap(ScreenOf(b));
        Seconds(0.4f);
        return b;
    }
    BackgroundController* Background() { return field->background->GetComponent<BackgroundController>(); }

    CrossPromotionManager* catalogue = nullptr;
    CrossPromotionController* field = nullptr;
};

TEST_F(BubbleFieldTest, NewBubbleSlidesIntoItsDockOnRealTime) {
    ASSERT_TRUE(field->started());
    field->dockOffset = Vector3(0);
    const Vector3 c = field->cameraBounds.center, e = field->cameraBounds.extents;
    const Vector3 corner(c.x - e.x, c.y + e.y, c.z);
    BubbleController* b = Serve();
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(glm::distance(b->transform().position(), corner + Vector3(-1.5f, 1.5f, 0)), 0, 1e-3);
    EXPECT_TRUE(b->docked());
    EXPECT_TRUE(field->isDocking());
    Seconds(0.5f);
    EXPECT_NEAR(glm::distance(b->transform().position(), corner + Vector3(-0.325f, 0.325f, 0)), 0, 0.05f);
    Seconds(0.6f);
    EXPECT_NEAR(glm::distance(b->transform().position(), corner + Vector3(0.85f, -0.85f, 0)), 0, 1e-3);
    EXPECT_FALSE(field->isDocking());
    EXPECT_TRUE(b->docked()); // the first slide's click does nothing to a docked bubble
    EXPECT_EQ(b->destinationPackage, "com.skarvo.tk7");
    EXPECT_EQ(b->imageFileName, "tk7.png");
}

TEST_F(BubbleFieldTest, AnAdArrivingDuringASlideIsDropped) {
    BubbleController* first = Serve();
    Seconds(0.2f);
    BubbleController* second = Serve("https://play.example/b", "http://x/b.png");
    EXPECT_EQ(second, first);
    EXPECT_EQ(CrossPromoRunLog::Get().bubblesCreated, 1);
    // An ad without "id=" reports its picture's address as the destination.
    Seconds(1);
    BubbleController* third = Serve("https://play.example/b", "http://x/b.png");
    EXPECT_NE(third, first);
    EXPECT_EQ(third->destinationPackage, "http://x/b.png");
    EXPECT_FALSE(first->docked()); // undocked by the newer ad
}

TEST_F(BubbleFieldTest, AspectChangeTakesTheDockedBubbleAlongToTheNewDock) {
    BubbleController* b = DockedBubble();
    const float oldWidth = field->cameraBounds.extents.x;
    field->guiCamera()->setAspect(4.f / 3);
    Frame();
    const Vector3 target = field->GetDockPosition() - 0.35f * field->GetDockOffset();
    EXPECT_NEAR(glm::distance(b->transform().position(), target), 0, 1e-3);
    EXPECT_GT(b->transform().position().x, field->cameraBounds.center.x - field->cameraBounds.extents.x);
    EXPECT_NEAR(field->cameraBounds.extents.x, 5 * 4.f / 3, 1e-4);
    EXPECT_LT(field->cameraBounds.extents.x, oldWidth);
    // The right border's inner face 20 % beyond the new half width.
    const auto& right = field->borders[2];
    EXPECT_NEAR(right->transform().position().x - right->transform().lossyScale().x / 2, 5 * 4.f / 3 * 1.2f, 1e-3);
}

TEST_F(BubbleFieldTest, BadgeShowsTheCountOrGoesForGood) {
    field->pendingAds = 1234;
    field->CheckPopup();
    EXPECT_EQ(field->popUp->text(), "1,234");
    field->pendingAds = 0;
    Seconds(2.1f); // the badge routine runs on real time
    EXPECT_FALSE(field->popUp->gameObject().activeSelf());
    field->pendingAds = 3;
    field->CheckPopup();
    EXPECT_FALSE(field->popUp->gameObject().activeSelf());
}

TEST_F(BubbleFieldTest, TapLaunchesThenTapPopsAndReportsTheClick) {
    settings.ints["cross_promo_exp"] = 2;
    engine::Application::setIdentifier("com.tarnway.game");
    BubbleController* b = DockedBubble();
    const Vector3 before = b->transform().localPosition();
    Tap(ScreenOf(b));
    EXPECT_EQ(field->activeBubbleCount(), 1);
    EXPECT_TRUE(catalogue->isInBubbleMode);
    EXPECT_TRUE(Background()->isActive);
    EXPECT_TRUE(b->docked()); // launched, not yet floating
    const Vector3 v = b->physicsObject()->velocity;
    EXPECT_NEAR(v.x, -3.6f * before.x, 1e-3); // towards the middle
    EXPECT_NEAR(v.y, -3.6f * before.y, 1e-3);
    Seconds(0.35f);
    EXPECT_FALSE(b->docked());
    EXPECT_GT(b->transform().localScale().x, 1.f); // zooming
    Seconds(1.2f);
    EXPECT_NEAR(b->transform().localScale().x, field->bubbleFinalScale, 1e-3);
    // The click report names the bubble's game with the values encoded.
    b->destinationPackage = "com.skarvo.tk7&exp=9";
    EXPECT_EQ(field->ClickReportUrl(*b, 2),
              field->CrossPromotionIconEventURL +
                  "?originpkg=com.tarnway.game&destpkg=com.skarvo.tk7%26exp%3D9&icon=tk7.png"
                  "&crossmode=0&lang=en&exp=2");
    EXPECT_EQ(field->ClickReportUrl(*b, 0), "");
    Tap(ScreenOf(b));
    EXPECT_TRUE(b->popped);
    EXPECT_EQ(b->animator()->GetInteger(), 2);
    EXPECT_EQ(field->activeBubbleCount(), 0);
    EXPECT_FALSE(catalogue->isInBubbleMode);
    Seconds(1.1f);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example/store?id=com.skarvo.tk7"}));
    EXPECT_FALSE(field->background->GetComponent<engine::Collider>()->enabled());
}

TEST_F(BubbleFieldTest, DragReleasedOverTheBubbleAndTapReleasedOutsideDoNotPop) {
    BubbleController* b = FloatingBubble();
    const engine::Vector2 at = ScreenOf(b);
    Down(at);
    input->InjectTouch(1, engine::TouchPhase::Moved, at + engine::Vector2(40, 0));
    Frame();
    EXPECT_GT(b->_velocity.x, 0); // follows the finger
    input->InjectTouch(1, engine::TouchPhase::Moved, ScreenOf(b));
    Frame();
    Up();
    EXPECT_FALSE(b->popped);
    Down(ScreenOf(b));
    input->InjectTouch(1, engine::TouchPhase::Ended, {5, 5});
    Frame();
    EXPECT_FALSE(b->popped);
}

TEST_F(BubbleFieldTest, TouchOnNoBubbleClearsEveryLaunchedOne) {
    std::vector<engine::Ref<BubbleController>> launched;
    for (int i = 0; i < 3; ++i) {
        launched.emplace_back(DockedBubble());
        Tap(ScreenOf(launched.back().get()));
        Seconds(0.2f);
    }
    EXPECT_EQ(field->activeBubbleCount(), 3);
    Tap({3, 3}); // a corner no bubble is in: the dimmed background
    EXPECT_EQ(field->activeBubbleCount(), 0);
    EXPECT_TRUE(field->activeBubbles.empty());
    EXPECT_FALSE(Background()->isActive);
    Seconds(1.1f);
    for (const auto& b : launched) EXPECT_FALSE(b); // faded and gone
    EXPECT_FLOAT_EQ(Background()->opacity(), 0);
}

TEST_F(BubbleFieldTest, ContactsPushBubblesApartAndBordersReflectAt60Percent) {
    BubbleController* a = FloatingBubble();
    BubbleController* b = Serve();
    Seconds(1.1f);
    Tap(ScreenOf(b));
    Seconds(0.4f);
    a->_rotate = b->_rotate = false;
    // Another bubble: separation grows with the contact's age, and the bubbles jiggle.
    auto record =
        std::make_shared<UnscaledCollision>(Vector3(0), Vector3(1, 0, 0), b->physicsObject(), a->physicsObject());
    a->_velocity = Vector3(0);
    record->initialCollitionTime = engine::Time::unscaledTime() - 0.5;
    a->OnUnscaledCollisionStay(record);
    const float afterHalf = a->_velocity.x;
    record->initialCollitionTime = engine::Time::unscaledTime() - 1.0;
    a->OnUnscaledCollisionStay(record);
    EXPECT_GT(afterHalf, 0);
    EXPECT_NEAR(a->_velocity.x - afterHalf, 2 * afterHalf, 1e-3);
    EXPECT_EQ(a->animator()->speed, 15);
    a->OnUnscaledCollisionExit(record);
    EXPECT_EQ(a->animator()->speed, 1);
    EXPECT_TRUE(a->_rotate);
    // A border: the body's velocity reflected about the normal with 60 % of its speed.
    a->physicsObject()->velocity = {3, -4, 0};
    auto wall = std::make_shared<UnscaledCollision>(
        Vector3(0), Vector3(-1, 0, 0), field->borders[2]->GetComponent<UnscaledPhysicsObject>(), a->physicsObject());
    a->OnUnscaledCollisionEnter(wall);
    EXPECT_NEAR(a->_velocity.x, -1.8f, 1e-4);
    EXPECT_NEAR(a->_velocity.y, -2.4f, 1e-4);
    EXPECT_FALSE(a->_rotate);
}

TEST_F(BubbleFieldTest, BubbleAtRestGetsTheDriftKick) {
    BubbleController* b = FloatingBubble();
    b->_rotate = false;
    Frame();
    b->_velocity = Vector3(0.01f, 0, 0);
    b->_rotate = true;
    Frame();
    const float m = b->rotationMagnitude * b->transform().lossyScale().x;
    EXPECT_NEAR(b->_velocity.x, -m * (1 - b->drag * kDt), 1e-3);
}

TEST_F(BubbleFieldTest, TouchesOnBubblesAreNotTheMenus) {
    BubbleController* b = DockedBubble();
    engine::Touch touch;
    touch.fingerId = 7;
    touch.position = ScreenOf(b);
    touch.phase = engine::TouchPhase::Began;
    EXPECT_TRUE(AdBubbleUIController::ClaimsTouch(touch));
    touch.phase = engine::TouchPhase::Moved;
    touch.position = {640, 360};
    EXPECT_TRUE(AdBubbleUIController::ClaimsTouch(touch)); // the whole touch, wherever it goes
    touch.phase = engine::TouchPhase::Ended;
    EXPECT_TRUE(AdBubbleUIController::ClaimsTouch(touch));
    Frame();
    touch.phase = engine::TouchPhase::Began;
    EXPECT_FALSE(AdBubbleUIController::ClaimsTouch(touch)); // the middle of the screen, nothing launched
    // Borders are in no game ray's layers.
    for (const auto& border : field->borders) EXPECT_EQ(border->layer(), engine::Layers::IgnoreRaycast);
}

TEST_F(BubbleFieldTest, MainMenuBackKeyLeavesBubbleModeFirst) {
    engine::GameObject* menuGo = engine::GameObject::Create("GuiMainMenu");
    auto* menu = menuGo->AddComponent<GuiMainMenu>();
    engine::GameObject* popup = engine::GameObject::Create("GUINewMotos");
    menu->guinew = engine::Ref<engine::GameObject>(popup);
    BubbleController* b = FloatingBubble();
    ASSERT_TRUE(catalogue->isInBubbleMode);
    input->InjectKey(engine::KeyCode::Escape, true);
    Frame();
    input->InjectKey(engine::KeyCode::Escape, false);
    Frame();
    EXPECT_TRUE(menu->guinew); // the popup waits for the next back key
    EXPECT_EQ(field->activeBubbleCount(), 0);
    EXPECT_FALSE(catalogue->isInBubbleMode);
    Seconds(1.1f);
    EXPECT_FALSE(field->background->GetComponent<engine::Collider>()->enabled());
    (void)b;
}

// The info panel: its button shows only while bubbles are out, the panel takes every touch while it
// shows (a bubble under it is neither launched nor popped), and the main menu's back key closes it
// before it leaves bubble mode.
TEST_F(BubbleFieldTest, InfoButtonOpensThePanelAndBackClosesItBeforeLeavingBubbleMode) {
    engine::GameObject* menuGo = engine::GameObject::Create("GuiMainMenu");
    auto* menu = menuGo->AddComponent<GuiMainMenu>();
    engine::GameObject* popup = engine::GameObject::Create("GUINewMotos");
    menu->guinew = engine::Ref<engine::GameObject>(popup);
    ASSERT_TRUE(field->_guiInfoButton);
    BubbleController* docked = DockedBubble();
    EXPECT_FALSE(field->_guiInfoButton->activeSelf()); // nothing launched yet
    BubbleController* floating = docked;
    Tap(ScreenOf(floating));
    Seconds(0.4f);
    ASSERT_TRUE(field->_guiInfoButton->activeSelf());
    // The button lies on screen, in the top corner across from the top-left dock.
    const engine::Vector2 at = ScreenOf(field->_guiInfoButton->GetComponent<BubbleButton>());
    EXPECT_GT(at.x, engine::Screen::width() * 0.75f);
    EXPECT_LT(at.x, engine::Screen::width());
    EXPECT_GT(at.y, engine::Screen::height() * 0.75f);
    EXPECT_LT(at.y, engine::Screen::height());
    Tap(at);
    ASSERT_TRUE(field->InfoPanelShown());
    EXPECT_EQ(field->activeBubbleCount(), 1); // opening it put no bubble away
    EXPECT_EQ(CrossPromoRunLog::Get().infoPanelsShown, 1);
    // A touch on a bubble under the panel is the panel's: it closes the panel, the bubble stays.
    Tap(ScreenOf(floating));
    EXPECT_FALSE(field->InfoPanelShown());
    EXPECT_FALSE(floating->popped);
    EXPECT_EQ(field->activeBubbleCount(), 1);
    Tap(at);
    ASSERT_TRUE(field->InfoPanelShown());
    auto back = [&] {
        input->InjectKey(engine::KeyCode::Escape, true);
        Frame();
        input->InjectKey(engine::KeyCode::Escape, false);
        Frame();
    };
    back(); // the panel first
    EXPECT_FALSE(field->InfoPanelShown());
    EXPECT_TRUE(catalogue->isInBubbleMode);
    EXPECT_EQ(field->activeBubbleCount(), 1);
    back(); // then the bubbles
    EXPECT_FALSE(catalogue->isInBubbleMode);
    EXPECT_FALSE(field->_guiInfoButton->activeSelf());
    EXPECT_TRUE(menu->guinew); // and only then the menu's own
    back();
    EXPECT_FALSE(menu->guinew);
}

// The close button on the panel closes it, and a panel left open when the last bubble goes is closed
// by the main menu's back key (out of bubble mode, its second case).
TEST_F(BubbleFieldTest, CloseButtonAndBackOutsideBubbleModeCloseThePanel) {
    engine::GameObject* menuGo = engine::GameObject::Create("GuiMainMenu");
    auto* menu = menuGo->AddComponent<GuiMainMenu>();
    engine::GameObject* popup = engine::GameObject::Create("GUINewMotos");
    menu->guinew = engine::Ref<engine::GameObject>(popup);
    FloatingBubble();
    field->InfoPanelActive(true);
    engine::Transform* close = field->_guiInfoAd->transform().Find("CloseButton");
    ASSERT_NE(close, nullptr);
    Tap(ScreenOf(close->gameObject().GetComponent<BubbleButton>()));
    EXPECT_FALSE(field->InfoPanelShown());
    EXPECT_EQ(field->activeBubbleCount(), 1);
    field->InfoPanelActive(true);
    field->CloseBubble(field->activeBubbles.front().get()); // the last bubble goes, the panel stays
    ASSERT_FALSE(catalogue->isInBubbleMode);
    ASSERT_TRUE(field->InfoPanelShown());
    input->InjectKey(engine::KeyCode::Escape, true);
    Frame();
    EXPECT_FALSE(field->InfoPanelShown());
    EXPECT_TRUE(menu->guinew);
}

} // namespace
