#pragma once
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// The lamp objects of a traffic car that its controller switches on and off: the two turn lights
// (also the hazard lights) and the two brake lights (also the tail lights at night).
struct IACarLight {
    engine::Ref<engine::GameObject> TurnLeft;
    engine::Ref<engine::GameObject> TurnRight;
    engine::Ref<engine::GameObject> BrakeLeft;
    engine::Ref<engine::GameObject> BrakeRight;
};
