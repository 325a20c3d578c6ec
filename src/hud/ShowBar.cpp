/*
 * Slides a banner between two points that init fixes and must therefore set first. Update moves it
 * towards the one _show picks and clears _show once the wait at the shown point is over.
 */
#include "hud/ShowBar.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/Configuration.h"

void ShowBar::init(bool left) {
    _show = false;
    _showPos = transform().position();
    const float shift = Configuration::Instance()->getScaleXFactor() * 3.f;
    _hidePos = _showPos + engine::Vector3(left ? -shift : shift, 0, 0);
    transform().setPosition(_hidePos);
}

void ShowBar::hold(bool held) {
    // Callers may repeat the same value every frame; without this test a repeated false would
    // cancel each show().
    if (held == held_) return;
    held_ = held;
    _time = 0;
    _show = held;
}

void ShowBar::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Vector3 pos = transform().position();
    if (pos.x == _showPos.x && !held_) _time += dt;
    engine::Vector3 target;
    if (_time > cMaxShowTime) {
        _time = 0;
        _show = false;
        target = _hidePos;
    } else {
        target = _show ? _showPos : _hidePos;
    }
    if (pos != target) transform().setPosition(engine::math::MoveTowards(pos, target, cSlideSpeed * dt));
}
