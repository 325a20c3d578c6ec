// Frame costs of the engine core: delayed calls waiting on the scheduler, and transforms of a deep hierarchy.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Idle : Component {};

// A frame with 1000 delayed calls pending (none due): what waiting Invokes cost every frame.
void BM_FrameWith1000PendingInvokes(benchmark::State& state) {
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Idle>();
    for (int i = 0; i < 1000; ++i) host->Invoke("call" + std::to_string(i), 1e6f, [] {});
    for (auto _ : state) engine.Frame(1 / 60.f);
    state.counters["pending"] = static_cast<double>(engine.world().scheduler().PendingInvokes());
}
BENCHMARK(BM_FrameWith1000PendingInvokes);

// 1000 calls due every frame (repeating): what firing them costs.
void BM_FrameFiring1000Invokes(benchmark::State& state) {
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Idle>();
    int fired = 0;
    for (int i = 0; i < 1000; ++i) host->InvokeRepeating("call" + std::to_string(i), 0, 0.001f, [&] { ++fired; });
    for (auto _ : state) engine.Frame(1 / 60.f);
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_FrameFiring1000Invokes);

// 2000 objects in a hierarchy (20 roots, each a chain of 10 with 10 leaves per level): move every root,
// then read every world position, as a frame of moving traffic and scenery would.
void BM_Transforms2000InHierarchy(benchmark::State& state) {
    Engine engine;
    std::vector<Transform*> roots, all;
    for (int r = 0; r < 20; ++r) {
        Transform* parent = &GameObject::Create("root")->transform();
        roots.push_back(parent);
        all.push_back(parent);
        for (int d = 0; d < 9; ++d) {
            Transform* next = nullptr;
            for (int k = 0; k < 11 && all.size() < static_cast<size_t>((r + 1) * 100); ++k) {
                Transform* t = &GameObject::Create("n", parent)->transform();
                t->setLocalPosition({0.1f * k, 0.2f, 1});
                all.push_back(t);
                if (!next) next = t;
            }
            if (next) parent = next;
        }
    }
    float z = 0;
    for (auto _ : state) {
        z += 0.1f;
        for (Transform* t : roots) t->setPosition({0, 0, z});
        Vector3 sum(0);
        for (Transform* t : all) sum += t->position();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["objects"] = static_cast<double>(all.size());
}
BENCHMARK(BM_Transforms2000InHierarchy);

// Update pass over 2000 active components.
void BM_UpdatePass2000Components(benchmark::State& state) {
    Engine engine;
    struct Tick : Component {
        int n = 0;
        void Update() override { ++n; }
    };
    for (int i = 0; i < 2000; ++i) GameObject::Create("o")->AddComponent<Tick>();
    for (auto _ : state) engine.Frame(1 / 60.f);
}
BENCHMARK(BM_UpdatePass2000Components);

} // namespace

BENCHMARK_MAIN();
