/*
 * Drives a player car through the road chain and checks which segments stand where. crearRoad
 * places the first segment; when the car enters a segment, that segment places its successor at
 * its far end, with the kind taken from the circuit's cycle, and segments far enough behind the
 * car are removed. The tests move the car by setting its position and then run frames so that the
 * triggers notice it.
 */
#include "WorldTestSupport.h"

#include "engine/core/Templates.h"
#include "world/RoadDestroyer.h"
#include "world/RoadSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;
using R = eRoadType;

constexpr float kLength = 425.f;

// Frames of 0.05 s hold at least one physics step each, so every move of the car is seen by the triggers.

// Kind of a placed segment from its object name ("RoadTokyoCity", "RoadTokyoCity_2").
std::string KindOf(const GameObject& road) {
    // Drops the four characters of "Road", so the name must be at least that long. Without an
    // underscore, find gives npos and the rest is kept whole.
    std::string n = road.name().substr(4);
    return n.substr(0, n.find('_'));
}

// Roads in order of their z.
std::vector<GameObject*> Roads() {
    std::vector<GameObject*> roads = GameObject::FindGameObjectsWithTag("Road");
    // The tests rely on this order: front() is the rearmost segment and back() the farthest.
    std::sort(roads.begin(), roads.end(),
              [](GameObject* a, GameObject* b) { return a->transform().position().z < b->transform().position().z; });
    return roads;
}

class RoadChainTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with its own world.
    worldtest::WorldFixture world;
};

TEST_F(RoadChainTest, CarDrivingThroughCircuitZeroPlacesItsKindsInOrderAtTheFarEnds) {
    world.StartCircuit(0);
    world.game->crearRoad();
    GameObject* car = world.MakeCar(50);
    world.Frame(0.05f);

    // Every segment placed, keyed by its z; the car drives flat out along +z.
    std::map<int, std::string> placed;
    // The runs of circuit 0, 23 segments in all: one full cycle and the 7 that open the next.
    const int wanted = 7 + 1 + 1 + 6 + 1 + 7;
    float z = 50;
    int frames = 0;
    // The last segment, at 22 * 425 = 9350, appears when the car enters the one at 8925, after
    // about 1480 frames of 6 m. The frame limit only stops the loop if the chain breaks.
    while (static_cast<int>(placed.size()) < wanted && frames++ < 20000) {
        for (GameObject* road : Roads()) {
            const float rz = road->transform().position().z;
            EXPECT_FLOAT_EQ(road->transform().position().x, 0.f);
            // Recorded while driving because segments behind the car disappear. emplace ignores a
            // key it already has, so a segment seen in many frames counts once.
            placed.emplace(static_cast<int>(std::lround(rz)), KindOf(*road));
        }
        z += 6.f;
        car->transform().setPosition({8.5f, 0.8f, z});
        world.Frame(0.05f);
    }
    ASSERT_EQ(static_cast<int>(placed.size()), wanted) << "car stopped at z " << z;

    std::vector<std::string> expected(7, "TokyoCity");
    expected.push_back("TokyoBridgeStart");
    expected.push_back("TokyoBridgeEnd");
    expected.insert(expected.end(), 6, "TokyoSuburbs");
    expected.push_back("TokyoChekPoint");
    expected.insert(expected.end(), 7, "TokyoCity");
    int i = 0;
    // The map runs in order of z, so segment i must be at 425 * i; a gap or an overlap shifts the
    // numbers.
    for (const auto& [rz, kind] : placed) {
        EXPECT_EQ(rz, static_cast<int>(kLength) * i) << "segment " << i << " is not at the far end of the one before";
        EXPECT_EQ(kind, expected[static_cast<size_t>(i)]) << "segment " << i;
        ++i;
    }
    // The road ahead of the car holds its segment and the next one.
    const std::vector<GameObject*> roads = Roads();
    ASSERT_GE(roads.size(), 2u);
    // Nine tenths of a length, 382.5 m, is the least road that may be left ahead of the car.
    EXPECT_GT(roads.back()->transform().position().z + kLength, z + kLength * 0.9f);
}

TEST_F(RoadChainTest, ASegmentPlacesOneSuccessorHoweverOftenTheCarEntersIt) {
    world.StartCircuit(1);
    world.game->crearRoad();
    GameObject* car = world.MakeCar(50);
    world.Frame(0.05f);
    world.Frame(0.05f);
    ASSERT_EQ(Roads().size(), 2u);
    EXPECT_EQ(world.game->getRoadCount(), 2);

    // Out of the first segment (into the second, which places the third) and back in, twice.
    for (int pass = 0; pass < 2; ++pass) {
        // z 455 is inside the second segment but only 30 m past the end of the first, so the first
        // is not removed before the car returns.
        car->transform().setPosition({8.5f, 0.8f, kLength + 30});
        world.Frame(0.05f);
        world.Frame(0.05f);
        car->transform().setPosition({8.5f, 0.8f, 100});
        world.Frame(0.05f);
        world.Frame(0.05f);
    }
    EXPECT_EQ(Roads().size(), 3u);
    EXPECT_EQ(world.game->getRoadCount(), 3);
    // _collision records that a segment has been entered and has placed its successor. The last
    // one has not been entered, so it is exempt.
    for (GameObject* road : Roads())
        EXPECT_TRUE(road->GetComponent<RoadSpawner>()->_collision || road == Roads().back());
}

TEST_F(RoadChainTest, OnlyThePlayersCarPlacesSegments) {
    world.StartCircuit(2);
    world.game->crearRoad();
    world.MakeCar(-100); // the player has not reached the road yet
    world.MakeCar(60, "IACar");
    world.Frame(0.05f);
    world.Frame(0.05f);
    EXPECT_EQ(Roads().size(), 1u);
    // The other car stands inside the segment and must leave the flag unset.
    EXPECT_FALSE(Roads().front()->GetComponent<RoadSpawner>()->_collision);
}

TEST_F(RoadChainTest, SegmentsGoOnce200MetresBehindTheCar) {
    world.StartCircuit(3);
    world.game->crearRoad();
    GameObject* car = world.MakeCar(50);
    world.Frame(0.05f);
    car->transform().setPosition({8.5f, 0.8f, kLength + 10});
    world.Frame(0.05f);
    world.Frame(0.05f);
    ASSERT_EQ(Roads().size(), 3u);

    // The first segment ends at 425: still there with the car at 624.9, gone at 625.1.
    car->transform().setPosition({8.5f, 0.8f, kLength + 199.9f});
    world.Frame(0.05f);
    ASSERT_EQ(Roads().size(), 3u);
    EXPECT_FLOAT_EQ(Roads().front()->transform().position().z, 0.f);
    car->transform().setPosition({8.5f, 0.8f, kLength + 200.1f});
    world.Frame(0.05f);
    const std::vector<GameObject*> roads = Roads();
    ASSERT_EQ(roads.size(), 2u);
    EXPECT_FLOAT_EQ(roads.front()->transform().position().z, kLength);
}

TEST_F(RoadChainTest, NewRaceClearsTheRoadAndStartsAtTheOrigin) {
    world.StartCircuit(4);
    world.game->crearRoad();
    GameObject* car = world.MakeCar(50);
    world.Frame(0.05f);
    car->transform().setPosition({8.5f, 0.8f, kLength + 10});
    world.Frame(0.05f);
    world.Frame(0.05f);
    ASSERT_GE(Roads().size(), 3u);
    world.StartCircuit(4);
    // The car has to be back on the first segment for it to place its successor at 425.
    car->transform().setPosition({8.5f, 0.8f, 50});
    world.game->crearRoad();
    world.Frame(0.05f);
    world.Frame(0.05f);
    const std::vector<GameObject*> roads = Roads();
    // One new segment and its successor; anything left of the old chain would raise the count.
    ASSERT_EQ(roads.size(), 2u);
    EXPECT_EQ(KindOf(*roads[0]), "CanyonA");
    EXPECT_FLOAT_EQ(roads[0]->transform().position().z, 0.f);
    EXPECT_FLOAT_EQ(roads[1]->transform().position().z, kLength);
}

TEST_F(RoadChainTest, SpawnRoadWithoutATemplateOrControllerPlacesNothing) {
    world.StartCircuit(0);
    world.prefabs->TokyoSuburbs.clear();
    // Puts the chain at the last segment of its run, 1 of 1, so the next request has to move on to
    // the suburbs, whose list was just emptied.
    world.game->_roadType = R::TokyoBridgeEnd;
    world.game->_maxRoadCount = 1;
    world.game->_roadCount = 1;
    engine::BuildScope scope;
    GameObject* holder = GameObject::Create("Spawner");
    auto* spawner = holder->AddComponent<RoadSpawner>();
    EXPECT_EQ(spawner->spawnRoad(0, 0, kLength), nullptr);
    // The chain still moved on to the suburbs.
    EXPECT_EQ(world.game->getRoadType(), R::TokyoSuburbs);
    // 6 is the length of the suburbs run in circuit 0, so the whole run was set up, not just the
    // kind.
    EXPECT_EQ(world.game->getMaxRoadCount(), 6);
}

} // namespace
