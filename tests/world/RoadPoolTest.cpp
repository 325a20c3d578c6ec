#include "WorldTestSupport.h"

#include "engine/physics/Physics.h"
#include "engine/render/Drawable.h"
#include "race/Checkpoint.h"
#include "world/RoadPool.h"
#include "world/RoadSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;
using R = eRoadType;

constexpr float kLength = 425.f;

class RoadPoolTest : public ::testing::Test {
protected:
    worldtest::WorldFixture world;
};

bool Listed(const engine::Drawable* d) {
    const auto& all = engine::Drawable::All();
    return std::find(all.begin(), all.end(), d) != all.end();
}

TEST(RoadPoolCopies, EachTemplateGetsTheMostOfItsKindThatCanBeOnTheRoadAtOnce) {
    // Circuit 0: TokyoCity x7, TokyoBridgeStart, TokyoBridgeEnd, TokyoSuburbs x6, TokyoChekPoint.
    struct Case {
        int circuito;
        R start, kind;
        int copies;
    };
    const Case cases[] = {
        {0, R::TokyoCity, R::TokyoCity, 3},
        {0, R::TokyoCity, R::TokyoSuburbs, 3},
        {0, R::TokyoCity, R::TokyoBridgeStart, 1},
        {0, R::TokyoCity, R::TokyoBridgeEnd, 1},
        {0, R::TokyoCity, R::TokyoChekPoint, 1},
        {0, R::TokyoCity, R::Forest, 0},
        // A start the circuit has no entry for repeats for ever; nothing else comes.
        {0, R::Forest, R::Forest, 3},
        {0, R::Forest, R::TokyoCity, 0},
        // No such circuit.
        {9, R::TokyoCity, R::TokyoCity, 3},
        {9, R::TokyoCity, R::City, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoadPool::CopiesNeeded(c.circuito, c.start, c.kind), c.copies)
            << "circuit " << c.circuito << " from " << ToString(c.start) << ", " << ToString(c.kind);
}

TEST_F(RoadPoolTest, ParkedCopiesAreOffTheRoadForSearchesRenderingAndPhysics) {
    world.StartCircuit(0);
    RoadPool& pool = RoadPool::Ensure();
    // 3 TokyoCity variants x 3, 2 suburbs variants x 3, the bridge ends and the checkpoint once.
    EXPECT_EQ(pool.Fill(*world.prefabs, 0, R::TokyoCity), 3 * 3 + 2 * 3 + 3);
    EXPECT_EQ(pool.Fill(*world.prefabs, 0, R::TokyoCity), 0) << "a stocked circuit builds nothing";
    EXPECT_EQ(pool.parkedCount(), 18);
    world.Frame(0.05f);

    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Road").empty());
    EXPECT_EQ(engine::FindObjectOfType<RoadSpawner>(), nullptr);
    for (RoadSpawner* s : engine::FindObjectsOfType<RoadSpawner>(true)) {
        EXPECT_FALSE(s->gameObject().activeInHierarchy());
        for (engine::Drawable* d : s->gameObject().GetComponentsInChildren<engine::Drawable>(true))
            EXPECT_FALSE(Listed(d));
    }
    // Every parked copy lies at the origin: nothing there to drive on.
    EXPECT_FALSE(engine::Physics::Raycast(Vector3(8.5f, 5, 100), Vector3(0, -1, 0), 20.f));

    // Placed, it is a road again where it was put.
    const engine::Template& city = world.prefabs->TokioCity[1];
    GameObject* road = pool.Place(city, Vector3(0, 0, 2 * kLength), engine::math::Identity());
    ASSERT_NE(road, nullptr);
    world.Frame(0.05f);
    EXPECT_EQ(pool.parkedCount(), 17);
    EXPECT_EQ(pool.builtOnDemand(), 0);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Road"), std::vector<GameObject*>{road});
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(8.5f, 5, 2 * kLength + 100), Vector3(0, -1, 0), hit, 20.f));
    EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
    for (engine::Drawable* d : road->GetComponentsInChildren<engine::Drawable>()) EXPECT_TRUE(Listed(d));

    // Parked again: gone from the road; a segment the pool did not place is not taken.
    EXPECT_TRUE(pool.Park(*road));
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Road").empty());
    EXPECT_FALSE(engine::Physics::Raycast(Vector3(8.5f, 5, 2 * kLength + 100), Vector3(0, -1, 0), 20.f));
    GameObject* stranger = engine::Instantiate(city, Vector3(0), engine::math::Identity());
    EXPECT_FALSE(pool.Park(*stranger));
    EXPECT_TRUE(stranger->activeSelf());

    // With every copy of a template on the road, the next one is built and joins the pool.
    for (int i = 0; i < 4; ++i)
        pool.Place(city, Vector3(0, 0, kLength * static_cast<float>(i)), engine::math::Identity());
    EXPECT_EQ(pool.builtOnDemand(), 1);
    EXPECT_EQ(pool.copyCount(), 19);
}

// The chain keeps going on reused segments: two laps of circuit 0 need 32 placements from 18 copies. Each
// reused segment places its successor again, and its checkpoint gate (jumped 2000 m ahead when passed)
// counts on the second lap too.
TEST_F(RoadPoolTest, ReusedSegmentsBehaveAsFreshOnesLapAfterLap) {
    world.StartCircuit(0);
    world.game->crearRoad();
    GameObject* car = world.MakeCar(50);
    world.Frame(0.05f);
    RoadPool* pool = RoadPool::Instance();
    ASSERT_NE(pool, nullptr) << "the first segment's start stocks the pool";
    const int copies = pool->copyCount();
    EXPECT_EQ(copies, 18);

    const int lap = 16;
    const int before = RaceStats::Current().segmentsPlaced;
    std::vector<std::string> kinds;
    float z = 50;
    int frames = 0;
    size_t mostAlive = 0;
    while (RaceStats::Current().segmentsPlaced - before < 2 * lap + 1 && frames++ < 20000) {
        const std::vector<GameObject*> roads = GameObject::FindGameObjectsWithTag("Road");
        mostAlive = std::max(mostAlive, roads.size());
        for (GameObject* r : roads) ASSERT_TRUE(r->activeInHierarchy());
        z += 6.f;
        car->transform().setPosition({8.5f, 0.8f, z});
        world.Frame(0.05f);
    }
    ASSERT_EQ(RaceStats::Current().segmentsPlaced - before, 2 * lap + 1) << "car stopped at z " << z;
    EXPECT_LE(mostAlive, static_cast<size_t>(RoadPool::cSegmentsAlive));
    EXPECT_EQ(pool->builtOnDemand(), 0);
    EXPECT_EQ(pool->copyCount(), copies);
    // Both checkpoint gates passed (the segments at 15 and 31 laps' worth of road), on one copy.
    EXPECT_EQ(world.game->getCheckPointCount(), 2);
    std::vector<Checkpoint*> gates = engine::FindObjectsOfType<Checkpoint>(true);
    EXPECT_EQ(gates.size(), 1u);
    // The chain went on in the circuit's order: placement 33 (2 laps + 1) is the lap's second.
    EXPECT_EQ(world.game->getRoadType(), R::TokyoCity);
}

} // namespace
