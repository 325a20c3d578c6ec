// Traffic in the real race scenes, headless: batches fill the road ahead and are recycled behind the
// player, two-way roads carry oncoming cars on their left half, restart and revive clear the road,
// debug mode has none, and race mode reports the rival's gap and the result.
#include "engine/physics/Rigidbody.h"
#include "devtools/Autopilot.h"
#include "race/RaceReport.h"
#include "race/RaceStats.h"
#include "scenarios/RaceScene.h"
#include "vehicles/CarController.h"
#include "vehicles/IACarController.h"

#include <algorithm>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using racetest::kFrame;

namespace {

// Runs the tests with the autopilot driving the player's car, so frames alone are enough to move
// the race on. The helpers read the running game afresh at each call, which matters because
// restart, revive and plain frames change which cars are active.
class TrafficScenario : public racetest::RaceScene {
protected:
    // The switch is static and outlives the fixture, so the destructor turns it off again;
    // otherwise later tests in the same process would start with a car that drives itself.
    TrafficScenario() { Autopilot::Enable(true); }
    ~TrafficScenario() override { Autopilot::Enable(false); }

    // Gives a snapshot of the pool's controllers whose _isActive flag is set. A game without a
    // pool gives an empty list, and empty slots are skipped. The flags change as frames run, so
    // call it again after Frames().
    std::vector<IACarController*> Active() const {
        std::vector<IACarController*> out;
        IACarsPool* pool = game->_iaCarsPool.get();
        for (int i = 0; pool && i < pool->size(); ++i)
            if (IACarController* c = pool->controller(i); c && c->_isActive) out.push_back(c);
        return out;
    }
    float PlayerZ() const { return game->getPlayerCar()->transform().position().z; }
    GameObject* Spawner() const { return GameObject::Find("IACarSpawner"); }
};

TEST_F(TrafficScenario, OneWayTrafficFillsTheRoadAheadAndIsTakenBackBehindThePlayer) {
    ASSERT_NE(Load(eGameMode::OneWay), nullptr);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    const int pool = game->_iaCarsPool->size();
    ASSERT_EQ(pool, game->MaxIACarPool);
    ASSERT_GT(pool, 0);
    int mostActive = 0;
    // Takes up to 40 samples, 60 frames apart. The state is looked at before each batch of frames,
    // so a race that ends early stops the loop instead of failing the test.
    for (int second = 0; second < 40 && game->getGameState() == eGameState::play; ++second) {
        Frames(60);
        const float z = PlayerZ();
        const std::vector<IACarController*> cars = Active();
        mostActive = std::max(mostActive, static_cast<int>(cars.size()));
        for (IACarController* car : cars) {
            const float dz = car->transform().position().z - z;
            // The removal volume reaches 40 m back; nothing active lingers further behind.
            EXPECT_GT(dz, -45.f) << "second " << second;
            EXPECT_TRUE(car->getForward());
        }
    }
    EXPECT_GT(mostActive, 6);
    const nlohmann::ordered_json report = RaceReport();
    EXPECT_GT(report["traffic_spawned"].get<int>(), 15);
    // The report's maximum may lie one below the peak sampled here, and it can't pass the pool
    // size because the active cars come from the pool.
    EXPECT_GE(report["traffic_active_max"].get<int>(), mostActive - 1);
    EXPECT_LE(report["traffic_active_max"].get<int>(), pool);
    EXPECT_TRUE(report.contains("traffic_crashed"));
    EXPECT_TRUE(report.contains("overtakes_oncoming"));
    // In one-way mode the key has to be absent, not zero, so a reader of the report must test for
    // it first.
    EXPECT_FALSE(report.contains("rival_gap"));
}

TEST_F(TrafficScenario, TheAutopilotSteersAroundATrafficCarStandingInItsLane) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Frames(120);
    GameObject* player = game->getPlayerCar();
    GameObject* car = game->getIACar();
    ASSERT_NE(car, nullptr);
    auto* traffic = car->GetComponent<IACarController>();
    const Vector3 p = player->transform().position();
    // Turns the player's x into a lane number from 1 to 4. With a lane width of 4.25, x = 9 gives
    // 2.1, which truncates to 2 and makes lane 3. The clamp keeps a car at the road's edge within
    // the four lanes.
    const int lane = std::clamp(static_cast<int>(p.x / game->LaneWidth()), 0, 3) + 1;
    traffic->_isActive = true;
    traffic->init();
    // The lane comes before the position because the next statement takes its x from _targetPosX.
    traffic->setNumeroCarril(lane);
    car->transform().setPosition(Vector3(traffic->_targetPosX, 0.2f, p.z + 70));
    traffic->setTargetVelocity(0); // a car stopped dead in the player's lane
    Frames(240);
    // The car stands 70 ahead of the starting point, so 90 means the player is at least 20 beyond
    // it; the collision flag then tells that it went around.
    EXPECT_GT(player->transform().position().z, p.z + 90) << "passed it";
    EXPECT_FALSE(traffic->getPlayerCarCollision());
}

TEST_F(TrafficScenario, TheAutopilotDrivesThroughTrafficAndOvertakes) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    // 3600 frames, a minute at 60 frames per second. Health above zero is enough at the end, so
    // light contact on the way doesn't fail the test.
    Frames(60 * 60);
    EXPECT_GT(game->getDistance(), 2500.f);
    EXPECT_GE(game->getOverTakes(), 10);
    EXPECT_GT(game->getHealth(), 0.f);
}

TEST_F(TrafficScenario, TwoWayRoadsCarryOncomingCarsOnTheirLeftHalf) {
    ASSERT_NE(Load(eGameMode::TwoWay), nullptr);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    int oncoming = 0, forward = 0;
    for (int second = 0; second < 20; ++second) {
        Frames(60);
        for (IACarController* car : Active()) {
            // A car that has been hit may be turned or pushed off its course, so heading and speed
            // are checked just for cars without a collision.
            if (car->getCollision()) continue;
            if (car->_numeroCarril <= 2) {
                EXPECT_FALSE(car->getForward());
                // Oncoming cars move towards smaller z, so their velocity is negative, or zero
                // when they stand still.
                EXPECT_LE(car->getVelocity(), 0.f);
                EXPECT_NEAR(car->transform().eulerAngles().y, 180.f, 0.5f);
                ++oncoming;
            } else {
                EXPECT_TRUE(car->getForward());
                ++forward;
            }
        }
    }
    // These count sightings, not different cars: one car seen in five samples adds five. They make
    // sure that the checks in both branches really ran.
    EXPECT_GT(oncoming, 0);
    EXPECT_GT(forward, 0);
}

TEST_F(TrafficScenario, RestartClearsTheRoadAndPutsTheSpawnerBack) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Frames(600);
    ASSERT_FALSE(Active().empty());
    // The spawner must have left its starting z of 100 first, or finding it there after the
    // restart would prove nothing.
    ASSERT_GT(Spawner()->transform().position().z, 100.f);
    // The checks right after this call run before another frame, so init() itself has to clear the
    // road and move the spawner back.
    game->init();
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(Spawner()->transform().position(), Vector3(10, 0, 100));
    ASSERT_GE(RunUntil(eGameState::play), 0);
    EXPECT_EQ(game->getOverTakes(), 0) << "parking the old traffic is no overtake";
    EXPECT_EQ(RaceStats::Current().trafficSpawned, 0);
    // Traffic must come back after the restart: clearing the road may not leave the spawner idle.
    Frames(300);
    EXPECT_FALSE(Active().empty());
}

TEST_F(TrafficScenario, ReviveClearsTheRoadButTheSpawnerKeepsItsPlace) {
    Load();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Frames(600);
    ASSERT_FALSE(Active().empty());
    const Vector3 spawner = Spawner()->transform().position();
    // A stray traffic car outside the pool is removed by the revive.
    GameObject* stray = GameObject::Create("Stray");
    // The stray has no controller and no pool slot; its tag is what the revive can find it by.
    stray->setTag("IACar");
    const int overtakes = game->getOverTakes();
    // The place to revive at is given before setRevive() is called. Using the player's current z
    // keeps the car level with the spawner's progress.
    game->setRevivePosition(0, 0, PlayerZ());
    game->setRevive();
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(Spawner()->transform().position(), spawner);
    engine.Frame(kFrame);
    // Compares addresses without reading through stray, which may point to a destroyed object by
    // now. The frame before it gives the removal time to finish.
    for (GameObject* car : GameObject::FindGameObjectsWithTag("IACar")) EXPECT_NE(car, stray);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    EXPECT_EQ(game->getOverTakes(), overtakes);
}

TEST_F(TrafficScenario, DebugModePlacesNoTraffic) {
    Configuration::Instance()->setGameMode(eGameMode::OneWay);
    engine.LoadSceneNow("SceneInGame");
    // The flag has to be set between loading the scene and its first frame, so the scene is loaded
    // by hand here.
    Game::Find()->_modoDebug = true;
    engine.Frame(kFrame);
    game = Game::Find();
    ASSERT_GE(RunUntil(eGameState::play), 0);
    auto* body = game->getPlayerCar()->GetComponent<engine::Rigidbody>();
    for (int i = 0; i < 900; ++i) {
        // Forces the forward speed anew in each frame and keeps the vertical part, so gravity
        // still acts. At 60 frames per second, 900 frames are 15 seconds, and 40 a second covers
        // about 600, beyond the 500 checked below.
        body->setVelocity(Vector3(0, body->velocity().y, 40.f));
        engine.Frame(kFrame);
    }
    EXPECT_GT(PlayerZ(), 500.f) << "well past the spawner";
    EXPECT_TRUE(Active().empty());
    EXPECT_EQ(RaceStats::Current().trafficSpawned, 0);
    EXPECT_EQ(Spawner()->transform().position(), Vector3(10, 0, 100));
}

TEST_F(TrafficScenario, RaceModeReportsTheRivalsGapAndWhoWonAtTheFinish) {
    ASSERT_NE(Load(eGameMode::Race), nullptr);
    ASSERT_GE(RunUntil(eGameState::play), 0);
    Frames(300);
    GameObject* rival = GameObject::FindWithTag("IACarRace");
    ASSERT_NE(rival, nullptr);
    nlohmann::ordered_json report = RaceReport();
    ASSERT_TRUE(report.contains("rival_gap"));
    // The gap is the player's z minus the rival's, so it is positive while the player leads. The
    // tolerance of 5 allows for report and positions being taken at slightly different moments.
    EXPECT_NEAR(report["rival_gap"].get<float>(), PlayerZ() - rival->transform().position().z, 5.f);
    EXPECT_FALSE(report["player_won"].get<bool>());
    // Race traffic comes in fixed batches.
    EXPECT_GT(report["traffic_spawned"].get<int>(), 0);

    // The player crosses the finish a car length ahead of the rival.
    GameObject* car = game->getPlayerCar();
    const float rz = rival->transform().position().z;
    Vector3 p = car->transform().position();
    p.z = rz + 6;
    // Body and transform are moved together, so that neither brings the old position back in the
    // next frame.
    car->GetComponent<engine::Rigidbody>()->setPosition(p);
    car->transform().setPosition(p);
    game->addcheckPoint();
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(game->getGameState(), eGameState::end);
    report = RaceReport();
    EXPECT_TRUE(report["player_won"].get<bool>());
    // The player was put 6 ahead, and both cars may still move during the two frames before the
    // report is read.
    EXPECT_NEAR(report["rival_gap"].get<float>(), 6.f, 3.f);
    const float gapAtEnd = report["rival_gap"].get<float>();
    Frames(120);
    EXPECT_FLOAT_EQ(RaceReport()["rival_gap"].get<float>(), gapAtEnd) << "kept from the end of the race";
}

} // namespace
