/*
 * Blocks the caller, running frames until one returns false, then finishes.
 */
#include "engine/app/MainLoop.h"

namespace engine {

void RunMainLoop(const std::function<bool()>& frame, const std::function<void()>& done) {
    while (frame()) {
    }
    done();
}

} // namespace engine
