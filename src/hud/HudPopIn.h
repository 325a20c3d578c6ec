#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Makes an object pop in each time it is shown: it starts larger and settles to its own scale.
// Real time, since the countdown it serves runs while the race is frozen.
class HudPopIn : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    float startScale = 1.6f;
    float seconds = 0.28f;

private:
    engine::Vector3 baseScale_{1};
    float t_ = 1;
};
