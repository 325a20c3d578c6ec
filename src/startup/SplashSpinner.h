#pragma once
#include "engine/core/Component.h"

// The launch screens' sign of progress: turns its object on the real clock, so it keeps moving
// whatever the launch waits for and whatever the time scale.
class SplashSpinner : public engine::Component {
public:
    float degreesPerSecond = -240;
    void Update() override;
};
