#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class TextMesh;
class Collider;
} // namespace engine
class LabelsHud;
class PlaceDetector;

// The gate of a checkpoint segment. Outside race mode it is a checkpoint ("CHECKPOINT", banner off):
// passing it scores and resets the clock. In race mode it is the finish line ("FINISH", banner on)
// and decides whether the player beat the rival. After the player's car has left it, the gate jumps
// 2000 m ahead so it is not passed twice; it goes with its segment.
class Checkpoint : public engine::Component {
public:
    void Awake() override;
    // A segment placed again (the road pool reuses them) brings its gate back, to be passed once more.
    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Scene values.
    engine::Ref<engine::GameObject> _cuadros; // chequered finish banner
    engine::Ref<engine::TextMesh> _texto;     // "CHECKPOINT" / "FINISH"
    // Found on start.
    engine::Ref<LabelsHud> lh;
    engine::Ref<PlaceDetector> pd;

private:
    LabelsHud* Labels();
    bool passed_ = false;     // a car with several colliders leaves the gate once
    engine::Vector3 home_{0}; // local position before the jump ahead
};
