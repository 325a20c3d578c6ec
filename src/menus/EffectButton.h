#pragma once
#include "engine/core/Component.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

// A three-look button (normal, pressed, disabled) that follows the finger. Its actions belong to the
// screen that owns it; screens ask getBtnEnable() before acting.
class EffectButton : public engine::Component {
public:
    void Start() override;
    void OnEnable() override;
    void Update() override;

    void setBtnEnable(bool value);
    bool getBtnEnable() const { return enable; }
    bool isActiveThis() const { return isActive; }

    // 0 normal, 1 pressed, 2 disabled.
    std::array<std::shared_ptr<engine::Sprite>, 3> _Img;
    std::string _Name_Obj_Sprite;
    bool enable = true;
    bool isActive = false;

private:
    void ShowSprite(int index);
};
