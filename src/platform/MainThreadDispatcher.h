#pragma once
#include "engine/core/Subsystem.h"

#include <cstddef>
#include <functional>
#include <memory>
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
    struct Queue {
        std::mutex mutex;
        std::vector<std::function<void()>> work;
    };

public:
    // A way to post that may be copied to and kept by another thread: once the dispatcher is gone,
    // posts are dropped (there is no main thread left to run them), never run on the caller's thread.
    class Poster {
    public:
        Poster() = default;
        // False when the work was dropped: no dispatcher was given, or it is gone.
        bool operator()(std::function<void()> fn) const;

    private:
        friend class MainThreadDispatcher;
        explicit Poster(std::weak_ptr<Queue> queue) : queue_(std::move(queue)) {}
        std::weak_ptr<Queue> queue_;
    };

    MainThreadDispatcher();
    ~MainThreadDispatcher() override;

    // The running engine's dispatcher; null when there is no engine or it has none.
    static MainThreadDispatcher* Current();
    // Adds a dispatcher to `engine` unless it has one. Call outside the frame's hooks (start-up, tests).
    static MainThreadDispatcher& Ensure(engine::Engine& engine);
    // Queues `fn` on the current dispatcher. Without one it runs at once, with an error line: a lost
    // continuation would leave its caller waiting for ever.
    static void Post(std::function<void()> fn);

    void Enqueue(std::function<void()> fn);
    Poster poster() const { return Poster(queue_); }
    // Work queued and not yet run.
    std::size_t Pending() const;
    // Runs what was queued before this call; work queued meanwhile waits for the next frame.
    void BeginFrame() override;

private:
    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    std::vector<std::function<void()>> running_;
};

} // namespace platform
