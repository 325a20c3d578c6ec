#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Camera;
class SpriteRenderer;
} // namespace engine

// Press feedback of a menu button: while a finger is on it the button grows a little and takes the
// pressed tint; released, it eases back. Any touch phase counts; the last touch of the frame decides.
class ButtonEffect : public engine::Component {
public:
    void Start() override;
    void Update() override;

    engine::Color _ColorPressed = engine::Color(0, 1, 0, 1);
    engine::Color _ColorReleased = engine::Color(1, 1, 1, 1);
    std::vector<engine::SpriteRenderer*> _ButtonRenders;
    float _scaleFactor = 0.02f;
    engine::Color _colorTo = engine::Color(1, 1, 1, 1);
    engine::Vector3 _scaleTo{1};
    engine::Vector3 _originalScale{1};
    bool pressed = false;
    engine::Ref<engine::Camera> _camera;
    bool _changeColor = true;
};
