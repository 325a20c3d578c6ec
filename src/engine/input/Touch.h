#pragma once
#include "engine/core/Math.h"

namespace engine {

// Where a finger is in its life. Began and Ended/Canceled each last exactly one frame; in between a
// touch is Moved on frames it moved and Stationary otherwise. Ended/Canceled touches are gone the frame after.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;        // 0 is the mouse on desktop; real fingers get 1, 2, ... (reused once lifted)
    Vector2 position{0};      // pixels, origin bottom-left, y up
    Vector2 deltaPosition{0}; // movement since the previous frame
    TouchPhase phase = TouchPhase::Ended;
    float deltaTime = 0; // seconds since the touch last changed; 0 on Began
    int tapCount = 0;    // 1 for a single tap, 2 for a quick second tap at the same place, ...
};

const char* TouchPhaseName(TouchPhase phase);

} // namespace engine
