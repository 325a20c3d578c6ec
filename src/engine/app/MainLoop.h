#pragma once
#include <functional>

namespace engine {

// Who drives the frames. `frame` runs one frame and returns false once the run is over; `done` then
// runs once. On the desktop this loops and returns after `done`. In a browser the page drives the
// frames, one per display refresh, and the call never returns: it unwinds to the page, and what the
// caller (and its callers) had on the stack is gone, so `frame` and `done` may refer only to what
// lives on the heap.
void RunMainLoop(const std::function<bool()>& frame, const std::function<void()>& done);

} // namespace engine
