/*
 * Places a camera and a car in a test world, runs frames and checks where the camera ends up. The
 * view index kept in Configuration selects an entry of kViews, and each frame sets the camera from
 * that entry and the car's position, plus a shift while a crash shake lasts. Configuration is
 * shared, so a view chosen through one camera is the starting view of the next. A stored view has
 * to be set before the camera starts or before init is called.
 */
#include "WorldTestSupport.h"

#include "engine/render/Camera.h"
#include "race/Configuration.h"
#include "world/CameraController.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vector3;

// In order: height, downward angle, distance behind the car, whether the camera follows the car
// sideways, and a name. The second entry puts a camera at height 3.5, tilted by 10 and 8 behind
// the car.
const std::vector<Camara> kViews = {{2, 5, 5, true, "A"},
                                    {3.5f, 10, 8, true, "B"},
                                    {6, 16, 12, true, "C"},
                                    {10, 24, 15, false, "D"}};

class CameraControllerTest : public ::testing::Test {
protected:
    CameraController* MakeCamera() {
        engine::BuildScope scope;
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->AddComponent<engine::Camera>();
        auto* cc = go->AddComponent<CameraController>();
        cc->Camaras = kViews;
        return cc;
    }
    worldtest::WorldFixture world{false};
};

TEST_F(CameraControllerTest, StartsInTheStoredViewOverTheRoadMiddleAndFollowsFromBehind) {
    CameraController* cc = MakeCamera();
    GameObject* car = world.MakeCar(50);
    car->transform().setPosition({4, 0.5f, 300});
    // The car is at x = 4, away from the middle, to tell the two apart: _posX holds the road
    // middle 8.5 while the camera itself goes to 4. Its z is 300 - 8 = 292, and its height ignores
    // the car's 0.5.
    cc->setPlayerCar(&car->transform());
    world.Frame();
    EXPECT_EQ(cc->_camaraActual, eCamara::Camara2);
    EXPECT_FLOAT_EQ(cc->_posX, 8.5f);
    EXPECT_FLOAT_EQ(cc->_collisionTime, 0);
    const Vector3 p = cc->transform().position();
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.y, 3.5f);
    EXPECT_FLOAT_EQ(p.z, 292);
    EXPECT_NEAR(cc->transform().eulerAngles().x, 10, 1e-3f);
}

TEST_F(CameraControllerTest, FourPressesComeBackAndEachPressIsStoredAtOnce) {
    CameraController* cc = MakeCamera();
    world.Frame();
    const eCamara start = cc->_camaraActual;
    // The stored view starts at index 1, so the presses also cover the wrap from 3 to 0.
    const int expected[] = {2, 3, 0, 1};
    for (int want : expected) {
        cc->changeCamera();
        EXPECT_EQ(static_cast<int>(cc->_camaraActual), want);
        EXPECT_EQ(Configuration::Instance()->getCamara(), want);
    }
    EXPECT_EQ(cc->_camaraActual, start);

    // The next race starts in the last view chosen.
    cc->changeCamera();
    // The fifth press stored index 2, which a newly built camera has to pick up without being
    // told.
    CameraController* next = MakeCamera();
    world.Frame();
    EXPECT_EQ(next->_camaraActual, eCamara::Camara3);
}

TEST_F(CameraControllerTest, ViewWithoutPlayerPosStaysOverTheMiddleOfTheRoad) {
    // Set before the camera is built, because the view is read when it starts.
    Configuration::Instance()->setCamara(3);
    CameraController* cc = MakeCamera();
    GameObject* car = world.MakeCar(100);
    cc->setPlayerCar(&car->transform());
    // The car moves across the road, but x stays at 8.5; only z follows, 100 - 15 = 85.
    for (float x : {2.f, 15.f, 8.f}) {
        car->transform().setPosition({x, 0.5f, 100});
        world.Frame();
        EXPECT_FLOAT_EQ(cc->transform().position().x, 8.5f);
        EXPECT_FLOAT_EQ(cc->transform().position().y, 10);
        EXPECT_FLOAT_EQ(cc->transform().position().z, 85);
    }
}

TEST_F(CameraControllerTest, CrashShakesRightLeftRightAndUpForATenthOfASecond) {
    CameraController* cc = MakeCamera();
    GameObject* car = world.MakeCar(100);
    cc->setPlayerCar(&car->transform());
    // 1/64 is exact in binary, so the countdown does not drift between frames.
    world.Frame(1.f / 64);
    EXPECT_FLOAT_EQ(cc->desplazamientoX, 0.2f);
    EXPECT_FLOAT_EQ(cc->desplazamientoY, 0.1f);

    cc->setCollision(100);
    EXPECT_FLOAT_EQ(cc->_collisionTime, 0.1f);
    // The strength is 0.003 per unit of the argument: 100 gives 0.3, and 50 gives 0.15 in the next
    // test.
    EXPECT_FLOAT_EQ(cc->desplazamientoX, 0.3f);
    // Frames of 1/64 s: time left 0.084, 0.069, 0.053, 0.038, 0.022, 0.006, then none.
    const float dx[] = {0.3f, -0.3f, -0.3f, 0.3f, 0.3f, 0.3f, 0, 0};
    const float dy[] = {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0, 0};
    for (int i = 0; i < 8; ++i) {
        world.Frame(1.f / 64);
        EXPECT_NEAR(cc->transform().position().x, 8.5f + dx[i], 1e-4f) << "frame " << i;
        EXPECT_NEAR(cc->transform().position().y, 3.5f + dy[i], 1e-4f) << "frame " << i;
    }
}

TEST_F(CameraControllerTest, SecondCrashRestartsTheShakeWithItsStrength) {
    CameraController* cc = MakeCamera();
    GameObject* car = world.MakeCar(100);
    cc->setPlayerCar(&car->transform());
    world.Frame(1.f / 64);
    cc->setCollision(100);
    // About 0.053 s is left here, when the shake points left. The new crash resets the time to
    // 0.1, so one frame later it points right again.
    for (int i = 0; i < 3; ++i) world.Frame(1.f / 64);
    cc->setCollision(50);
    world.Frame(1.f / 64);
    EXPECT_NEAR(cc->_collisionTime, 0.1f - 1.f / 64, 1e-6f);
    EXPECT_NEAR(cc->transform().position().x, 8.5f + 0.15f, 1e-4f);
    EXPECT_NEAR(cc->transform().position().y, 3.5f + 0.15f, 1e-4f);
}

TEST_F(CameraControllerTest, InitRereadsTheViewButLeavesTheShakeGoing) {
    CameraController* cc = MakeCamera();
    GameObject* car = world.MakeCar(100);
    cc->setPlayerCar(&car->transform());
    world.Frame(1.f / 64);
    cc->setCollision(80);
    Configuration::Instance()->setCamara(0);
    cc->init();
    EXPECT_EQ(cc->_camaraActual, eCamara::Camara1);
    EXPECT_FLOAT_EQ(cc->_collisionTime, 0.1f);
    world.Frame(1.f / 64);
    // The height comes from the new view, 2, and the shift from the earlier crash, 80 * 0.003 =
    // 0.24.
    EXPECT_NEAR(cc->transform().position().y, 2 + 0.24f, 1e-4f);
}

} // namespace
