#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "race/Enums.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class PrefabsList;

// Road segments of the race scene that are reused instead of built and destroyed: a segment left behind is
// parked (its object switched off, so no search, report, renderer or physics query sees it) and the next
// placement of the same template moves it and switches it on. Copies are built at the start of a race for
// every template of the circuit, so placing never builds one while the race runs. Lives on its own object
// of the race scene and goes with it.
class RoadPool : public engine::Component {
public:
    // Segments of one template that can be on the road at once: the one the car is on, the one ahead and
    // the one behind (it goes 200 m after the car has left it).
    static constexpr int cSegmentsAlive = 3;

    // The pool of the current scene; null when none.
    static RoadPool* Instance();
    // The pool of the current scene, made on an object "RoadPool" when there is none.
    static RoadPool& Ensure();

    // Copies of each template of `kind` that the circuit can have on the road at once (0 when the circuit
    // never places it; cSegmentsAlive for a kind without an entry, which repeats for ever).
    static int CopiesNeeded(int circuito, eRoadType startKind, eRoadType kind);

    // A segment of `tmpl` at the pose: a parked copy, moved there and switched on (it then behaves as a
    // fresh one), else a new instance that joins the pool. Null when the template builds nothing.
    engine::GameObject* Place(const engine::Template& tmpl, const engine::Vector3& position,
                              const engine::Quaternion& rotation);
    // Takes a segment placed by this pool off the road (switched off at once). False for any other
    // object, which the caller removes as before.
    bool Park(engine::GameObject& segment);
    // Builds parked copies until every template of the circuit's kinds has CopiesNeeded of them (placed or
    // parked). `startKind` is the kind the race started on. Cheap when the circuit is stocked already
    // (later segments of the same race ask again). Returns how many were built.
    int Fill(const PrefabsList& prefabs, int circuito, eRoadType startKind);

    int parkedCount() const;
    int copyCount() const;
    // Segments Place had to build because no copy of their template was parked.
    int builtOnDemand() const { return builtOnDemand_; }

    void OnDestroy() override;

private:
    struct Copy {
        std::string templateName;
        engine::Ref<engine::GameObject> object;
        bool parked = false;
    };
    engine::GameObject* Build(const engine::Template& tmpl, bool parked);

    std::vector<Copy> copies_;
    int builtOnDemand_ = 0;
    bool filled_ = false;
    int filledCircuit_ = -1;
    static inline engine::Ref<RoadPool> _instance;
};
