#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "hud/HUD.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}

// Press feedback of an on-screen driving control: while its control is held (a finger on it, or the
// key, pad button or autopilot pressing it) the control swells a little and its plates light up;
// on release it eases back. Snaps while the race is frozen, since feedback runs on real time.
class HudButton : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

    HUD::Control control = HUD::Control::None;
    engine::Ref<HUD> hud;
    // Plates tinted towards pressedColor while held (their own colour is the released one).
    std::vector<std::shared_ptr<engine::Material>> plates;
    engine::Color pressedColor = engine::Color(1.f, 1.f, 1.f, 0.9f);
    float pressedScale = 0.07f; // relative growth while held
    float pressedMix = 0.55f;   // how far the plates go towards pressedColor

    bool pressed() const { return pressed_; }

private:
    bool pressed_ = false;
    float weight_ = 0;
    engine::Vector3 baseScale_{1};
    std::vector<engine::Color> baseColors_;
};
