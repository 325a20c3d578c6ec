#pragma once
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Collider;
}

// A trigger volume on the road that names the place being driven through: entering it shows `place`
// on the place-name label (unless it already shows it), leaving it fades the label out.
class PlaceDetector : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    std::string place; // scene value
};
