// The launch screen's cross-promotion panel as the scene builds it: slots filled by the order setting,
// sprite buttons driven by real touches through the GUI camera, the info panel, the fade's timing and
// the launch screen's plan per mode.
#include "content/crosspromo/SplashPanelTemplate.h"
#include "content/menus/MenuKit.h"
#include "crosspromo/CrossPromotionManager.h"
#include "crosspromo/FadeEffect.h"
#include "crosspromo/GUI_SplashCrossPromotion.h"
#include "crosspromo/SplashPlan.h"
#include "crosspromo/SpriteButtonClicked.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/InputSystem.h"
#include "engine/net/UrlOpener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

#include "CrossPromoTestSupport.h"

namespace {

using namespace promotest;

class SplashTest : public TouchStage {
protected:
    // The camera built here is the one ScreenOf later needs to turn button positions into touch
    // points, so it has to exist before any touch is sent.
    SplashTest() {
        engine::GameObject::Create("CrossPromotionManager")->AddComponent<CrossPromotionManager>();
        menukit::BuildMenuCamera();
        RegisterCrossPromotionSplash(engine);
    }

    // The order setting must be in place before this call, since the slots are filled from it by
    // the time the frame ends. Each call overwrites panel, so a test that builds repeatedly
    // destroys the old one first.
    GUI_SplashCrossPromotion* Build() {
        panel = BuildSplashCrossPromotion()->GetComponent<GUI_SplashCrossPromotion>();
        Frame();
        return panel;
    }
    // Accepts 0 or 1 and does no range check. The pointer belongs to the current panel and must
    // not be kept after it is destroyed.
    SpriteButtonClicked* Slot(int i) { return panel->_adsButton[static_cast<std::size_t>(i)]._buttonClick.get(); }
    engine::Vector2 ScreenOf(const engine::Component* c, engine::Vector3 offset = {}) {
        engine::Vector3 p = menukit_cam()->WorldToScreenPoint(c->transform().position() + offset);
        return {p.x, p.y};
    }
    // Returns null if no camera has that name. ScreenOf uses the result unchecked and relies on
    // the constructor having built the camera.
    engine::Camera* menukit_cam() {
        for (engine::Camera* c : engine::Camera::allCameras())
            if (c->gameObject().name() == "GUI Camera") return c;
        return nullptr;
    }
    // Finger 1 is used throughout, so successive calls form one gesture. The frame after each
    // phase lets the buttons react before the next phase arrives.
    void Touch(engine::TouchPhase phase, engine::Vector2 at) {
        input->InjectTouch(1, phase, at);
        Frame();
    }
    // No position is given, so the finger lifts wherever the last touch left it. To release off a
    // button, move away first.
    void Release() {
        input->InjectTouchUp(1);
        Frame();
    }

    GUI_SplashCrossPromotion* panel = nullptr;
};

TEST_F(SplashTest, OrderFillsAtMostTwoSlotsAndOneCodeHidesThem) {
    struct Case {
        const char* order;
        std::vector<std::string> slots; // the game codes the two slot buttons end up with ("" untouched)
        bool slotsShown;
    };
    // Visibility follows the number of codes in the setting, not the number of slots filled.
    // "XX1;VN4" has two codes, so the slots are shown although the unknown one is skipped and VN4
    // moves up into the first slot. "TK7" has only one, so the slots are hidden and not even
    // filled. A third code finds no slot left.
    const Case cases[] = {
        {"TK7;VN4", {"TK7", "VN4"}, true}, {"VN4;TK7", {"VN4", "TK7"}, true}, {"VN4;TK7;VN4", {"VN4", "TK7"}, true},
        {"XX1;VN4", {"VN4", ""}, true},    {"TK7", {"", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        settings.texts["splash_crosspromotion_ad_order"] = c.order;
        Build();
        EXPECT_EQ(panel->_panelCrossPromotion->activeSelf(), c.slotsShown);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Slot(i)->_name, c.slots[static_cast<std::size_t>(i)]);
            const std::string& code = c.slots[static_cast<std::size_t>(i)];
            if (!code.empty()) {
                EXPECT_NE(Slot(i)->_url.find(code == "TK7" ? "tk7" : "vn4"), std::string::npos);
            }
        }
        engine::DestroyImmediate(&panel->gameObject());
    }
}

TEST_F(SplashTest, TapOpensTheGameAfterTheOpenAction) {
    Build();
    std::vector<std::string> order;
    // The action notes how many links had been opened when it ran: 0 means it came before the
    // link, while the opposite order would record 1.
    panel->Initialize([&] { order.push_back("opened-action:" + std::to_string(opened.size())); });
    EXPECT_TRUE(panel->Initialized());
    // Taken before the press, so the checks measure the change in opacity and do not depend on the
    // button's own colour.
    const engine::Color released = Slot(0)->_spriteBtn->color;
    Touch(engine::TouchPhase::Began, ScreenOf(Slot(0)));
    EXPECT_TRUE(Slot(0)->_pressed);
    EXPECT_FLOAT_EQ(Slot(0)->_spriteBtn->color.a, released.a - 0.5f);
    Release();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Slot(0)->_url);
    EXPECT_EQ(order, (std::vector<std::string>{"opened-action:0"})); // before the link
    EXPECT_FALSE(Slot(0)->_pressed);
    EXPECT_FLOAT_EQ(Slot(0)->_spriteBtn->color.a, released.a);
}

TEST_F(SplashTest, SlidingOffAndReleasingElsewhereOpensNothing) {
    Build();
    const engine::Color released = Slot(1)->_spriteBtn->color;
    Touch(engine::TouchPhase::Began, ScreenOf(Slot(1)));
    Touch(engine::TouchPhase::Moved, {5, 5});
    EXPECT_FLOAT_EQ(Slot(1)->_spriteBtn->color.a, released.a); // left while pressed
    Touch(engine::TouchPhase::Moved, ScreenOf(Slot(1)));
    EXPECT_FLOAT_EQ(Slot(1)->_spriteBtn->color.a, released.a - 0.5f); // back over it
    // Leaves again before the lift. Released over the button, the same gesture would count as a
    // tap and open the link.
    Touch(engine::TouchPhase::Moved, {5, 5});
    Release();
    EXPECT_TRUE(opened.empty());
    EXPECT_FLOAT_EQ(Slot(1)->_spriteBtn->color.a, released.a);
    // A touch that began elsewhere and ends on the button does not press it either.
    Touch(engine::TouchPhase::Began, {5, 5});
    // Arriving on the button is not enough: the press must have started there for the lift to open
    // anything.
    Touch(engine::TouchPhase::Moved, ScreenOf(Slot(1)));
    Release();
    EXPECT_TRUE(opened.empty());
}

TEST_F(SplashTest, InfoPanelOpensAndATapClosesIt) {
    Build();
    engine::Transform* info = panel->transform().FindDeep("btn_info");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(panel->_panelInfo->activeSelf());
    Touch(engine::TouchPhase::Began, ScreenOf(info->gameObject().GetComponent<SpriteButtonClicked>()));
    Release();
    EXPECT_TRUE(panel->_panelInfo->activeSelf());
    Touch(engine::TouchPhase::Began, {640, 300});
    Release();
    EXPECT_FALSE(panel->_panelInfo->activeSelf());
    EXPECT_TRUE(opened.empty()); // the info panel's button has no link, its press has no effect
}

TEST_F(SplashTest, FadeRunsItsCallbackOnTheFrameItsClockReachesTheTime) {
    engine::GameObject* go = engine::Instantiate(engine.templates().Get("FadeEffect"));
    ASSERT_NE(go, nullptr);
    auto* fade = go->GetComponent<FadeEffect>();
    // With 0.1 s in total and frames of 0.04 s, the clock reads 0.04, 0.08 and 0.12. The second
    // frame gives an opacity of 0.08 / 0.1 = 0.8, and the third passes the total, so the opacity
    // stops at 1 and the callback runs.
    fade->_totalTimeIn = 0.1f;
    int done = 0;
    fade->FadeIn([&] { ++done; });
    EXPECT_FLOAT_EQ(fade->_sprite->color.a, 0); // the start opacity at once
    Frame(0.04f);
    Frame(0.04f);
    EXPECT_NEAR(fade->_sprite->color.a, 0.8f, 1e-4);
    EXPECT_EQ(done, 0);
    Frame(0.04f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(fade->_sprite->color.a, 1);
    // A new fade cancels the running one without its callback.
    int first = 0, second = 0;
    fade->FadeOut([&] { ++first; });
    Frame(0.04f);
    fade->FadeIn([&] { ++second; });
    // Five frames make 0.2 s, twice the fade-in time. The spare frames would also reveal a
    // callback that ran more than once.
    for (int i = 0; i < 5; ++i) Frame(0.04f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// The plan comes from the mode and the continue setting alone, so no engine or panel is needed
// here.
TEST(SplashPlanTest, ModeTable) {
    using P = SplashPlan;
    struct Case {
        Modes mode;
        int cont;
        bool panel, button, adOpened;
        P::GoOn goOn;
    };
    // The panel and the ad-opened mark go together in each row. The continue setting only switches
    // the button: with 0 the panel still shows. BothAds goes on to the main menu, and only
    // Interstitial by itself launches the interstitial from the plan.
    const Case cases[] = {
        {Modes::BothAds, 1, true, true, true, P::GoOn::LoadMainMenu},
        {Modes::BothAds, 0, true, false, true, P::GoOn::LoadMainMenu},
        {Modes::CrossPromotion, 1, true, true, true, P::GoOn::LoadMainMenu},
        {Modes::Interstitial, 1, false, false, false, P::GoOn::LaunchInterstitial},
        {Modes::None, 1, false, false, false, P::GoOn::LoadMainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModeName(c.mode)));
        const P p = P::For(c.mode, c.cont);
        EXPECT_EQ(p.showPanel, c.panel);
        EXPECT_EQ(p.buttonEnabled, c.button);
        EXPECT_EQ(p.markAdOpened, c.adOpened);
        EXPECT_EQ(p.goOn, c.goOn);
    }
}

} // namespace
