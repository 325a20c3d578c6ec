#include "world/RoadPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "world/CircuitTable.h"
#include "world/PrefabsList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

RoadPool* RoadPool::Instance() { return _instance.get(); }

RoadPool& RoadPool::Ensure() {
    if (RoadPool* pool = _instance.get()) return *pool;
    engine::GameObject* go = engine::GameObject::Create("RoadPool");
    _instance = go->AddComponent<RoadPool>();
    return *_instance.get();
}

void RoadPool::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

int RoadPool::CopiesNeeded(int circuito, eRoadType startKind, eRoadType kind) {
    const auto cycle = CircuitTable::Cycle(circuito);
    const bool startInCycle =
        std::any_of(cycle.begin(), cycle.end(), [&](const CircuitTable::Run& r) { return r.roadType == startKind; });
    // A kind the circuit has no entry for repeats once reached: the whole road is of it.
    if (!startInCycle) return kind == startKind ? cSegmentsAlive : 0;
    // The placement order of one lap; the most of `kind` in any cSegmentsAlive placements in a row
    // (the lap wraps round).
    std::vector<eRoadType> lap;
    for (const CircuitTable::Run& r : cycle)
        lap.insert(lap.end(), static_cast<size_t>(std::max(1, r.maxRoadCount)), r.roadType);
    int most = 0;
    for (size_t first = 0; first < lap.size(); ++first) {
        int n = 0;
        for (size_t k = 0; k < static_cast<size_t>(cSegmentsAlive); ++k) n += lap[(first + k) % lap.size()] == kind;
        most = std::max(most, n);
    }
    return most;
}

engine::GameObject* RoadPool::Build(const engine::Template& tmpl, bool parked) {
    engine::GameObject* go = nullptr;
    {
        engine::BuildScope scope;
        go = tmpl.valid() ? tmpl.build() : nullptr;
        // Switched off before the scope closes: its components wake (Awake, OnEnable, Start) only when
        // the copy is first placed, exactly as a fresh instance would.
        if (go && parked) go->SetActive(false);
    }
    if (!go) {
        engine::Log::Error("RoadPool: template '" + tmpl.name + "' built nothing");
        return nullptr;
    }
    copies_.push_back({tmpl.name, go, parked});
    return go;
}

engine::GameObject* RoadPool::Place(const engine::Template& tmpl, const engine::Vector3& position,
                                    const engine::Quaternion& rotation) {
    for (Copy& c : copies_) {
        engine::GameObject* go = c.object.get();
        if (!c.parked || !go || go->destroyQueued() || c.templateName != tmpl.name) continue;
        c.parked = false;
        go->transform().SetPositionAndRotation(position, rotation);
        go->SetActive(true);
        return go;
    }
    if (!tmpl.valid()) {
        engine::Log::Error("The object you want to instantiate is null (template '" + tmpl.name + "').");
        return nullptr;
    }
    // None parked: built here (it stays in the pool). With the pool filled for the circuit this is rare.
    engine::GameObject* go = nullptr;
    {
        engine::BuildScope scope;
        go = Build(tmpl, false);
        if (go) go->transform().SetPositionAndRotation(position, rotation);
    }
    if (go) ++builtOnDemand_;
    return go;
}

bool RoadPool::Park(engine::GameObject& segment) {
    for (Copy& c : copies_) {
        if (c.object.get() != &segment) continue;
        if (c.parked) return true;
        c.parked = true;
        segment.SetActive(false);
        return true;
    }
    return false;
}

int RoadPool::Fill(const PrefabsList& prefabs, int circuito, eRoadType startKind) {
    // Every segment's first start asks; once the circuit is stocked the answer costs a scan and no heap.
    const bool intact = std::all_of(copies_.begin(), copies_.end(),
                                    [](const Copy& c) { return c.object && !c.object->destroyQueued(); });
    if (intact && filled_ && filledCircuit_ == circuito) return 0;
    // Copies destroyed with the road (a new race clears it) leave the list here and are built again.
    std::erase_if(copies_, [](const Copy& c) { return !c.object || c.object->destroyQueued(); });
    filled_ = true;
    filledCircuit_ = circuito;
    const auto started = std::chrono::steady_clock::now();
    int built = 0;
    for (int k = 0; k < kRoadTypeCount; ++k) {
        const auto kind = static_cast<eRoadType>(k);
        const int needed = CopiesNeeded(circuito, startKind, kind);
        const PrefabsList::TemplateList* list = needed > 0 ? prefabs.getRoadList(kind) : nullptr;
        if (!list) continue;
        for (const engine::Template& tmpl : *list) {
            int have = static_cast<int>(std::count_if(copies_.begin(), copies_.end(),
                                                      [&](const Copy& c) { return c.templateName == tmpl.name; }));
            for (; have < needed; ++have) {
                if (!Build(tmpl, true)) break;
                ++built;
            }
        }
    }
    if (built > 0) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        char line[128];
        std::snprintf(line, sizeof line, "RoadPool: %d segments of circuit %d ready in %.1f ms (%d in the pool)", built,
                      circuito, ms, copyCount());
        engine::Log::Info(line);
    }
    return built;
}

int RoadPool::parkedCount() const {
    return static_cast<int>(
        std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return c.parked && c.object; }));
}

int RoadPool::copyCount() const {
    return static_cast<int>(
        std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return static_cast<bool>(c.object); }));
}
