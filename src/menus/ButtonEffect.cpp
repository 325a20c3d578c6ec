/*
 * Makes a button grow and change colour while touched. Start records the resting scale and finds
 * the sprites; Update then picks a target scale and colour each frame and moves the current values
 * towards them.
 */
#include "menus/ButtonEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "menus/GuiRay.h"

#include <algorithm>

namespace {
// Compared with squared distances, so it stands for a difference of about 0.00001.
constexpr float kEpsilon = 9.9999994e-11f;

float SqrDistance(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}
} // namespace

void ButtonEffect::Start() {
    _camera = GuiRay::FindGuiCamera();
    _originalScale = transform().localScale();
    _scaleTo = _originalScale;
    // Renderers already in the list are kept; otherwise only the first child with the tag is
    // tried, even if it has no sprite renderer.
    if (_ButtonRenders.empty()) {
        for (engine::Transform* child : transform().children()) {
            if (child->gameObject().tag() != "ButtonEffect") continue;
            if (auto* r = child->gameObject().GetComponent<engine::SpriteRenderer>()) _ButtonRenders.push_back(r);
            break;
        }
    }
    if (!_ButtonRenders.empty() && _ButtonRenders.front()) {
        _colorTo = _ColorReleased;
        _ButtonRenders.front()->color = _colorTo;
    } else {
        // Without a first renderer only the scale effect runs.
        _changeColor = false;
    }
}

void ButtonEffect::Update() {
    pressed = false;
    for (const engine::Touch& touch : engine::Input::touches())
        pressed = GuiRay::Hit(_camera.get(), touch.position, 20.f) == &gameObject();

    _colorTo = pressed ? _ColorPressed : _ColorReleased;
    _scaleTo = pressed ? _originalScale * (1.f + _scaleFactor) : _originalScale;

    float t = 1.f;
    // At time scale 0, t stays 1 and the button jumps to its target. At 60 frames per second a
    // press gives 1.67, clamped to 1, so it is immediate, while a release covers about 8% of the
    // remaining way per frame.
    if (engine::Time::timeScale() != 0.f) t = engine::Time::deltaTime() * 100.f * (pressed ? 1.f : 0.05f);
    t = std::clamp(t, 0.f, 1.f);

    const engine::Vector3 scale = transform().localScale();
    const engine::Vector3 d = scale - _scaleTo;
    if (glm::dot(d, d) >= kEpsilon) transform().setLocalScale(scale + (_scaleTo - scale) * t);

    // The first renderer decides for the whole list: once its colour arrives, none is updated.
    if (_changeColor && !_ButtonRenders.empty() && _ButtonRenders.front() &&
        SqrDistance(_ButtonRenders.front()->color, _colorTo) >= kEpsilon) {
        for (engine::SpriteRenderer* r : _ButtonRenders)
            if (r) r->color = engine::Color::Lerp(r->color, _colorTo, t);
    }
}
