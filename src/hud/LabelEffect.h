#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <string_view>

namespace engine {
class Material;
}

// A pulse on a HUD plate, switched like an animator boolean: while "efecto" is true the plate
// throbs and glows (the timer when a checkpoint resets the clock). Runs on real time, so it also
// plays while the race is frozen.
class LabelEffect : public engine::Component {
public:
    void SetBool(std::string_view name, bool value);
    // False for unknown names.
    bool GetBool(std::string_view name) const;

    void Awake() override;
    void Update() override;

    // Tinted towards glowColor while on (optional).
    std::shared_ptr<engine::Material> plate;
    float pulseScale = 0.08f;

private:
    bool efecto_ = false;
    float phase_ = 0;
    float weight_ = 0; // eases the effect in and out
    engine::Vector3 baseScale_{1};
    engine::Color baseColor_;
};
