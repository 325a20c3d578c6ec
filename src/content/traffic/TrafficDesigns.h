#pragma once
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace engine {
class Mesh;
}

namespace content {

// The kinds of traffic on the road, told apart by shape and paint.
enum class TrafficKind : int { Compact, Sedan, Taxi, Suv, Van, Truck, Bus, Police, Count };

// Material slots of a traffic body mesh: those of the drivable cars (paint first) plus the dark glass
// of the tail lamps.
enum class TrafficSlot : int { Paint, Glass, Trim, Chrome, Lamp, Accent, TailGlass, Count };

// One traffic vehicle: its body in slots, the colours of the slots, and where its parts sit in car
// space (y = 0 is the road under it, +z forward; left/right pairs given for the right side, x > 0).
struct TrafficDesign {
    const char* name = "";
    std::shared_ptr<engine::Mesh> body;
    std::vector<engine::Color> paints;     // one is picked for each car built
    std::vector<engine::Color> slotColors; // by TrafficSlot; the paint slot is replaced by the paint
    engine::Vector3 colliderCenter{0}, colliderSize{1};
    float wheelRadius = 0.3f, wheelWidth = 0.22f;
    std::vector<engine::Vector3> wheels; // every wheel centre
    engine::Vector3 head{0}, headSize{0};
    engine::Vector3 tail{0}, tailSize{0};
    engine::Vector3 turnFront{0}, turnRear{0}, turnSize{0};
    bool police = false;
    engine::Vector3 lightBar{0}; // centre of the roof light bar (police)
    int engineClip = 0;          // Sounds/Engine<n>
    float enginePitch = 1;
    int triangles = 0; // of the body
};

// Built afresh on each call.
TrafficDesign DesignTraffic(TrafficKind kind);

} // namespace content
