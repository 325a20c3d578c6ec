#pragma once
#include "content/cars/CarBodyBuilder.h"
#include "engine/core/Math.h"
#include "race/Enums.h"

#include <memory>

namespace engine {
class Mesh;
}

namespace content {

// Where the parts of a car sit, in car space (y = 0 is the road under the car at rest; +z forward).
// Left/right pairs are given for the right side (x > 0) and mirrored.
struct CarLayout {
    float halfTrack = 0.8f; // wheel centre x
    float frontAxleZ = 1.4f;
    float rearAxleZ = -1.4f;
    float wheelWidth = 0.28f;
    engine::Vector3 headlight{0.7f, 0.65f, 2.3f};
    engine::Vector3 taillight{0.7f, 0.8f, -2.3f};
    engine::Vector3 taillightSize{0.3f, 0.1f, 0.05f};
    engine::Vector3 exhaust1{0.45f, 0.3f, -2.4f};
    engine::Vector3 exhaust2{-0.45f, 0.3f, -2.4f};
    engine::Vector3 colliderCenter{0, 0.75f, 0};
    engine::Vector3 colliderSize{1.9f, 0.9f, 4.6f};
};

struct CarDesign {
    CarLayout layout;
    std::shared_ptr<engine::Mesh> body; // slots as in CarSlot
    engine::Color trimColor = engine::Color(0.06f, 0.06f, 0.07f);
    engine::Color accentColor = engine::Color(0.9f, 0.9f, 0.88f);
    engine::Color rimColor = engine::Color(0.75f, 0.75f, 0.78f);
};

// The shape of each car, built once per call. wheelRadius is the tuning's, so the arches fit.
CarDesign DesignCar(ePlayerCarType type, float wheelRadius);

} // namespace content
