// The traffic templates and their tuning table: every kind is a complete traffic car (tag, box, engine
// loop, controller with wheels, lamps and headlights), low-poly, and the kinds differ in size; the police
// car flashes; the table parses and rejects what it cannot use.
#include "content/audio/GameSounds.h"
#include "content/traffic/TrafficDesigns.h"
#include "content/traffic/TrafficTemplates.h"
#include "content/traffic/TrafficTuning.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "race/Configuration.h"
#include "race/RaceTestSupport.h"
#include "vehicles/IACarController.h"
#include "world/LightPolice.h"
#include "world/PrefabsList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

using engine::GameObject;
using engine::Vector3;

namespace {

// Builds the traffic cars without a window and checks them as objects, then checks the table of
// numbers behind them. The fixture registers the templates in a prefab list; tests read that list
// directly or instantiate one car of each kind from it and inspect the components. Night mode is
// read from a shared configuration, so a test that changes it must make its cars in the right
// order. The table tests need no engine: one reads the loaded values, the other damages the game's
// own file text and expects the parser to refuse it with a telling message.
int Triangles(GameObject& root) {
    int n = 0;
    for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->mesh) n += r->mesh->triangleCount();
    return n;
}

class TrafficTemplatesTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine already exists when the physics
    // world and the prefab list are created.
    TrafficTemplatesTest() {
        content::RegisterGameSounds();
        engine.Add(std::make_unique<engine::PhysicsWorld>());
        GameObject* lists = GameObject::Create("PrefabsList");
        lists->setTag("PrefabsList");
        prefabs = lists->AddComponent<PrefabsList>();
        RegisterTrafficTemplates(*prefabs);
    }
    // One car of every distinct template, by name.
    std::map<std::string, GameObject*> OneOfEach() {
        std::map<std::string, GameObject*> cars;
        float x = 0;
        // Repeated entries of a kind are skipped, and x grows only when a car is made. The cars
        // therefore stand side by side at x = 10, 20, 30 and so on. Each call makes a new set at
        // the same places.
        for (const engine::Template& t : prefabs->IACars)
            if (!cars.count(t.name))
                cars[t.name] = engine::Instantiate(t, Vector3(x += 10, 0, 0), engine::math::Identity());
        return cars;
    }

    // Declared before the engine, so it is set up first and torn down last.
    racetest::FreshInstall install;
    // The member shares its name with the namespace. A name before :: is looked up only among
    // namespaces and types, so engine::Mesh and engine.Frame both work inside the fixture.
    engine::Engine engine;
    PrefabsList* prefabs = nullptr;
};

TEST_F(TrafficTemplatesTest, EightKindsOfTrafficMostlyCars) {
    std::map<std::string, int> count;
    for (const engine::Template& t : prefabs->IACars) {
        ASSERT_TRUE(t.valid());
        // A kind may be listed several times, and the number of its entries is what the comparison
        // of sedans with buses measures.
        ++count[t.name];
    }
    const std::set<std::string> kinds = {"IACarCompact", "IACarSedan", "IACarTaxi", "IACarSuv",
                                         "IACarVan",     "IACarTruck", "IACarBus",  "IACarPolice"};
    std::set<std::string> names;
    // Names are copied before the lookups below, because operator[] would add a missing kind to
    // the map with a count of 0.
    for (auto& [name, n] : count) names.insert(name);
    EXPECT_EQ(names, kinds);
    EXPECT_GT(count["IACarSedan"], count["IACarBus"]);
    EXPECT_EQ(count["IACarBus"], 1);
    EXPECT_EQ(count["IACarPolice"], 1);
    // Also by name in the engine's registry.
    for (const std::string& name : kinds) EXPECT_TRUE(engine.templates().Has(name)) << name;
}

// The lamp side is tested in the car's own space, since the cars stand at positive x and a world
// position would say nothing about left or right.
TEST_F(TrafficTemplatesTest, EveryKindIsACompleteLowPolyTrafficCar) {
    const content::TrafficTuning& tuning = content::TrafficTunings();
    for (auto& [name, car] : OneOfEach()) {
        SCOPED_TRACE(name);
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->CompareTag("IACar"));
        auto* box = car->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // A solid box, not a trigger volume.
        EXPECT_FALSE(box->isTrigger());
        // The rays of the game run at 0.5-0.6 m: the box must reach below them with the car at y = 0.1.
        EXPECT_LT(0.1f + box->center().y - box->size().y / 2, 0.5f);
        // Centre plus half the height gives the top of the box. With the car at 0.1, a centre at
        // 0.8 and a height of 1.2, the box spans 0.3 to 1.5 and passes both height checks.
        EXPECT_LT(0.1f + box->center().y + box->size().y / 2, 4.f) << "under the rear-bumper ray's start";
        auto* audio = car->GetComponent<engine::AudioSource>();
        ASSERT_NE(audio, nullptr);
        EXPECT_TRUE(audio->clip != nullptr);
        EXPECT_TRUE(audio->loop);
        EXPECT_FALSE(audio->enabled()) << "silent until the player is near";
        EXPECT_FLOAT_EQ(audio->maxDistance, tuning.audioMaxDistance);
        auto* ia = car->GetComponent<IACarController>();
        ASSERT_NE(ia, nullptr);
        EXPECT_EQ(ia->m_mask, tuning.carMask);
        EXPECT_EQ(ia->laneVelocity, tuning.laneVelocity);
        // A lower bound rather than an exact count, so a kind may have more than four wheels.
        EXPECT_GE(ia->_wheels.size(), 4u);
        for (auto& w : ia->_wheels) EXPECT_TRUE(w && w->GetComponent<engine::MeshRenderer>());
        for (auto* lamp :
             {&ia->_lights.TurnLeft, &ia->_lights.TurnRight, &ia->_lights.BrakeLeft, &ia->_lights.BrakeRight}) {
            ASSERT_TRUE(*lamp);
            EXPECT_TRUE((*lamp)->transform().IsChildOf(car->transform()));
            // The argument true includes inactive objects, so a lamp that is switched off is still
            // found.
            EXPECT_NE((*lamp)->GetComponentInChildren<engine::MeshRenderer>(true), nullptr);
        }
        // Left lamps on the car's left.
        EXPECT_LT(
            car->transform()
                .InverseTransformPoint(
                    ia->_lights.BrakeLeft->GetComponentInChildren<engine::MeshRenderer>(true)->transform().position())
                .x,
            0.f);
        ASSERT_TRUE(ia->luzFrontal);
        EXPECT_TRUE(ia->luzFrontal->activeSelf());
        // Inactive parts are counted too, so lamps that are off still use up the budget. The lower
        // bound catches a car that came out nearly empty.
        const int triangles = Triangles(*car);
        EXPECT_LT(triangles, 1500);
        EXPECT_GT(triangles, 150);
        EXPECT_NE(car->transform().Find("CarShadow"), nullptr);
    }
}

TEST_F(TrafficTemplatesTest, KindsAreToldApartBySize) {
    std::map<std::string, Vector3> size;
    // Sizes are copied out by name. Below, z is the length and y the height, and the checks form
    // chains: compact, sedan, van, truck, bus by length, and sedan, SUV, van, truck by height.
    for (auto& [name, car] : OneOfEach()) size[name] = car->GetComponent<engine::BoxCollider>()->size();
    EXPECT_LT(size["IACarCompact"].z, size["IACarSedan"].z);
    EXPECT_LT(size["IACarSedan"].z, size["IACarVan"].z);
    EXPECT_LT(size["IACarVan"].z, size["IACarTruck"].z);
    EXPECT_LT(size["IACarTruck"].z, size["IACarBus"].z);
    EXPECT_GT(size["IACarSuv"].y, size["IACarSedan"].y);
    EXPECT_GT(size["IACarVan"].y, size["IACarSuv"].y);
    EXPECT_GT(size["IACarTruck"].y, size["IACarVan"].y);
    EXPECT_GT(size["IACarBus"].z, 10.f);
}

TEST_F(TrafficTemplatesTest, PoliceCarFlashesBlueAndRed) {
    GameObject* police = OneOfEach()["IACarPolice"];
    auto* lights = police->GetComponentInChildren<LightPolice>();
    ASSERT_NE(lights, nullptr);
    ASSERT_TRUE(lights->_LightBlue && lights->_LightRed);
    std::set<bool> blueSeen, redSeen;
    // One second of game time. Each set collects whether its light was lit in a frame and reaches
    // two entries only if the light was seen both on and off; a light stuck in either state leaves
    // one.
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.f / 60);
        blueSeen.insert(lights->_LightBlue->brightness > 0);
        redSeen.insert(lights->_LightRed->brightness > 0);
    }
    EXPECT_EQ(blueSeen.size(), 2u);
    EXPECT_EQ(redSeen.size(), 2u);
}

TEST_F(TrafficTemplatesTest, CarsOfOneKindComeInSeveralPaints) {
    const content::TrafficDesign sedan = content::DesignTraffic(content::TrafficKind::Sedan);
    ASSERT_GE(sedan.paints.size(), 4u);
    std::set<const engine::Mesh*> bodies;
    const engine::Template* tmpl = nullptr;
    // Any sedan entry would do, and the loop ends on the last. All forty cars come from this one
    // template, so the different paints must arise when a car is instantiated.
    for (const engine::Template& t : prefabs->IACars)
        if (t.name == "IACarSedan") tmpl = &t;
    ASSERT_NE(tmpl, nullptr);
    for (int i = 0; i < 40; ++i) {
        GameObject* car = engine::Instantiate(*tmpl, Vector3(0), engine::math::Identity());
        // Meshes are compared by address. The count can match the number of paints only if cars of
        // the same paint share one body mesh; a mesh made anew for each car would give 40.
        bodies.insert(car->transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>()->mesh.get());
    }
    EXPECT_EQ(bodies.size(), sedan.paints.size());
}

TEST_F(TrafficTemplatesTest, HeadlightsGlowAndShineOnlyAtNight) {
    // Counts flares on inactive objects as well, so 0 means the car has none at all, not that they
    // are switched off.
    auto glows = [&](GameObject* car) {
        return car->GetComponent<IACarController>()
            ->luzFrontal->GetComponentsInChildren<engine::LensFlare>(true)
            .size();
    };
    // Made before night mode is set, so this car is built as a day car; the one below is built
    // after the switch.
    GameObject* day = OneOfEach()["IACarSedan"];
    EXPECT_EQ(glows(day), 0u);
    Configuration::Instance()->setNightMode(true);
    GameObject* night = engine::Instantiate(prefabs->IACars.front(), Vector3(0), engine::math::Identity());
    EXPECT_EQ(glows(night), 2u);
}

TEST(TrafficTuning, TheTableOfTheGameParsesWithTheLaneSpeeds) {
    const content::TrafficTuning& t = content::TrafficTunings();
    EXPECT_EQ(t.laneVelocity, (std::array<float, 4>{40, 50, 60, 45}));
    EXPECT_FLOAT_EQ(t.oncomingVelocityFactor, -0.5f);
    EXPECT_GT(t.maxIACarPool, 0);
    EXPECT_GT(t.timeModeOptions.CantidadAutos, 0);
    EXPECT_GT(t.raceModeOptions.LargoRoad, 0);
    // Only the lowest bit is set, so the mask selects a single layer.
    EXPECT_EQ(t.carMask, 1u);
    // The removal volume lies wholly behind the car.
    EXPECT_LT(t.removalCenter.z + t.removalSize.z / 2, -10.f);
}

TEST(TrafficTuning, RejectsMissingValuesWrongKindsAndUnknownLayers) {
    std::string text;
    {
        std::ifstream in(content::TrafficTuningPath());
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    std::string error;
    // The untouched text must parse first; otherwise the refusals below could have a cause other
    // than the edit.
    ASSERT_TRUE(content::ParseTrafficTuning(text, error)) << error;
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        // Each edit keeps the text JSON but breaks one value (the old value is left under another key).
        {"\"MaxIACarPool\"", "\"MaxIACarPools\"", "MaxIACarPool"},
        {"[40, 50, 60, 45]", "[40, 50, 60]", "LaneVelocity"},
        {"\"m_mask\": [\"Default\"]", "\"m_mask\": [\"Nowhere\"]", "unknown layer"},
        {"\"CantidadAutos\": ", "\"CantidadAutos\": 5.5, \"was\": ", "CantidadAutos"},
        {"\"LargoRoad\": ", "\"LargoRoad\": 0, \"was\": ", "LargoRoad > 0"},
        {"\"size\": [", "\"size\": [1, ", "size"},
        {"{", "[", ""},
    };
    for (const Case& c : cases) {
        std::string broken = text;
        // Finds the first occurrence only, so one place is changed per case. For the brace, that
        // is the opening of the whole table.
        const size_t at = broken.find(c.from);
        // Guards the table of edits: if the game's file is reworded and a pattern no longer
        // occurs, the test stops here and names it.
        ASSERT_NE(at, std::string::npos) << c.from;
        broken.replace(at, std::string(c.from).size(), c.to);
        // Emptied so that a message left by the case before cannot satisfy the check on this one.
        error.clear();
        EXPECT_FALSE(content::ParseTrafficTuning(broken, error)) << c.to;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

} // namespace
