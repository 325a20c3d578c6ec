#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Material;
class Transform;
} // namespace engine

// The health bar. Its value is the float "_Width" of the bar's material (0 empty, 1 full); the fill
// object follows it, growing from its left edge, and shifts from green through amber to red.
class LevelBarHealth : public engine::Component {
public:
    // Reads "_Width"; writes it clamped to [0, 1].
    float health() const;
    void setHealth(float value);

    void LateUpdate() override;

    std::shared_ptr<engine::Material> _healthBar;
    // The fill drawn with _healthBar; its mesh runs from local x = 0 to the full length, so its x scale
    // is the bar's value.
    engine::Transform* fill = nullptr;
};
