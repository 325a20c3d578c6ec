#pragma once
#include "engine/core/Component.h"

namespace KeloLib::KeloAds::CrossPromotion {

// A decoration of a bubble that circles its parent at _rotationSpeed degrees per real second.
class BubbleChildController : public engine::Component {
public:
    void Rotate(bool value) { _rotate = value; }
    void Update() override;

    float _rotationSpeed = 30;
    bool _rotate = false;
};

} // namespace KeloLib::KeloAds::CrossPromotion
