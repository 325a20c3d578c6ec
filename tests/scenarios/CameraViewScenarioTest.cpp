// The HUD's view switch in a real race: a tap on it moves the chase camera to its next view and names
// that view beside the button for a moment, on the real clock (so also while the race stands still).
#include "ScreenScene.h"

#include "engine/render/TextMesh.h"
#include "world/CameraController.h"

#include <set>
#include <string>

namespace {

using engine::GameObject;

class CameraViewScenario : public racetest::ScreenScene {
protected:
    engine::TextMesh* ViewName() {
        GameObject* go = GameObject::Find("LabelCameraView");
        return go ? go->GetComponent<engine::TextMesh>() : nullptr;
    }
};

TEST_F(CameraViewScenario, EachSwitchNamesTheNewViewForAMoment) {
    ASSERT_NE(Load(), nullptr);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    auto* chase = GameObject::Find("Main Camera")->GetComponent<CameraController>();
    ASSERT_NE(chase, nullptr);
    EXPECT_EQ(ViewName(), nullptr) << "no name before a switch";

    std::set<std::string> names;
    for (int i = 0; i < static_cast<int>(eCamara::MaxCamaras); ++i) {
        Tap("btn_camara");
        engine::TextMesh* name = ViewName();
        ASSERT_NE(name, nullptr) << "switch " << i;
        EXPECT_EQ(name->text(), chase->currentView().label);
        EXPECT_FALSE(name->text().empty());
        names.insert(name->text());
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(eCamara::MaxCamaras)) << "every view has a name of its own";

    Frames(60); // one second: still there
    EXPECT_NE(ViewName(), nullptr);
    Frames(40);
    EXPECT_EQ(ViewName(), nullptr) << "gone after a moment";

    // With the race paused the scaled clock stands still; the name still goes.
    Tap("btn_camara");
    game->setGameState(eGameState::pause);
    Frames(100);
    EXPECT_EQ(ViewName(), nullptr);
}

} // namespace
