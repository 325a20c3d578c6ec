#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// The on-marker of a toggle or choice button.
class BtnController : public engine::Component {
public:
    // Shows the marker when `enabled`, hides it otherwise.
    void changeSprite(bool enabled);

    engine::Ref<engine::GameObject> _btnOn;
};
