// Cost of traffic in a real two-way race frame (headless, no renderer): the race scene with N pooled
// traffic cars kept on the road ahead of the player, each driving its lane on the fixed step and casting
// its detection rays every frame. The slope over N is the cost of one active car.
// Counters: active cars, allocations per frame (operator new calls; steady state should be 0).
#include "BenchRace.h"
#include "content/ContentRegistry.h"
#include "content/LongLivedObjects.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/io/DataPaths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "vehicles/CarController.h"
#include "vehicles/IACarController.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <unistd.h>

namespace {
std::atomic<long long> gAllocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using benchrace::kFrame;

class TwoWayRace {
public:
    explicit TwoWayRace(int cars) : cars_(cars) {
        AddHeadlessSubsystems(engine);
        AddGameContent(engine);
        Configuration::Instance()->setGameMode(eGameMode::TwoWay);
        engine.LoadSceneNow("SceneInGame");
        // No traffic but ours: the spawner stays where it was put.
        if (engine::GameObject* spawner = engine::GameObject::Find("IACarSpawner")) spawner->SetActive(false);
        engine.Frame(kFrame);
        game = Game::Find();
        for (int i = 0; i < 200 && game->getGameState() != eGameState::play; ++i) engine.Frame(kFrame);
    }
    // Full throttle on the player's car; the first `cars_` pool cars are kept spread over the road ahead
    // (a car that fell behind or crashed is put back in front).
    void Frame() {
        engine::GameObject* player = game->getPlayerCar();
        const float z = player->transform().position().z;
        IACarsPool* pool = game->_iaCarsPool.get();
        for (int i = 0; i < cars_ && i < pool->size(); ++i) {
            IACarController* car = pool->controller(i);
            const float cz = car->transform().position().z;
            if (car->_isActive && !car->getCollision() && cz > z + 20 && cz < z + 900) continue;
            const int lane = 1 + i % 4;
            car->_isActive = true;
            car->init();
            car->transform().setPosition(engine::Vector3(lane * 4.25f - 2.125f, 0.2f, z + 150 + (i / 4) * 90.f));
            car->setNumeroCarril(lane);
            car->setVelocity();
        }
        if (auto* c = player->GetComponent<CarController>()) c->getInputer().SetAxis(1, 0);
        engine.Frame(kFrame);
    }

    benchrace::DataFolder folder_; // first: it outlives the engine
    engine::Engine engine;
    Game* game = nullptr;

private:
    int cars_;
};

void BM_TwoWayRaceFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    TwoWayRace race(cars);
    for (int i = 0; i < 240; ++i) race.Frame(); // settle: pool cars placed, sounds started
    const long long before = gAllocations.load();
    long long frames = 0;
    for (auto _ : state) {
        race.Frame();
        ++frames;
    }
    state.counters["active"] = race.game->getIACarsActive();
    state.counters["allocs/frame"] = static_cast<double>(gAllocations.load() - before) / std::max(1LL, frames);
}
// A minute of race per repetition, so the road and the car stay in their usual range.
BENCHMARK(BM_TwoWayRaceFrame)
    ->Arg(0)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3600)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
