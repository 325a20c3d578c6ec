#pragma once
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

// How every menu screen reads a touch: a ray from the camera named "GUI Camera" through the touch
// position, cast into the physics world; the name of the object hit picks the action.
class GuiRay {
public:
    static constexpr const char* kCameraName = "GUI Camera";
    static constexpr std::uint32_t kNoMask = engine::Layers::DefaultRaycastMask;

    // The last camera in the engine's list named "GUI Camera", or nullptr.
    static engine::Camera* FindGuiCamera();
    // The object hit by a ray from `camera` through `screenPos` (pixels), or nullptr.
    static engine::GameObject* Hit(const engine::Camera* camera, engine::Vector2 screenPos, float distance,
                                   std::uint32_t layerMask = kNoMask);
    // The same through every "GUI Camera"; the last camera that hits something wins.
    static engine::GameObject* HitAny(engine::Vector2 screenPos, float distance, std::uint32_t layerMask = kNoMask);
};
