// The traffic spawner and the removal volume: batches placed ahead of the spawner when the player's car
// reaches it, their size, spacing, lanes and free-spot test, the jump forward, and the parking of cars
// that fall behind the player.
#include "engine/core/Random.h"
#include "world/IACarDelete.h"
#include "world/IACarTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using engine::GameObject;
using engine::Vector3;
using iacartest::Centre;
using iacartest::TrafficFixture;

namespace {

// Outside race mode the size is the base plus one for each full 5000 m: 4999 gives 4 + 0, 5000
// gives 4 + 1 and 10100 gives 4 + 2. In race mode it stays at the base.
TEST(IACarSpawner, BatchesGrowByOneCarPerFiveKilometresOutsideRaceMode) {
    struct Case {
        eGameMode mode;
        float z;
        int expected;
    };
    const Case cases[] = {{eGameMode::OneWay, 100, 4},   {eGameMode::OneWay, 4999, 4},  {eGameMode::OneWay, 5000, 5},
                          {eGameMode::OneWay, 10100, 6}, {eGameMode::TwoWay, 10100, 6}, {eGameMode::Race, 10100, 4},
                          {eGameMode::Race, 100, 4}};
    for (const Case& c : cases) {
        TrafficFixture f(c.mode);
        // Spawner() gives the time and race options the same values, so a difference between modes
        // comes from the growth rule and not from the options.
        IACarSpawner* s = f.Spawner(c.z, 4, 300);
        f.Frame();
        EXPECT_EQ(s->BatchSize(c.z), c.expected) << ToString(c.mode) << " at " << c.z;
    }
}

// Twelve pooled cars are more than the six asked for, so the pool does not limit the batch. No
// frame runs between the spawn and the checks, so the cars are still exactly where they were
// placed.
TEST(IACarSpawner, ABatchAtTenThousandOneHundredPlacesSixCarsSpreadOverItsStretch) {
    TrafficFixture f;
    f.game->instantiateIACars(12);
    // A long stretch keeps the cars of one batch clear of each other's free-spot test.
    IACarSpawner* s = f.Spawner(10100, 4, 900);
    f.Frame();
    s->SpawnIACars();
    const std::vector<IACarController*> cars = f.ActiveCars();
    ASSERT_EQ(cars.size(), 6u);
    EXPECT_EQ(RaceStats::Current().trafficSpawned, 6);
    EXPECT_EQ(RaceStats::Current().trafficActiveMax, 6);
    // ActiveCars sorts by z and the batch is laid out along z, so i is also the car's index in its
    // batch.
    for (size_t i = 0; i < cars.size(); ++i) {
        IACarController* car = cars[i];
        const Vector3 p = car->transform().position();
        SCOPED_TRACE(i);
        // The first spot is 120 m ahead of the spawner and the stretch is shared evenly: 900 / 6 =
        // 150 m, which gives 10220, 10370 and so on to 10970.
        EXPECT_FLOAT_EQ(p.z, 10100 + 120 + i * (900.f / 6));
        EXPECT_FLOAT_EQ(p.y, 0.2f);
        // Cars 1 and 5 start across to the other lane of their half at once.
        const bool changes = i == 1 || i == 5;
        EXPECT_EQ(car->cambioCarrilAutomatico, changes);
        // _numeroCarril already holds the lane the car is heading for, so the lane it stands in is
        // the other one of the pair 1-2 or 3-4. A car bound for lane 3 (centre 10.625) starts in
        // lane 4 (centre 14.875).
        const int startLane = changes ? (car->_numeroCarril % 2 == 1 ? car->_numeroCarril + 1 : car->_numeroCarril - 1)
                                      : car->_numeroCarril;
        EXPECT_FLOAT_EQ(p.x, Centre(startLane));
        EXPECT_FLOAT_EQ(car->_targetPosX, Centre(car->_numeroCarril));
        // A placed car stands still at first and has only a speed to reach.
        EXPECT_GT(car->getTargetVelocity(), 0.f);
        EXPECT_FLOAT_EQ(car->getVelocity(), 0.f);
    }
}

// The size rule applies here too: the base of 1 becomes 2 from batch 13 (z 5300) and 3 from batch
// 25 (z 10100). That asks for 52 cars in all, more than the 40 in the pool, but still plenty of
// draws to meet each lane.
TEST(IACarSpawner, LanesAreDrawnOverTheWholeRoad) {
    TrafficFixture f;
    f.game->instantiateIACars(40);
    IACarSpawner* s = f.Spawner(100, 1, 400);
    f.Frame();
    std::set<int> lanes;
    for (int batch = 0; batch < 30; ++batch) {
        // Moved by hand because no player car is there to make the spawner jump. A step of 400 m
        // equals the stretch, so a batch does not land on the one before.
        s->transform().setPosition({10, 0, 100.f + 400.f * batch});
        s->SpawnIACars();
    }
    for (IACarController* car : f.ActiveCars()) lanes.insert(car->_numeroCarril);
    // Comparing the whole set also shows that no lane outside 1 to 4 is drawn.
    EXPECT_EQ(lanes, (std::set<int>{1, 2, 3, 4}));
}

// The first car to change lanes in a batch has index 1, so a single car, index 0, must stand at
// its target from the start.
TEST(IACarSpawner, ABatchOfOneHasNoCarChangingLanes) {
    TrafficFixture f;
    f.game->instantiateIACars(4);
    IACarSpawner* s = f.Spawner(100, 1, 300);
    f.Frame();
    s->SpawnIACars();
    const std::vector<IACarController*> cars = f.ActiveCars();
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_FALSE(cars[0]->cambioCarrilAutomatico);
    EXPECT_FLOAT_EQ(cars[0]->transform().position().x, cars[0]->_targetPosX);
}

TEST(IACarSpawner, ATakenSpotInTheLaneIsLeftEmpty) {
    struct Case {
        const char* name;
        float obstacleDz; // from the batch's first spot, z + 120
        // A trigger collider does not count as an obstacle, so sensor volumes on the road do not
        // keep traffic away.
        bool trigger;
        bool placed;
    };
    // A sedan-length car leaves (4.6 + 100) / 2 = 52.3 m either side of its spot to be checked.
    const Case cases[] = {{"on the spot", 0, false, false},   {"50 m ahead", 50, false, false},
                          {"50 m behind", -50, false, false}, {"55 m ahead", 55, false, true},
                          {"a sensor volume", 0, true, true}, {"nothing", NAN, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrafficFixture f;
        f.game->instantiateIACars(2);
        IACarSpawner* s = f.Spawner(100, 1, 300);
        // NAN marks the case without a wall. It has to be tested with isnan, since NAN compares
        // unequal even to itself.
        if (!std::isnan(c.obstacleDz)) {
            // Across all four lanes, so the random lane cannot miss it.
            GameObject* wall = GameObject::Create("Wall");
            // 220 is the spawner's z of 100 plus the 120 m to the first spot. The box is 17 wide
            // and centred on 8.5, which covers x from 0 to 17.
            wall->transform().setPosition({8.5f, 0.5f, 220 + c.obstacleDz});
            auto* box = wall->AddComponent<engine::BoxCollider>();
            box->setSize({17, 1, 0.4f});
            box->setIsTrigger(c.trigger);
        }
        f.Frame();
        s->SpawnIACars();
        // A blocked car is dropped, not moved to another lane or further along.
        EXPECT_EQ(f.ActiveCars().size(), c.placed ? 1u : 0u);
    }
}

TEST(IACarSpawner, ThePlayerReachingItPlacesABatchAndItJumpsAhead) {
    TrafficFixture f;
    f.game->instantiateIACars(10);
    IACarSpawner* s = f.Spawner(100, 3, 600);
    GameObject* car = f.MakeCar(60);
    // The car is still 40 m short of the spawner, so this frame must place nothing.
    f.Frame();
    EXPECT_TRUE(f.ActiveCars().empty());
    car->transform().setPosition({8.5f, 0.8f, 100});
    f.Frame(0.02f);
    EXPECT_EQ(f.ActiveCars().size(), 3u);
    // The jump equals the length of the stretch: 100 + 600 = 700.
    EXPECT_FLOAT_EQ(s->transform().position().z, 700.f);
    // Staying in the old place does nothing more.
    for (int i = 0; i < 20; ++i) f.Frame(0.02f);
    EXPECT_EQ(f.ActiveCars().size(), 3u);
    EXPECT_FLOAT_EQ(s->transform().position().z, 700.f);
}

TEST(IACarSpawner, WithThePoolOnTheRoadABatchPlacesNothingButTheSpawnerStillJumps) {
    TrafficFixture f;
    f.game->instantiateIACars(3);
    IACarSpawner* s = f.Spawner(100, 4, 300);
    GameObject* car = f.MakeCar(60);
    for (int i = 0; i < 3; ++i) {
        IACarController* c = f.game->_iaCarsPool->controller(i);
        // Marking the cars active by hand takes them out of the pool's free stock. They stand
        // around z 5000, far from the spots of a batch placed from z 100.
        c->_isActive = true;
        c->transform().setPosition({Centre(1), 0.1f, 5000.f + 100 * i});
    }
    f.Frame();
    car->transform().setPosition({8.5f, 0.8f, 100});
    f.Frame(0.02f);
    EXPECT_FLOAT_EQ(s->transform().position().z, 400.f);
    EXPECT_EQ(RaceStats::Current().trafficSpawned, 0);
    // A car taken from the road for the batch would now be near z 220; the bound of 4000 leaves
    // room for those on the road to move.
    for (IACarController* c : f.ActiveCars()) EXPECT_GE(c->transform().position().z, 4000.f);
}

TEST(IACarSpawner, DebugModePlacesNoTraffic) {
    TrafficFixture f;
    f.game->_modoDebug = true;
    f.game->instantiateIACars(6);
    IACarSpawner* s = f.Spawner(100, 4, 300);
    GameObject* car = f.MakeCar(60);
    f.Frame();
    for (float z : {100.f, 400.f, 700.f}) {
        car->transform().setPosition({8.5f, 0.8f, z});
        f.Frame(0.02f);
    }
    EXPECT_TRUE(f.ActiveCars().empty());
    // Unlike with an exhausted pool, the spawner does not even jump, although the car passes it.
    EXPECT_FLOAT_EQ(s->transform().position().z, 100.f);
}

TEST(IACarDelete, TrafficThatFallsBehindThePlayerGoesBackToThePool) {
    TrafficFixture f;
    f.game->instantiateIACars(3);
    // Far enough ahead that the player never reaches it: no batch mixes with the two cars set up
    // below, yet it still attaches the volume.
    f.Spawner(5000, 4, 300);
    GameObject* car = f.MakeCar(200);
    f.Frame();
    // The spawner hung the removal volume behind the car.
    engine::Transform* volume = car->transform().Find("IACarDelete");
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(volume->gameObject().GetComponent<IACarDelete>(), nullptr);

    IACarController* behind = f.game->_iaCarsPool->controller(0);
    IACarController* beside = f.game->_iaCarsPool->controller(1);
    for (IACarController* c : {behind, beside}) {
        c->_isActive = true;
        c->init();
        c->setNumeroCarril(2);
        // With no speed the cars keep their distance to the player, so only where they stand
        // decides which one is taken back.
        c->velocity = 0;
    }
    behind->transform().setPosition({Centre(2), 0.1f, 200 - 34.f});
    beside->transform().setPosition({Centre(2), 0.1f, 200 + 6.f});
    behind->setCollision(); // crashed cars are taken back too
    f.Frame(0.02f);
    f.Frame(0.02f);
    EXPECT_FALSE(behind->_isActive);
    // A car taken back sits at the origin of its parent with its crash flag cleared, ready to be
    // placed again.
    EXPECT_EQ(behind->transform().localPosition(), Vector3(0));
    EXPECT_FALSE(behind->getCollision());
    EXPECT_TRUE(beside->_isActive);
}

TEST(IACarDelete, TheVolumeKeepsItsWorldRotationWhateverTheCarDoesAndEveryNewCarGetsOne) {
    TrafficFixture f;
    f.game->instantiateIACars(1);
    f.Spawner(5000, 4, 300);
    GameObject* first = f.MakeCar(200);
    f.Frame();
    // The volume is a child of the car and would turn with it, so its own rotation has to be set
    // against the car's each time.
    first->transform().setRotation(engine::math::Euler(0, 8, 0));
    f.Frame();
    engine::Transform* volume = first->transform().Find("IACarDelete");
    ASSERT_NE(volume, nullptr);
    EXPECT_NEAR(engine::math::Angle(volume->rotation(), engine::math::Identity()), 0.f, 1e-3f);
    f.Frame();
    // One child after several frames shows that the volume is attached once and not again each
    // frame.
    EXPECT_EQ(first->transform().childCount(), 1);

    GameObject* second = f.MakeCar(900);
    f.Frame();
    EXPECT_NE(second->transform().Find("IACarDelete"), nullptr);
}

} // namespace
