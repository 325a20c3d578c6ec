// The rival of race mode on the real car template: its look-ahead rays, braking, side choice, the
// late cut-in, and the speed coupling to the player.
#include "engine/physics/Physics.h"
#include "vehicles/VehicleTestSupport.h"

#include <cmath>
#include <string>

using engine::GameObject;
using engine::Vector3;
using vehicletest::kFrame;

namespace {

// 17 / 4 = 4.25. The middle of lane n is n * kLane - kLane / 2, so lane 2 is at 6.375, while 2 *
// kLane = 8.5 is the middle of the road.
constexpr float kLane = vehicletest::kRoadWidth / 4;

class RivalTest : public vehicletest::VehicleFixture {
protected:
    // The rival is taken from the running race by its tag, so StartRace has to come first. A
    // failed ASSERT here keeps the test body from running with a null pointer.
    void SetUp() override {
        VehicleFixture::SetUp();
        StartRace(ePlayerCarType::CarMercedes, eGameMode::Race);
        rivalObject = GameObject::FindWithTag("IACarRace");
        ASSERT_NE(rivalObject, nullptr);
        rival = rivalObject->GetComponent<CarController>();
        ASSERT_NE(rival, nullptr);
        ASSERT_FALSE(rival->IsPlayerCar());
        engine.Frame(kFrame);
    }

    // Puts a car's body (and object) somewhere, moving along z at `vz`.
    static void Put(GameObject* car, const Vector3& at, float vz) {
        // Transform and body are moved together; setting only one would leave the other at the old
        // place.
        auto* rb = car->GetComponent<engine::Rigidbody>();
        car->transform().setPosition(at);
        rb->setPosition(at);
        rb->setVelocity(Vector3(0, 0, vz));
    }
    // The rival at `rivalAt`, the player at `playerAt`, as the rival's frame would read them.
    void Stage(const Vector3& rivalAt, float rivalVz, const Vector3& playerAt, float playerVz = 30) {
        Put(rivalObject, rivalAt, rivalVz);
        Put(PlayerObject(), playerAt, playerVz);
        // The tests call the driver's methods directly, without a frame, so the positions and
        // speed it works from are written by hand. They have to match the bodies placed above.
        rival->_posIA = rivalAt.z;
        rival->_posPlayer = playerAt.z;
        rival->_velPlayer = playerVz;
        // No simulation step runs between staging and the rays, so the moved colliders have to be
        // pushed to the physics world here.
        engine::Physics::SyncTransforms();
    }
    // The box is raised by half its height plus 0.1. With `at` at height 0 and the default size it
    // spans 0.1 to 1.5, clear of the ground. The caller destroys it.
    GameObject* Obstacle(const char* tag, const Vector3& at, const Vector3& size = Vector3(1.8f, 1.4f, 4.4f)) {
        GameObject* go = GameObject::Create(std::string("Obstacle") + tag);
        go->setTag(tag);
        go->transform().setPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setCenter(Vector3(0, size.y / 2 + 0.1f, 0));
        engine::Physics::SyncTransforms();
        return go;
    }
    // Read from the real template, so the cases for the outer rays follow the car's own collider.
    float Width() const { return rivalObject->GetComponent<engine::BoxCollider>()->size().x; }

    GameObject* rivalObject = nullptr;
    CarController* rival = nullptr;
};

TEST_F(RivalTest, LooksAheadHalfItsSpeedWithThreeRaysAndMarksThePlayer) {
    struct Case {
        const char* name;
        float rivalVz;
        const char* tag;
        float dx, dz;   // obstacle centre from the rival
        float width;    // obstacle width
        // 0 means nothing relevant was seen. Otherwise it is the distance between centres, not to
        // the near face, with 100 added when the car ahead is the player: 10 ahead gives 110.
        float expected; // detectForwardCars
    };
    const float W = Width();
    // At 40 the rays reach 20, and at rest still 10. The side obstacles are 0.6 wide and centred
    // 0.2 outside the rival's flank, so they cover W / 2 - 0.1 to W / 2 + 0.5: a ray along the
    // flank hits them and the middle one misses.
    const Case cases[] = {
        {"traffic 15 ahead at 40", 40, "IACar", 0, 15, 1.8f, 15},
        {"traffic 25 ahead at 40 is beyond 20", 40, "IACar", 0, 25, 1.8f, 0},
        {"standing still looks 10 ahead", 0, "IACar", 0, 9, 1.8f, 9},
        {"standing still, 15 ahead", 0, "IACar", 0, 15, 1.8f, 0},
        {"seen by the right ray only", 40, "IACar", W / 2 + 0.2f, 12, 0.6f, 12},
        {"seen by the left ray only", 40, "IACar", -W / 2 - 0.2f, 12, 0.6f, 12},
        {"the player ahead", 40, "PlayerCar", 0, 10, 1.8f, 110},
        {"scenery ahead", 40, "Untagged", 0, 10, 1.8f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at(3 * kLane - kLane / 2, 0.1f, 900);
        // The player waits 600 behind, out of reach of the rays, so only the obstacle can be
        // detected.
        Stage(at, c.rivalVz, Vector3(8.5f, 0.1f, 300));
        GameObject* obstacle = Obstacle(c.tag, at + Vector3(c.dx, -0.1f, c.dz), Vector3(c.width, 1.4f, 4.4f));
        EXPECT_NEAR(rival->detectForwardCars(), c.expected, 0.02f);
        // It has to go at once, or the next case's rays would hit it too.
        engine::DestroyImmediate(obstacle);
    }
}

TEST_F(RivalTest, BrakesOnlyWhenLeadingAndTheCarAheadIsCloserThanThreeTenthsOfItsSpeed) {
    struct Case {
        const char* name;
        float dz;
        float playerZ;
        float vertical;
    };
    // The limit is 0.3 * 40 = 12: 15 ahead keeps full throttle and 10 ahead brakes. With the
    // player at 1500 the rival is not leading, and the same 10 ahead does not brake.
    const Case cases[] = {{"leading, 15 ahead at 40", 15, 300, 1},
                          {"leading, 10 ahead at 40", 10, 300, -1},
                          {"behind the player, 10 ahead", 10, 1500, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at(2 * kLane - kLane / 2, 0.1f, 900);
        Stage(at, 40, Vector3(14.5f, 0.1f, c.playerZ));
        GameObject* obstacle = Obstacle("IACar", at + Vector3(0, -0.1f, c.dz));
        rival->_IACarRaceLeft = false;
        rival->updateInputIACarRace();
        EXPECT_FLOAT_EQ(rival->inputer.vertical, c.vertical);
        EXPECT_FLOAT_EQ(rival->inputer.horizontal, 1.f) << "steers to its side either way";
        engine::DestroyImmediate(obstacle);
    }
}

TEST_F(RivalTest, AroundTrafficItSteersToItsSideAndBackFromTheEdges) {
    struct Case {
        const char* name;
        float x;
        bool leftBefore;
        float horizontal;
        bool leftAfter;
    };
    // The edges lie at 0.5 * 4.25 = 2.125 and 3.5 * 4.25 = 14.875. The last two cases stand at 1.7
    // and 15.3, where the stored side is overruled and rewritten; between the edges it is kept.
    const Case cases[] = {{"middle, right side", 2 * kLane, false, 1, false},
                          {"middle, left side", 2 * kLane, true, -1, true},
                          {"below half a lane", 0.4f * kLane, true, 1, false},
                          {"beyond three and a half lanes", 3.6f * kLane, false, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at(c.x, 0.1f, 900);
        Stage(at, 40, Vector3(8.5f, 0.1f, 300));
        GameObject* obstacle = Obstacle("IACar", at + Vector3(0, -0.1f, 15));
        rival->_IACarRaceLeft = c.leftBefore;
        rival->updateInputIACarRace();
        EXPECT_FLOAT_EQ(rival->inputer.horizontal, c.horizontal);
        EXPECT_EQ(rival->_IACarRaceLeft, c.leftAfter);
        engine::DestroyImmediate(obstacle);
    }
}

TEST_F(RivalTest, FarTrafficNowAndThenMakesItChangeSides) {
    const Vector3 at(2 * kLane, 0.1f, 900);
    int flips[2] = {0, 0};
    const float distances[2] = {40, 60}; // at 140 it looks 70 ahead
    for (int k = 0; k < 2; ++k) {
        Stage(at, 140, Vector3(8.5f, 0.1f, 300));
        GameObject* obstacle = Obstacle("IACar", at + Vector3(0, -0.1f, distances[k]));
        for (int i = 0; i < 2000; ++i) {
            const bool before = rival->_IACarRaceLeft;
            rival->updateInputIACarRace();
            // Adds one for each call that changed the side. Only the inputs are updated, so the
            // rival stays put and all 2000 calls see the same distance.
            flips[k] += rival->_IACarRaceLeft != before;
        }
        engine::DestroyImmediate(obstacle);
    }
    EXPECT_EQ(flips[0], 0) << "within 50 it keeps its side";
    // One draw in twenty: about 100 of 2000.
    EXPECT_GT(flips[1], 50);
    // The spread of such a count is about 10, so both limits lie at least five spreads from 100
    // and chance alone hardly ever fails the test.
    EXPECT_LT(flips[1], 170);
}

TEST_F(RivalTest, OnAClearRoadItCutsInFrontOfAPlayerAboutToPassOnlyBeyond1503) {
    struct Case {
        float z, lead, dx;
        float horizontal;
    };
    // The limits are exclusive: z 1503 and leads of 1 and 10 do nothing, while 1503.5 and 9.5
    // steer. A positive dx puts the player on the left, so the answer is -1. At 0.8 the rival is
    // already nearly in line and holds straight.
    const Case cases[] = {
        {1000, 5, 3, 0}, {1503, 5, 3, 0},  {1503.5f, 5, 3, -1}, {2500, 5, -3, 1}, {2500, 5, 0.8f, 0},
        {2500, 1, 3, 0}, {2500, 10, 3, 0}, {2500, 9.5f, 3, -1}, {2500, -5, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("z " + std::to_string(c.z) + " lead " + std::to_string(c.lead) + " dx " + std::to_string(c.dx));
        const Vector3 at(8.5f, 0.1f, c.z);
        // dx: rival x minus player x.
        Stage(at, 40, Vector3(8.5f - c.dx, 0.1f, c.z - c.lead));
        rival->updateInputIACarRace();
        EXPECT_FLOAT_EQ(rival->inputer.horizontal, c.horizontal);
        EXPECT_FLOAT_EQ(rival->inputer.vertical, 1.f);
    }
}

TEST_F(RivalTest, NeverSteersTowardsThePlayerBefore1503) {
    // 60 + 39 * 37 is exactly 1503, so the last pass checks the limit itself.
    for (float z = 60; z <= 1503; z += 37) {
        for (float dx : {-4.f, -2.f, 2.f, 4.f}) {
            Stage(Vector3(8.5f, 0.1f, z), 40, Vector3(8.5f - dx, 0.1f, z - 4));
            rival->updateInputIACarRace();
            // An ASSERT, so that a broken rule stops at the first of the 160 combinations.
            ASSERT_FLOAT_EQ(rival->inputer.horizontal, 0.f) << z;
        }
    }
}

TEST_F(RivalTest, SpeedIsTiedToThePlayersBeyondFiftyBehindAndAHundredAndFiftyAhead) {
    struct Case {
        const char* name;
        float gap;    // rival z - player z
        float factor; // 0: left alone
    };
    // With the player near 50, the tied speeds are about 51 when too far behind and 40 when too
    // far ahead. Inside that range the rival's own speed stands.
    const Case cases[] = {{"60 behind", -60, 1.025f},
                          {"200 ahead", 200, 0.8f},
                          {"40 behind", -40, 0},
                          {"100 ahead", 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(PlayerObject(), Vector3(8.5f, 0.1f, 2000), 50);
        // 33 is far from both tied speeds, so a match afterwards can only come from the coupling.
        Put(rivalObject, Vector3(2 * kLane - kLane / 2, 0.1f, 2000 + c.gap), 33);
        // A whole frame runs here, so the driver reads the positions and the player's speed by
        // itself.
        engine.Frame(kFrame);
        const float vz = rivalObject->GetComponent<engine::Rigidbody>()->velocity().z;
        // The comparison uses the speed the rival recorded, not the 50 set above, because the
        // player's own speed can change during the frame.
        if (c.factor > 0)
            EXPECT_NEAR(vz, c.factor * rival->_velPlayer, 1e-3f);
        else
            EXPECT_GT(std::abs(vz - 1.025f * rival->_velPlayer), 1.f);
        // With a recorded speed near 0 the checks above would prove nothing about the factors.
        EXPECT_GT(rival->_velPlayer, 40.f);
    }
}

} // namespace
