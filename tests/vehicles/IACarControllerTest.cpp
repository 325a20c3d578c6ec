// Traffic cars on a real physics world with the real traffic templates: lane driving on the fixed
// step, speeds and headings per mode, the detection rays, lane changes and giving way, lights, the
// engine loop's range, and the crash under physics.
#include "content/traffic/TrafficTemplates.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "race/RaceStats.h"
#include "vehicles/VehicleTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using vehicletest::kFrame;

namespace {

// The tests start a race, fill a pool with traffic cars, put some of them on the road by hand, and
// then either step frames or call a detection method directly and read the car's state back.
// Race() has to come before Place(), since Place() takes its cars from the pool that Race() fills.
// Tests with a table of cases build a new pool for each case and fetch the controller again.
// Positions derive from the lane width and times from the frame length, so the expected numbers
// can be worked out by hand.
constexpr float kLane = vehicletest::kRoadWidth / 4; // 4.25
// Lanes count from 1, starting at x = 0: lane 1 is centred on 2.125 and lane 3 on 10.625. Nothing
// is clamped, so lane 0 gives -2.125, which the lane table relies on.
float Centre(int lane) { return lane * kLane - kLane / 2; }

class IACarTest : public vehicletest::VehicleFixture {
protected:
    void SetUp() override {
        // The base set-up goes first, because the traffic templates are added to the prefabs the
        // fixture already holds.
        VehicleFixture::SetUp();
        RegisterTrafficTemplates(*prefabs);
    }

    // A race in `mode` with a pool of traffic cars (the first template is a sedan).
    void Race(eGameMode mode = eGameMode::OneWay, int cars = 6) {
        StartRace(ePlayerCarType::CarPontiac, mode);
        game->instantiateIACars(cars);
        // One frame lets the new cars run for the first time before a test places them.
        engine.Frame(kFrame);
    }
    IACarController* Pooled(int i) { return game->_iaCarsPool->controller(i); }

    // Placed the way the spawner places a car: active, reset, in the lane's centre, at its lane's speed.
    IACarController* Place(int i, int lane, float z) {
        IACarController* car = Pooled(i);
        car->_isActive = true;
        // The reset comes before the position, lane and speed, so that it cannot undo them.
        car->init();
        car->transform().setPosition(Vector3(Centre(lane), 0.2f, z));
        car->setNumeroCarril(lane);
        // Needs the lane number set just above, from which the target speed follows.
        car->setVelocity();
        // Hands the new position to the physics world at once, so rays cast before the next step
        // already meet the car there.
        engine::Physics::SyncTransforms();
        return car;
    }

    // A static stand-in for whatever the rays should meet.
    GameObject* Obstacle(const char* tag, const Vector3& at, const Vector3& size = Vector3(1.8f, 1.4f, 4.4f)) {
        GameObject* go = GameObject::Create(std::string("Obstacle") + tag);
        go->setTag(tag);
        go->transform().setPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setSize(size);
        // Lifts the box so that its underside is 0.1 above the given point: the default height of
        // 1.4 puts the centre at 0.8 and the box from 0.1 to 1.5.
        box->setCenter(Vector3(0, size.y / 2 + 0.1f, 0));
        engine::Physics::SyncTransforms();
        return go;
    }

    void Seconds(float s) {
        // Rounded, not cut off, so a quotient a hair below a whole number does not lose a frame:
        // 0.45 s is 27 frames.
        const int frames = static_cast<int>(std::lround(s / kFrame));
        engine.RunFrames(frames, kFrame);
    }

    // A lamp the car does not have counts as off, so expecting true also proves that the lamp
    // exists.
    static bool Active(const engine::Ref<GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(IACarTest, ANewCarEasesFromStandstillTowardsItsLaneSpeed) {
    Race();
    IACarController* car = Place(0, 3, 400);
    ASSERT_FLOAT_EQ(car->getVelocity(), 0.f);
    ASSERT_FLOAT_EQ(car->getTargetVelocity(), 60.f);
    const float z0 = car->transform().position().z;
    engine.Frame(kFrame);
    // (target - velocity) per second: the first frame adds 60 x 1/60.
    EXPECT_NEAR(car->getVelocity(), 1.f, 1e-4f);
    float expected = 1.f;
    // Repeats the easing step by step: 1, then 1 + 59/60 = 1.98, and so on to about 57.1 after 181
    // frames. The speed closes in on 60 without reaching it, hence the strict comparison below.
    for (int i = 0; i < 180; ++i) {
        engine.Frame(kFrame);
        expected += (60.f - expected) * kFrame;
    }
    EXPECT_NEAR(car->getVelocity(), expected, 1e-3f);
    EXPECT_LT(car->getVelocity(), 60.f);
    EXPECT_GT(car->transform().position().z, z0 + 30.f);
}

TEST_F(IACarTest, LaneSpeedsAndHeadingsFollowTheLaneAndTheMode) {
    struct Case {
        eGameMode mode;
        int lane;
        float velocity, heading;
        bool forward;
    };
    // Lanes 0 and 5 lie off the road and get speed 0, but still a heading: in two-way mode lane 0
    // counts with the oncoming lanes and lane 5 with the forward ones.
    const Case cases[] = {
        {eGameMode::OneWay, 1, 40, 0, true},     {eGameMode::OneWay, 2, 50, 0, true},
        {eGameMode::OneWay, 3, 60, 0, true},     {eGameMode::OneWay, 4, 45, 0, true},
        {eGameMode::TwoWay, 1, -20, 180, false}, {eGameMode::TwoWay, 2, -25, 180, false},
        {eGameMode::TwoWay, 3, 60, 0, true},     {eGameMode::TwoWay, 4, 45, 0, true},
        {eGameMode::Race, 1, 40, 0, true},       {eGameMode::Race, 4, 45, 0, true},
        {eGameMode::OneWay, 0, 0, 0, true},      {eGameMode::OneWay, 5, 0, 0, true},
        {eGameMode::TwoWay, 0, 0, 180, false},   {eGameMode::TwoWay, 5, 0, 0, true},
    };
    Race();
    for (const Case& c : cases) {
        // The mode is taken from the settings when a car first runs: a fresh pool per case.
        Configuration::Instance()->setGameMode(c.mode);
        game->instantiateIACars(1);
        IACarController* car = Pooled(0);
        car->setNumeroCarril(c.lane);
        car->setVelocity();
        SCOPED_TRACE(std::string(ToString(c.mode)) + " lane " + std::to_string(c.lane));
        EXPECT_FLOAT_EQ(car->getTargetVelocity(), c.velocity);
        EXPECT_FLOAT_EQ(car->_angulo, c.heading);
        EXPECT_EQ(car->getForward(), c.forward);
        EXPECT_FLOAT_EQ(car->_targetPosX, Centre(c.lane));
    }
}

TEST_F(IACarTest, FixedStepMovesAlongTheLaneAndAcrossAtOneAndAHalfMetresASecond) {
    // Two-way mode is needed to have both headings in one world: lane 1 comes towards the player,
    // lane 3 goes along.
    Race(eGameMode::TwoWay);
    IACarController* oncoming = Place(0, 1, 400);
    IACarController* forward = Place(1, 3, 500);
    for (IACarController* car : {oncoming, forward}) {
        // With the speed already at its target the easing adds nothing, so the distance covered is
        // simply speed x time.
        car->velocity = car->getTargetVelocity();
        Vector3 p = car->transform().position();
        // Pushed 1 m off its lane centre, so there is a sideways gap for the step to close.
        car->transform().setPosition(Vector3(p.x + 1.f, p.y, p.z));
    }
    const float zOn = oncoming->transform().position().z, zFw = forward->transform().position().z;
    // One frame of exactly one fixed step; the speeds are already at their targets.
    engine.Frame(0.02f);
    // 20 x 0.02 = 0.4 m towards smaller z for the oncoming car, and 60 x 0.02 = 1.2 m towards
    // larger z for the other.
    EXPECT_NEAR(oncoming->transform().position().z, zOn - 20.f * 0.02f, 1e-3f);
    EXPECT_NEAR(forward->transform().position().z, zFw + 60.f * 0.02f, 1e-3f);
    for (IACarController* car : {oncoming, forward}) {
        // One step closes 1.5 x 0.02 = 0.03 m of the 1 m gap, leaving 0.97 m.
        EXPECT_NEAR(car->transform().position().x, car->_targetPosX + 1.f - 1.5f * 0.02f, 1e-4f);
        // The cars were placed at a height of 0.2; driving puts them at 0.1.
        EXPECT_FLOAT_EQ(car->transform().position().y, 0.1f);
    }
    EXPECT_NEAR(oncoming->transform().eulerAngles().y, 180.f, 1e-3f);
    EXPECT_NEAR(forward->transform().eulerAngles().y, 0.f, 1e-3f);
}

TEST_F(IACarTest, ForwardRaysSeeCarsAheadInTheDrivingDirectionAndThePlayerAtTheBumper) {
    struct Case {
        const char* name;
        eGameMode mode;
        int lane;
        const char* tag;
        float dz; // obstacle centre relative to the car, along +z; NAN for none
        bool blocked;
    };
    const float L = 4.6f;                                 // the sedan of the first template
    // Comes to -2.3 - 2.2 + 1 = -3.5: the box reaches from -5.7 to -1.3, while the car's tail is
    // at -2.3.
    const float rearBumperBehind = -(L / 2) - 2.2f + 1.f; // a 4.4 m box reaching 1 m under the bumper
    // What counts is the obstacle's near face, 2.2 m before its centre. Just within reach is a
    // centre at 34 and a face at 31.8, under the limit of 2.3 + 30 = 32.3; a centre at 40 has its
    // face at 37.8. An oncoming car drives towards smaller z, so a negative dz is ahead of it, and
    // it sees further: a face at 47.8 blocks it, one at 67.8 does not.
    const Case cases[] = {
        {"clear road", eGameMode::OneWay, 3, "", NAN, false},
        {"traffic 20 ahead", eGameMode::OneWay, 3, "IACar", 20, true},
        {"traffic just within reach", eGameMode::OneWay, 3, "IACar", L / 2 + 30 + 2.2f - 0.5f, true},
        {"traffic beyond reach", eGameMode::OneWay, 3, "IACar", 40, false},
        {"traffic on the bumper", eGameMode::OneWay, 3, "IACar", rearBumperBehind, false},
        {"player on the bumper", eGameMode::OneWay, 3, "PlayerCar", rearBumperBehind, true},
        {"player 20 behind", eGameMode::OneWay, 3, "PlayerCar", -20, false},
        {"player 20 ahead", eGameMode::OneWay, 3, "PlayerCar", 20, true},
        {"rival ahead", eGameMode::OneWay, 3, "IACarRace", 10, false},
        {"scenery ahead", eGameMode::OneWay, 3, "Untagged", 10, false},
        {"oncoming: traffic 50 ahead of it", eGameMode::TwoWay, 1, "IACar", -50, true},
        {"oncoming: traffic beyond its reach", eGameMode::TwoWay, 1, "IACar", -70, false},
        {"oncoming: traffic behind it", eGameMode::TwoWay, 1, "IACar", 20, false},
    };
    Race();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configuration::Instance()->setGameMode(c.mode);
        game->instantiateIACars(1);
        engine.Frame(kFrame);
        IACarController* car = Place(0, c.lane, 600);
        // The distances in the table are built on L, so they mean nothing if the first template
        // has another length.
        ASSERT_NEAR(car->Length(), L, 1e-3f);
        GameObject* obstacle = std::isnan(c.dz) ? nullptr : Obstacle(c.tag, Vector3(Centre(c.lane), 0, 600 + c.dz));
        // Called directly after placing, with no frame between, so the car has not moved and the
        // distances hold exactly.
        EXPECT_EQ(car->detectForwardCars(), c.blocked);
        // Removed at once, so that the next case's rays cannot meet it.
        if (obstacle) engine::DestroyImmediate(obstacle);
    }
}

TEST_F(IACarTest, APlayerOnTheRearBumperSlowsTheCarAndLightsItsBrakes) {
    Race();
    IACarController* car = Place(0, 3, 600);
    // Far below the target of 60, so without a player behind it the car would go on gaining speed;
    // the drop below can then only come from the bumper check.
    car->velocity = 10;
    engine.Frame(kFrame);
    EXPECT_FALSE(Active(car->_lights.BrakeLeft));
    const float before = car->getVelocity();
    EXPECT_GT(before, 10.f); // still easing up
    // The centre is 3 m behind the car's, so the box ends 0.8 m behind it, 1.5 m under the tail at
    // 2.3 m.
    Obstacle("PlayerCar", Vector3(Centre(3), 0, car->transform().position().z - 2.3f - 2.2f + 1.5f));
    engine.Frame(kFrame);
    // Slowing takes off twice the speed per second: one frame leaves 1 - 2/60, so 10.83 falls to
    // about 10.47.
    EXPECT_NEAR(car->getVelocity(), before * (1 - 2 * kFrame), 1e-3f);
    EXPECT_TRUE(Active(car->_lights.BrakeLeft));
    EXPECT_TRUE(Active(car->_lights.BrakeRight));
}

TEST_F(IACarTest, TwoHornPressesGiveOneLaneChangeHalfASecondAfterTheSecond) {
    Race();
    IACarController* car = Place(0, 3, 600);
    car->darLugar();
    Seconds(0.3f);
    car->darLugar();
    // The first press would have moved it 0.2 s from now: it was cancelled.
    Seconds(0.45f);
    EXPECT_EQ(car->_numeroCarril, 3);
    // Now 0.55 s after the second press, just past the half second; the check before it was made
    // at 0.45 s.
    Seconds(0.1f);
    EXPECT_EQ(car->_numeroCarril, 4);
    EXPECT_FLOAT_EQ(car->_targetPosX, Centre(4));
    Seconds(2.f);
    EXPECT_EQ(car->_numeroCarril, 4) << "one change only";
}

TEST_F(IACarTest, ABlockedWayAcrossSwitchesTheTargetBackAtOnce) {
    struct Case {
        const char* name;
        float obstacleX, obstacleDz;
        bool switchedBack;
    };
    // The car is in lane 3 heading for lane 4; the rays start 0.6 L behind its centre.
    const Case cases[] = {
        {"free way", NAN, 0, false},
        {"car in the way across", Centre(3) + 1.6f + 0.9f, -2.f, true},
        {"car alongside in the target lane", Centre(4), 2.f, true},
        {"car well ahead in the target lane", Centre(4), 14.f, false},
    };
    Race();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->instantiateIACars(1);
        engine.Frame(kFrame);
        IACarController* car = Place(0, 3, 600);
        car->cambiarCarril();
        // The lane number changes as soon as the change begins, long before the car is across, so
        // a switch back shows as 3 again.
        ASSERT_EQ(car->_numeroCarril, 4);
        GameObject* obstacle =
            std::isnan(c.obstacleX) ? nullptr : Obstacle("IACar", Vector3(c.obstacleX, 0, 600 + c.obstacleDz));
        EXPECT_EQ(car->detectSideCars(), c.switchedBack);
        // The detection result is read first; the return to the old lane is looked for after the
        // car has run a frame.
        engine.Frame(kFrame);
        EXPECT_EQ(car->_numeroCarril, c.switchedBack ? 3 : 4);
        EXPECT_FLOAT_EQ(car->_targetPosX, Centre(car->_numeroCarril));
        if (obstacle) engine::DestroyImmediate(obstacle);
    }
}

TEST_F(IACarTest, ALaneChangeTakesTheNewLanesSpeedHalfWayAcrossAndBlinksTowardsIt) {
    Race();
    IACarController* car = Place(0, 4, 600);
    car->velocity = 45;
    car->cambiarCarril(); // 4 -> 3: towards smaller x
    std::vector<bool> left, right;
    float targetWhenHalfWay = 0;
    // 170 frames are 2.83 s, just the time that 4.25 m take at 1.5 m/s, so the lamps are recorded
    // for the whole way across.
    for (int i = 0; i < 170; ++i) {
        engine.Frame(kFrame);
        left.push_back(Active(car->_lights.TurnLeft));
        right.push_back(Active(car->_lights.TurnRight));
        const float d = std::abs(car->transform().position().x - car->_targetPosX);
        // The band of 0.05 m on each side of half way is left unchecked, since the car covers
        // about 0.025 m a frame and the exact frame of the switch is not fixed.
        if (d > kLane / 2 + 0.05f) {
            EXPECT_FLOAT_EQ(car->getTargetVelocity(), 45.f);
        }
        // Keeps the first target seen past half way; 0 means that none has been taken yet.
        if (d < kLane / 2 - 0.05f && targetWhenHalfWay == 0) targetWhenHalfWay = car->getTargetVelocity();
    }
    EXPECT_FLOAT_EQ(targetWhenHalfWay, 60.f);
    for (bool on : right) EXPECT_FALSE(on);
    // Half a second on, half a second off.
    int changes = 0;
    // Counts each switch on or off. In 2.83 s with half-second phases about 5 are due, and one
    // more or less is allowed for where the first phase begins.
    for (size_t i = 1; i < left.size(); ++i) changes += left[i] != left[i - 1];
    EXPECT_GE(changes, 4);
    EXPECT_LE(changes, 6);
    // Across in 4.25 / 1.5 = 2.8 s; after that the blinker stops.
    Seconds(0.2f);
    EXPECT_FALSE(Active(car->_lights.TurnLeft));
}

TEST_F(IACarTest, AutomaticLaneChangesComeEverySevenSecondsUntilInit) {
    Race();
    IACarController* car = Place(0, 1, 600);
    // Switching it on makes the first change at once, from lane 1 to 2; the seven seconds run from
    // there.
    car->setCambioCarrilAutomatico(true);
    EXPECT_EQ(car->_numeroCarril, 2);
    Seconds(6.9f);
    EXPECT_EQ(car->_numeroCarril, 2);
    // 7.1 s in all, so the two checks enclose the moment of the change.
    Seconds(0.2f);
    EXPECT_EQ(car->_numeroCarril, 1);
    car->init();
    car->setNumeroCarril(3);
    // Longer than a whole period, so a timer that survived init() would have moved the car out of
    // lane 3.
    Seconds(7.5f);
    EXPECT_EQ(car->_numeroCarril, 3);
}

TEST_F(IACarTest, WheelsSpinAboutTheirLeftAxisSoTheTopRollsForwards) {
    Race();
    IACarController* car = Place(0, 3, 600);
    ASSERT_GE(car->_wheels.size(), 4u);
    GameObject* wheel = car->_wheels.front().get();
    // The wheel's own up direction in world space, followed through one frame to see which way the
    // wheel turns.
    const Vector3 top0 = wheel->transform().TransformDirection(Vector3(0, 1, 0));
    engine.Frame(kFrame);
    const Vector3 top1 = wheel->transform().TransformDirection(Vector3(0, 1, 0));
    const float degrees = engine::math::AngleBetween(top0, top1);
    // 1700 degrees a second are 28.3 in one frame. A single frame keeps the turn well below 180,
    // where an angle between two directions is still unambiguous; the sign comes from the z check
    // below.
    EXPECT_NEAR(degrees, 1700.f * kFrame, 0.05f);
    EXPECT_GT(top1.z, top0.z) << "the top of the tyre moves forwards";
}

TEST_F(IACarTest, TheEngineLoopPlaysOnlyWhenActiveAndWithinItsRangeOfThePlayer) {
    Race();
    const float playerZ = PlayerObject()->transform().position().z;
    IACarController* near = Place(0, 1, playerZ + 30);
    IACarController* far = Place(1, 1, playerZ + 200);
    IACarController* parked = Pooled(2);
    // Nearer to the player than the first car but never made active, so it tells the active
    // condition apart from the distance one.
    parked->transform().setPosition(Vector3(Centre(1), 0.1f, playerZ + 10));
    engine.Frame(kFrame);
    // Makes sure that 30 m really is inside the source's range, without which the checks below
    // would prove nothing.
    EXPECT_LT(30.f, near->_aS->maxDistance + 0.f);
    EXPECT_TRUE(near->_aS->isActiveAndEnabled());
    EXPECT_TRUE(near->_aS->isPlaying());
    EXPECT_FALSE(far->_aS->isActiveAndEnabled());
    EXPECT_FALSE(parked->_aS->isActiveAndEnabled());
}

TEST_F(IACarTest, ACrashedCarIsLeftToPhysicsWithHazardsAndAHornEverySecondUntilParked) {
    Race();
    game->IACarHornSound = engine::Resources::Load<engine::AudioClip>("Sounds/TrafficHorn");
    // A clip of a second or more would run into the next blast, and the starts could not be told
    // apart.
    ASSERT_LT(game->IACarHornSound->length(), 1.f);
    const float playerZ = PlayerObject()->transform().position().z;
    IACarController* car = Place(0, 1, playerZ + 35);
    car->velocity = 40;
    engine.Frame(kFrame);
    car->_aS->clip = nullptr; // only the horn, so each blast shows as a start of play
    car->setCollision();
    // The second report must change nothing: the crash is still counted once in the statistics.
    car->setCollision();
    ASSERT_NE(car->_rb.get(), nullptr);
    EXPECT_EQ(car->GetComponent<engine::Rigidbody>(), car->_rb.get());
    EXPECT_FLOAT_EQ(car->_rb->mass(), 1000.f);
    EXPECT_EQ(car->_rb->collisionDetectionMode(), engine::CollisionDetectionMode::Discrete);
    EXPECT_FALSE(Active(car->luzFrontal));
    EXPECT_EQ(RaceStats::Current().trafficCrashed, 1);

    int horns = 0;
    bool playing = false;
    std::vector<std::pair<bool, bool>> hazards;
    const float zCrash = car->transform().position().z;
    // 190 frames are 3.17 s, with blasts due at 0.5, 1.5 and 2.5 s; the next, at 3.5 s, falls
    // outside.
    for (int i = 0; i < 190; ++i) { // a little over three seconds
        engine.Frame(kFrame);
        const bool now = car->_aS->isPlaying();
        // Counts only the change from silent to playing, so a blast lasting many frames is one
        // horn.
        horns += now && !playing;
        playing = now;
        hazards.emplace_back(Active(car->_lights.TurnLeft), Active(car->_lights.TurnRight));
        EXPECT_TRUE(Active(car->_lights.BrakeLeft));
    }
    EXPECT_EQ(horns, 3); // 0.5 s after the crash, then every second
    int blinks = 0;
    for (size_t i = 0; i < hazards.size(); ++i) {
        EXPECT_EQ(hazards[i].first, hazards[i].second) << "hazards blink together";
        if (i > 0) blinks += hazards[i].first != hazards[i - 1].first;
    }
    EXPECT_GE(blinks, 5);
    // It no longer drives itself: the physics engine holds it where it stopped.
    EXPECT_NEAR(car->transform().position().z, zCrash, 0.5f);

    // Out of the player's range the horn stays silent.
    car->transform().setPosition(Vector3(Centre(1), 0.5f, playerZ + 300));
    // One frame for the car to notice the distance before the counting starts afresh.
    engine.Frame(kFrame);
    horns = 0;
    // 130 frames are more than two horn periods, so a horn still running would be heard. Here each
    // playing frame is counted, as none is allowed.
    for (int i = 0; i < 130; ++i) {
        engine.Frame(kFrame);
        horns += car->_aS->isPlaying();
    }
    EXPECT_EQ(horns, 0);

    // Cleared before init(), so the car is reset as a parked one and ends at its parent's origin.
    car->_isActive = false;
    car->init();
    // The body is looked for only after a frame has passed since the reset.
    engine.Frame(kFrame);
    EXPECT_EQ(car->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(car->getCollision());
    EXPECT_FALSE(car->getPlayerCarCollision());
    EXPECT_TRUE(Active(car->luzFrontal));
    EXPECT_EQ(car->transform().localPosition(), Vector3(0));
}

TEST_F(IACarTest, HittingATrafficCarGivesItABodyAndChargesThePlayerOnce) {
    Race();
    const Vector3 p = PlayerObject()->transform().position();
    // Standing still right in the player's path.
    IACarController* car = Place(0, 2, p.z + 12);
    car->transform().setPosition(Vector3(p.x, 0.2f, p.z + 12));
    // The target moves along with the car, otherwise it would slide back to the centre of lane 2
    // and out of the player's way.
    car->_targetPosX = p.x;
    // Place() gave the car its lane's target speed; with 0 it does not pull away.
    car->setTargetVelocity(0);
    const float health = game->getHealth();
    Drive(120, 1);
    EXPECT_TRUE(car->getCollision());
    EXPECT_TRUE(car->getPlayerCarCollision());
    EXPECT_NE(car->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_LT(game->getHealth(), health);
    // Still one crash, however many frames the two cars touch.
    EXPECT_EQ(RaceStats::Current().trafficCrashed, 1);
}

TEST_F(IACarTest, NightKeepsTheTailLightsOn) {
    // Set before the race, so the cars already find it on their first run.
    Configuration::Instance()->setNightMode(true);
    Race();
    IACarController* car = Place(0, 3, 600);
    engine.Frame(kFrame);
    EXPECT_TRUE(Active(car->_lights.BrakeLeft));
    EXPECT_TRUE(Active(car->_lights.BrakeRight));
    // Releasing the brake must not put the lamps out at night, when they serve as tail lights too.
    car->ColorBrakeLights(false);
    EXPECT_TRUE(Active(car->_lights.BrakeLeft));
    // The settings are a single shared object that outlives the test body, so night is switched
    // off again.
    Configuration::Instance()->setNightMode(false);
}

} // namespace
