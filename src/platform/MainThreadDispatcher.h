#pragma once
#include "engine/core/Subsystem.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {
class Engine;
}

namespace platform {

// Hands the stand-in services' continuations back to the game the way the real SDKs' main-thread
// dispatch does: work posted now runs at the start of a later frame, before any update, and never
// inside the call that posted it. Posting is safe from any thread.
class MainThreadDispatcher : public engine::Subsystem {
public:
    // The running engine's dispatcher; null when there is no engine or it has none.
    static MainThreadDispatcher* Current();
    // Adds a dispatcher to `engine` unless it has one. Call outside the frame's hooks (start-up, tests).
    static MainThreadDispatcher& Ensure(engine::Engine& engine);
    // Queues `fn` on the current dispatcher. Without one it runs at once, with an error line: a lost
    // continuation would leave its caller waiting for ever.
    static void Post(std::function<void()> fn);

    void Enqueue(std::function<void()> fn);
    // Work queued and not yet run.
    std::size_t Pending() const;
    // Runs what was queued before this call; work queued meanwhile waits for the next frame.
    void BeginFrame() override;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
};

} // namespace platform
