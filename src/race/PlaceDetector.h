#pragma once
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Collider;
}

// A trigger volume on the road that names the place being driven through: entering it shows `place`
// on the place-name label (unless it already shows it), leaving it fades the label out. A volume that
// appears around the standing player car (the first segment of a race, laid while the countdown holds
// the physics still) shows its name at once, so the landscape is named during the countdown.
class PlaceDetector : public engine::Component {
public:
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::string place; // scene value

private:
    void Announce();
};
