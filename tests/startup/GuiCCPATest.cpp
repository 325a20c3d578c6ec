/*
 * Taps a consent panel by way of touch input, camera and colliders, and checks what the consent
 * manager stores and answers. The fixture places three button boxes in front of an orthographic
 * camera named "GUI Camera" and turns their world positions into screen points for the injected
 * touches. An accepted tap goes from GuiCCPA to PrivacyManager, which writes the status and calls
 * the callback that the fixture registered.
 */
#include "startup/GuiCCPA.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "startup/ConsentTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A consent panel as a scene builds one: three buttons with colliders seen by the "GUI Camera".
class GuiCCPATest : public ::testing::Test {
protected:
    GuiCCPATest() {
        manager = launches.Next();
        input = &launches.engine().Add(std::make_unique<InputSystem>(InputSystemOptions{1280, 720, true, false}));
        launches.engine().Add(std::make_unique<PhysicsWorld>());
        cameraObject = GameObject::Create("GUI Camera");
        cameraObject->transform().setPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;

        panel = GameObject::Create("panel_ccpa");
        gui = panel->AddComponent<GuiCCPA>();
        gui->_continueButton = Button("btn_continue", {-2, 0, 0});
        gui->_declineButton = Button("btn_decline", {2, 0, 0});
        gui->_privacyButton = Button("btn_privacy", {0, -2, 0});
        // On a fresh install the request answers true at once and stores status 4, while the
        // manager keeps the callback. That first answer is cleared, so answers holds only what the
        // taps cause, and a 4 on disk later means that the panel is still unanswered.
        manager->RequestBegin([this](bool r) { answers.push_back(r); });
        answers.clear();
        log.Clear();
        Frame();
    }
    GameObject* Button(const char* name, const Vector3& at) {
        GameObject* b = GameObject::Create(name, &panel->transform());
        b->transform().setPosition(at);
        // A box 1.8 wide at x = -2 spans -2.9 to -1.1 and the one at x = 2 spans 1.1 to 2.9, so
        // the buttons do not overlap and a tap at y = 3 misses them all.
        b->AddComponent<BoxCollider>()->setSize({1.8f, 0.8f, 0.2f});
        return b;
    }
    void Frame() { launches.engine().Frame(1 / 60.f); }
    Vector2 ScreenOf(const Vector3& world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Tap(const Vector3& world) {
        // The two phases go through separate frames, so the panel gets to see the touch begin
        // before it ends.
        input->InjectTouch(1, TouchPhase::Began, ScreenOf(world));
        Frame();
        input->InjectTouch(1, TouchPhase::Ended, ScreenOf(world));
        Frame();
    }

    consenttest::Launches launches;
    LogCapture log;
    PrivacyManager* manager = nullptr;
    InputSystem* input = nullptr;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    GameObject* panel = nullptr;
    GuiCCPA* gui = nullptr;
    std::vector<bool> answers;
};

TEST_F(GuiCCPATest, ContinueAcceptsTheConsentAndRemovesThePanel) {
    Ref<GameObject> panelRef(panel);
    Tap({-2, 0, 0});
    // The order of the conditions matters: gui is read only while panelRef still holds the panel,
    // because the component goes away with its object.
    EXPECT_TRUE(gui == nullptr || !panelRef || gui->realized);
    EXPECT_FALSE(panelRef) << "the panel is gone";
    EXPECT_EQ(launches.StoredOnDisk(), 1);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(GuiCCPATest, DeclineCancelsTheConsentAndRemovesThePanel) {
    Ref<GameObject> panelRef(panel);
    Tap({2, 0, 0});
    EXPECT_FALSE(panelRef);
    EXPECT_EQ(launches.StoredOnDisk(), 3);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(GuiCCPATest, PrivacyOpensThePolicyAndKeepsAsking) {
    Tap({0, -2, 0});
    EXPECT_EQ(launches.opened, std::vector<std::string>{PrivacyManager::PrivacyPolicySetting()});
    // Opening the policy does not mark the panel as answered, which is why the later tap on the
    // continue button still counts.
    EXPECT_FALSE(gui->realized);
    // An address set on the panel itself takes the place of the manager's setting.
    gui->privacyUrl = "https://tarnway.example/ccpa";
    Tap({0, -2, 0});
    EXPECT_EQ(launches.opened.back(), "https://tarnway.example/ccpa");
    Tap({-2, 0, 0});
    EXPECT_EQ(launches.StoredOnDisk(), 1) << "still answerable";
}

TEST_F(GuiCCPATest, OnlyEndedTouchesThroughAGUICameraWithinReachCount) {
    input->InjectTouch(1, TouchPhase::Began, ScreenOf({-2, 0, 0}));
    Frame();
    Frame();
    EXPECT_EQ(launches.StoredOnDisk(), 4) << "a finger resting on the button is no answer yet";
    input->InjectTouchUp(1, /*canceled=*/true);
    Frame();
    EXPECT_EQ(launches.StoredOnDisk(), 4) << "nor is a cancelled touch";

    Tap({0, 3, 0});
    EXPECT_FALSE(gui->realized) << "a tap beside the buttons";

    cameraObject->setName("Main Camera");
    Tap({-2, 0, 0});
    EXPECT_FALSE(gui->realized) << "only cameras named \"GUI Camera\" cast";

    cameraObject->setName("GUI Camera");
    // From z = -60 the front of a button, at z = -0.1, is about 59.9 units away; from z = -10 it
    // is about 9.9.
    cameraObject->transform().setPosition({0, 0, -60});
    Tap({-2, 0, 0});
    EXPECT_FALSE(gui->realized) << "the buttons are beyond 50 units";

    cameraObject->transform().setPosition({0, 0, -10});
    Tap({-2, 0, 0});
    EXPECT_EQ(launches.StoredOnDisk(), 1);
}

TEST_F(GuiCCPATest, TwoGUICamerasOnTheSameButtonAnswerOnce) {
    GameObject* other = GameObject::Create("GUI Camera");
    other->transform().setPosition({0, 0, -12});
    other->AddComponent<Camera>()->orthographic = true;
    // The cameras differ only in their distance, so the same screen point meets the decline button
    // through both. The second hit must not send another answer.
    Tap({2, 0, 0});
    EXPECT_EQ(answers, std::vector<bool>{false});
}

} // namespace
