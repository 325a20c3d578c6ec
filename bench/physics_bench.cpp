// Cost of the physics part of a race frame: 40 kinematic traffic boxes moved by their transforms, 30 trigger
// volumes across the road, one player car on four wheels, then 150 all-hits ray casts.
// Counters: allocations per iteration (operator new calls; steady state should be 0), touching pairs, ray hits.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {
std::atomic<long long> gAllocations{0};
}

// Counting replacement of the global allocation functions (kept out of line, so the compiler sees a plain pair).
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

// Counts what reaches it, so dispatch does real deliveries.
struct ContactCounter : Component {
    long long count = 0;
    void OnTriggerEnter(Collider&) override { ++count; }
    void OnTriggerExit(Collider&) override { ++count; }
    void OnTriggerStay(Collider&) override { ++count; }
    void OnCollisionEnter(const Collision&) override { ++count; }
    void OnCollisionStay(const Collision&) override { ++count; }
};

class RaceScene {
public:
    RaceScene() {
        physics = &engine.Add(std::make_unique<PhysicsWorld>());
        // The road: one box per 100 m segment, top at y = 0.
        for (int i = 0; i < 6; ++i) {
            GameObject* seg = GameObject::Create("road");
            seg->transform().setPosition(Vector3(0, -0.5f, 50.f + 100.f * static_cast<float>(i)));
            seg->AddComponent<BoxCollider>()->setSize(Vector3(16, 1, 100));
        }
        // Traffic: kinematic boxes a little above the road in four lanes.
        for (int i = 0; i < 40; ++i) {
            GameObject* car = GameObject::Create("traffic");
            lanes.push_back(i % 2 == 0 ? (i % 4 == 0 ? -6.f : -3.f) : (i % 4 == 1 ? 3.f : 6.f));
            starts.push_back(10.f * static_cast<float>(i));
            car->transform().setPosition(Vector3(lanes.back(), 0.8f, starts.back()));
            car->AddComponent<BoxCollider>()->setSize(Vector3(2, 1.5f, 4.5f));
            car->AddComponent<Rigidbody>()->setIsKinematic(true);
            car->AddComponent<ContactCounter>();
            traffic.push_back(car);
        }
        // Trigger volumes across the road every 12 m.
        for (int i = 0; i < 30; ++i) {
            GameObject* t = GameObject::Create("gate");
            t->transform().setPosition(Vector3(0, 1.5f, 12.f * static_cast<float>(i + 1)));
            auto* box = t->AddComponent<BoxCollider>();
            box->setSize(Vector3(16, 3, 1));
            box->setIsTrigger(true);
            t->AddComponent<ContactCounter>();
        }
        // The player: 1200 kg on four wheels in the middle lane.
        player = GameObject::Create("player");
        player->transform().setPosition(Vector3(0, 0.55f, 5));
        playerBody = player->AddComponent<Rigidbody>();
        playerBody->setMass(1200);
        playerBody->setCenterOfMass(Vector3(0, 0.2f, 0));
        GameObject* hull = GameObject::Create("hull", &player->transform());
        hull->transform().setLocalPosition(Vector3(0, 0.45f, 0));
        hull->AddComponent<BoxCollider>()->setSize(Vector3(1.8f, 0.6f, 4.2f));
        player->AddComponent<ContactCounter>();
        const Vector3 spots[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
        for (const Vector3& s : spots) {
            GameObject* w = GameObject::Create("wheel", &player->transform());
            w->transform().setLocalPosition(s);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->setRadius(0.35f);
            wc->setSuspensionDistance(0.3f);
            wheels.push_back(wc);
        }
        hits.reserve(64);
        for (int i = 0; i < 60; ++i) Frame(); // settle, fill every buffer
    }

    // The physics of one frame: traffic moves, one fixed step with its dispatch, then the ray casts.
    void Frame() {
        ++frame;
        const float t = static_cast<float>(frame) * 0.02f;
        for (size_t i = 0; i < traffic.size(); ++i) {
            float z = starts[i] + 15.f * t;
            z -= 400.f * static_cast<float>(static_cast<int>(z / 400.f));
            traffic[i]->transform().setPosition(Vector3(lanes[i], 0.8f, z));
        }
        // Cruise at about 12 m/s; start over before the road ends.
        const float speed = glm::dot(playerBody->velocity(), player->transform().forward());
        for (size_t i = 2; i < 4; ++i) wheels[i]->setMotorTorque(speed < 12.f ? 600.f : 0.f);
        if (player->transform().position().z > 450.f) {
            Vector3 p = player->transform().position();
            player->transform().setPosition(Vector3(p.x, p.y, p.z - 400.f));
        }
        physics->Step(0.02f);
        Rays();
    }

    void Rays() {
        const Vector3 at = player->transform().position();
        rayHits = 0;
        for (int i = 0; i < 150; ++i) {
            const float f = static_cast<float>(i);
            Vector3 origin, dir;
            switch (i % 3) {
            case 0: // straight down from above, along the road ahead (what a touch on the road sees)
                origin = Vector3(-7.f + static_cast<float>(i % 15), 20.f, at.z + f);
                dir = Vector3(0, -1, 0);
                break;
            case 1: // ahead of the player, fanned out
                origin = at + Vector3(0, 0.5f, 2.5f);
                dir = Vector3(-0.5f + f / 150.f, 0, 1);
                break;
            default: // across the road
                origin = Vector3(-10.f, 1.f, at.z + f * 0.5f);
                dir = Vector3(1, 0, 0);
                break;
            }
            rayHits += physics->RaycastAll(origin, dir, hits, 150.f, Layers::DefaultRaycastMask, true);
        }
    }

    Engine engine;
    PhysicsWorld* physics = nullptr;
    std::vector<GameObject*> traffic;
    std::vector<float> lanes, starts;
    std::vector<WheelCollider*> wheels;
    GameObject* player = nullptr;
    Rigidbody* playerBody = nullptr;
    std::vector<RaycastHit> hits;
    long long frame = 0;
    int rayHits = 0;
};

void BM_PhysicsFrame(benchmark::State& state) {
    RaceScene scene;
    long long allocations = 0;
    for (auto _ : state) {
        long long before = gAllocations.load();
        scene.Frame();
        allocations += gAllocations.load() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["pairs"] = scene.physics->contactPairCount();
    state.counters["rayHits"] = scene.rayHits;
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

// The same frame without the ray casts: sync, wheels, Bullet step, write-back, contacts.
void BM_PhysicsStepOnly(benchmark::State& state) {
    RaceScene scene;
    for (auto _ : state) {
        ++scene.frame;
        const float t = static_cast<float>(scene.frame) * 0.02f;
        for (size_t i = 0; i < scene.traffic.size(); ++i) {
            float z = scene.starts[i] + 15.f * t;
            z -= 400.f * static_cast<float>(static_cast<int>(z / 400.f));
            scene.traffic[i]->transform().setPosition(Vector3(scene.lanes[i], 0.8f, z));
        }
        if (scene.player->transform().position().z > 450.f) {
            Vector3 p = scene.player->transform().position();
            scene.player->transform().setPosition(Vector3(p.x, p.y, p.z - 400.f));
        }
        scene.physics->Step(0.02f);
    }
}
BENCHMARK(BM_PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

void BM_Raycasts150(benchmark::State& state) {
    RaceScene scene;
    for (auto _ : state) scene.Rays();
    state.counters["rayHits"] = scene.rayHits;
}
BENCHMARK(BM_Raycasts150)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
