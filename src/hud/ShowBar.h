#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A counter banner that slides in from the side of the screen when shown and slides out again
// 2.5 s after it has fully arrived. A request while it is in does not restart the 2.5 s; a request
// while it slides out turns it back. A banner held in (a count that is still running) stays in for as
// long as it is held and leaves as soon as it is let go.
class ShowBar : public engine::Component {
public:
    static constexpr float cMaxShowTime = 2.5f;
    static constexpr float cSlideTime = 1.0f;
    static constexpr float cSlideSpeed = 3.f; // world units per second

    // Takes the current position as the shown one and hides the banner getScaleXFactor x 3 units
    // to the left (left = true) or to the right.
    void init(bool left);
    void show() { _show = true; }
    // While held the banner comes in and stays; letting go sends it out at once.
    void hold(bool held);
    bool held() const { return held_; }

    void Update() override;

    bool _show = false;
    engine::Vector3 _showPos{0};
    engine::Vector3 _hidePos{0};
    float _time = 0;

private:
    bool held_ = false;
};
