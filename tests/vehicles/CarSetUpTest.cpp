// How a car sets itself up where it is placed: upgrade levels from the store (player and rival), the
// garage car that stays silent, paints with their reflection grey, headlights by the night setting.
#include "VehicleTestSupport.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using namespace vehicletest;
using engine::Color;
using engine::GameObject;

namespace {

// The tests place real template cars, let them set themselves up, and compare their levels, paint,
// lights and sound with what the settings hold. There are two ways in: GarageCar instantiates a
// player template with no race around it, while StartRace builds the race in which Car() and the
// rival are found. Levels and stored paint are written before the car is created, because the
// tests read what the car took over at set-up. Expected figures are worked out from the car's own
// base fields and paint lists, so a change to a template's numbers does not break them.
class CarSetUpTest : public VehicleFixture {
protected:
    // A car placed outside a race (the garage places it like this).
    CarController* GarageCar(ePlayerCarType type) {
        GameObject* go =
            engine::Instantiate(prefabs->getPlayerCar(type), engine::Vector3(8, 0.1f, 0), engine::math::Identity());
        // The car gets one frame before it is handed out, so the tests look at it after its first
        // update and not straight after instantiation.
        engine.Frame(kFrame);
        return go->GetComponent<CarController>();
    }
    // Looks at the first body part only and lets it stand for the whole body; the car must have at
    // least one part.
    static engine::MeshRenderer* BodyRenderer(CarController& car) {
        return car._bodyParts.front()->GetComponent<engine::MeshRenderer>();
    }
};

TEST_F(CarSetUpTest, EngineLevelThreeGivesFifteenPercentMoreForceAndRedline) {
    // The three levels go in as engine, brakes, handling, and they differ so that a mix-up between
    // the parts would show.
    SetLevels(ePlayerCarType::CarMcLaren, 3, 1, 2);
    CarController* car = GarageCar(ePlayerCarType::CarMcLaren);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->engine.upgradeLevel, 3);
    EXPECT_EQ(car->breakSystem.upgradeLevel, 1);
    EXPECT_EQ(car->handling.upgradeLevel, 2);
    // The engine gains 5% of its base per level, so level 3 gives 1 + 3 x 0.05 = 1.15. Brakes and
    // handling gain a flat 2.5 per level instead: level 1 adds 2.5 and level 2 adds 5.
    EXPECT_FLOAT_EQ(car->engine.force(), car->engine._force * 1.15f);
    EXPECT_FLOAT_EQ(car->engine.maxRPM(), car->engine._maxRPM * 1.15f);
    EXPECT_FLOAT_EQ(car->breakSystem.breakForce(), car->breakSystem._breakForce + 2.5f);
    EXPECT_FLOAT_EQ(car->handling.handlingForce(), car->handling._handlingForce + 5.f);
}

// The garage bars: current, original, top and next level of each part, at every level.
TEST_F(CarSetUpTest, GarageLevelFiguresFollowTheUpgradeLevel) {
    CarController* car = GarageCar(ePlayerCarType::CarPontiac);
    // Read once from the raw fields before the loop, so each expectation starts from the base and
    // not from an upgraded figure.
    const float rpm = car->engine._maxRPM, brake = car->breakSystem._breakForce, grip = car->handling._handlingForce;
    // Handling has no columns of its own because it climbs in the same 2.5 steps as the brakes.
    struct Row {
        int level;
        float engineLevel, engineNext, brakeLevel, brakeNext;
    };
    // Engine figures are redline / 100. With a base of 7000, level 2 shows 7000 x 1.10 x 0.01 = 77
    // and its next level 80.5.
    const Row rows[] = {
        {0, rpm * 0.01f, rpm * 1.05f * 0.01f, brake, brake + 2.5f},
        {1, rpm * 1.05f * 0.01f, rpm * 1.10f * 0.01f, brake + 2.5f, brake + 5.f},
        {2, rpm * 1.10f * 0.01f, rpm * 1.15f * 0.01f, brake + 5.f, brake + 7.5f},
        // At the top the next level is the level itself.
        {3, rpm * 1.15f * 0.01f, rpm * 1.15f * 0.01f, brake + 7.5f, brake + 7.5f},
    };
    // One car runs through all the levels in turn, which also shows that upgrade() sets the level
    // and does not add to the previous one.
    for (const Row& r : rows) {
        car->engine.upgrade(r.level);
        car->breakSystem.upgrade(r.level);
        car->handling.upgrade(r.level);
        EXPECT_FLOAT_EQ(car->engine.getLevel(), r.engineLevel) << "level " << r.level;
        EXPECT_FLOAT_EQ(car->engine.getNextLevel(), r.engineNext) << "level " << r.level;
        EXPECT_FLOAT_EQ(car->breakSystem.getLevel(), r.brakeLevel) << "level " << r.level;
        EXPECT_FLOAT_EQ(car->breakSystem.getNextLevel(), r.brakeNext) << "level " << r.level;
        // The brake's gain is carried over to the grip: at level 2 the difference is 5, so the
        // expected figure is grip + 5.
        EXPECT_FLOAT_EQ(car->handling.getLevel(), grip + (r.brakeLevel - brake)) << "level " << r.level;
        EXPECT_FLOAT_EQ(car->handling.getNextLevel(), grip + (r.brakeNext - brake)) << "level " << r.level;
    }
    // The car is now at level 3, yet the original figure must still be the base one.
    EXPECT_FLOAT_EQ(car->engine.getOriginalLevel(), rpm * 0.01f);
    EXPECT_FLOAT_EQ(car->engine.getMaxLevel(), rpm * 1.15f * 0.01f);
    EXPECT_FLOAT_EQ(car->breakSystem.getOriginalLevel(), brake);
    EXPECT_FLOAT_EQ(car->breakSystem.getMaxLevel(), brake + 7.5f);
    EXPECT_FLOAT_EQ(car->handling.getOriginalLevel(), grip);
    EXPECT_FLOAT_EQ(car->handling.getMaxLevel(), grip + 7.5f);
}

TEST_F(CarSetUpTest, GarageCarStaysSilentWithoutAListener) {
    CarController* car = GarageCar(ePlayerCarType::CarShelby);
    EXPECT_FALSE(car->_inGame);
    auto* engineLoop = car->GetComponent<engine::AudioSource>();
    ASSERT_NE(engineLoop, nullptr);
    ASSERT_NE(engineLoop->clip, nullptr) << "the template carries its engine loop";
    EXPECT_FALSE(engineLoop->isPlaying());
    auto* listener = car->GetComponent<engine::AudioListener>();
    ASSERT_NE(listener, nullptr);
    // The listener is present but switched off, so it is the enabled state that has to be tested
    // here, not the component's presence.
    EXPECT_FALSE(listener->enabled());
    // Half a second more of frames would catch a loop that starts late instead of at set-up.
    engine.RunFrames(30, kFrame);
    EXPECT_FALSE(engineLoop->isPlaying());
}

TEST_F(CarSetUpTest, RaceCarPlaysItsEngineLoopAndFindsTheCamera) {
    StartRace(ePlayerCarType::CarShelby);
    CarController* car = Car();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->_inGame);
    EXPECT_EQ(car->_game.get(), game);
    EXPECT_EQ(car->_camara.get(), camera);
    auto* engineLoop = car->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(engineLoop->isPlaying());
    EXPECT_TRUE(engineLoop->loop);
    EXPECT_TRUE(car->GetComponent<engine::AudioListener>()->enabled());
    EXPECT_TRUE(car->_sparkPrefab.valid());
    EXPECT_TRUE(car->_FlamesPrefab.valid());
    // Only the rear wheels are given a mark; the null check on a front wheel below guards that
    // difference.
    ASSERT_NE(car->wheelRL.getSkidmark(), nullptr);
    ASSERT_NE(car->wheelRR.getSkidmark(), nullptr);
    EXPECT_EQ(car->wheelFL.getSkidmark(), nullptr);
    EXPECT_FALSE(car->wheelRL.getSkidmark()->activeSelf()) << "marks wait for a skid";
    EXPECT_EQ(car->rigidbody->centerOfMass(), engine::Vector3(0, 0.1f, 0));
}

// The rival is the player's own template: it brakes and steers at the top level whatever was bought,
// with the engine the player has for that car; it wears the rival paint and has no ears.
TEST_F(CarSetUpTest, RivalTakesTopBrakesAndHandlingAndThePlayersEngine) {
    // None of the player's levels is 3, so a rival that copied the player's brakes or handling
    // could not pass for one at the top level.
    SetLevels(ePlayerCarType::CarCamaro, 2, 0, 1);
    StartRace(ePlayerCarType::CarCamaro, eGameMode::Race);
    GameObject* rivalObject = GameObject::Find("IACarRace");
    ASSERT_NE(rivalObject, nullptr);
    auto* rival = rivalObject->GetComponent<CarController>();
    EXPECT_FALSE(rival->IsPlayerCar());
    EXPECT_EQ(rival->engine.upgradeLevel, 2);
    EXPECT_EQ(rival->breakSystem.upgradeLevel, 3);
    EXPECT_EQ(rival->handling.upgradeLevel, 3);
    EXPECT_EQ(Car()->breakSystem.upgradeLevel, 0);
    EXPECT_EQ(Car()->handling.upgradeLevel, 1);
    // The levels are right as soon as the race has started; the listener, the paint and the
    // cleared axes are checked after one more frame.
    engine.Frame(kFrame);
    EXPECT_EQ(rivalObject->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_NE(PlayerObject()->GetComponent<engine::AudioListener>(), nullptr);
    // The expected colour comes from the rival's own paint field, so the test does not depend on
    // which colour that is.
    const Color rivalColor = rival->_pinturaIACarRace->color();
    EXPECT_EQ(BodyRenderer(*rival)->sharedMaterial()->color(), rivalColor);
    // Both cars come from the same template, so this would fail if the rival's paint reached a
    // material that the two share.
    EXPECT_NE(BodyRenderer(*Car())->sharedMaterial()->color(), rivalColor);
    EXPECT_EQ(rival->getInputer().vertical, 0.f) << "the axes are cleared after its frame";
    EXPECT_EQ(rival->wheelRL.getSkidmark(), nullptr) << "only the player's car leaves marks";
}

TEST_F(CarSetUpTest, StoredPaintIsAppliedWithTheReflectionGrey) {
    // Stored before the car exists, so the paint must arrive through set-up; the later
    // setPlayerColor(3) covers repainting a finished car, which shows without another frame.
    Configuration::Instance()->setPlayerCarColor(ePlayerCarType::CarAston, 2);
    CarController* car = GarageCar(ePlayerCarType::CarAston);
    const auto& material = BodyRenderer(*car)->sharedMaterial();
    EXPECT_EQ(material->color(), car->_pinturas[2]->color());
    EXPECT_EQ(material->GetColor("_ReflectColor"), Color(0.1f, 0.1f, 0.1f, 1));
    EXPECT_NE(material.get(), car->_pinturas[2].get()) << "the car's own copy, the paint list stays untouched";
    EXPECT_TRUE(car->setPlayerColor(3));
    EXPECT_EQ(BodyRenderer(*car)->sharedMaterial()->color(), car->_pinturas[3]->color());
}

TEST_F(CarSetUpTest, OutOfRangePaintLeavesTheTemplateMaterial) {
    Configuration::Instance()->setPlayerCarColor(ePlayerCarType::CarBugatti, 40);
    CarController* car = GarageCar(ePlayerCarType::CarBugatti);
    // Materials are compared by pointer further down, so even swapping in an equal copy after a
    // refused index would be noticed.
    const std::shared_ptr<engine::Material> templateMaterial = BodyRenderer(*car)->sharedMaterial();
    EXPECT_EQ(templateMaterial.get(), car->_pinturas[0].get()) << "the template's own paint is still on";
    const int paints = static_cast<int>(car->_pinturas.size());
    // The indices on both sides of the valid range: with 5 paints these are 5, 6 and -1, and the
    // last valid one, 4, is accepted after the loop.
    for (int bad : {paints, paints + 1, -1}) {
        EXPECT_FALSE(car->setPlayerColor(bad)) << bad;
        EXPECT_EQ(BodyRenderer(*car)->sharedMaterial(), templateMaterial) << bad;
    }
    EXPECT_TRUE(car->setPlayerColor(paints - 1));
}

TEST_F(CarSetUpTest, NightRaceDimsTheReflectionAndSwitchesTheHeadlightsOn) {
    // Night has to be set before the race starts, as the headlights and the applied grey are
    // checked without any later change.
    Configuration::Instance()->setNightMode(true);
    StartRace(ePlayerCarType::CarPontiac);
    CarController* car = Car();
    // A quarter of the 0.1 grey used by day, checked both as the computed value and as the one
    // that reached the body material.
    EXPECT_EQ(car->getMaterialReflectionColor(), Color(0.025f, 0.025f, 0.025f, 1));
    EXPECT_EQ(BodyRenderer(*car)->sharedMaterial()->GetColor("_ReflectColor"), Color(0.025f, 0.025f, 0.025f, 1));
    // Without this count an empty list would let the loop below pass with nothing checked.
    ASSERT_EQ(car->frontLights.size(), 2u);
    for (auto& light : car->frontLights) {
        EXPECT_TRUE(light->enabled());
        // The child objects of a headlight are switched along with the light component, so both
        // have to agree.
        for (engine::Transform* part : light->transform().children()) EXPECT_TRUE(part->gameObject().activeSelf());
    }
}

TEST_F(CarSetUpTest, DayKeepsTheHeadlightsOffAndNightOutsideARaceKeepsTheGarageGrey) {
    CarController* day = GarageCar(ePlayerCarType::CarPontiac);
    for (auto& light : day->frontLights) {
        EXPECT_FALSE(light->enabled());
        for (engine::Transform* part : light->transform().children()) EXPECT_FALSE(part->gameObject().activeSelf());
    }
    // Night is switched on with the car already standing, and the grey is then asked for anew;
    // night alone must not dim it.
    Configuration::Instance()->setNightMode(true);
    EXPECT_EQ(day->getMaterialReflectionColor(), Color(0.1f, 0.1f, 0.1f, 1)) << "not in a race scene";
}

TEST_F(CarSetUpTest, RearLightsTakeColourAndSwitch) {
    CarController* car = GarageCar(ePlayerCarType::CarMercedes);
    ASSERT_EQ(car->rearLights.size(), 2u);
    // Colour and switch are separate: the colour has to be stored even while the lamps are off.
    car->ColorRearLights(Color(0, 1, 0, 1), false);
    for (auto& light : car->rearLights) {
        EXPECT_EQ(light->color, Color(0, 1, 0, 1));
        EXPECT_FALSE(light->enabled());
    }
    car->ColorRearLights(Color(1, 0, 0, 1), true);
    for (auto& light : car->rearLights) {
        EXPECT_EQ(light->color, Color(1, 0, 0, 1));
        EXPECT_TRUE(light->enabled());
        // The glass does not copy the light's colour exactly: the light is (1, 0, 0), while the
        // glass keeps 0.03 of green and blue.
        EXPECT_EQ(light->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color(), Color(1, 0.03f, 0.03f, 1))
            << "the lamp glass glows";
    }
}

} // namespace
