/*
 * Collects functions from any thread under a mutex and runs them in the order queued when
 * BeginFrame is called, with the static Post routing to the running engine's dispatcher.
 */
#include "platform/MainThreadDispatcher.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <memory>

namespace platform {

MainThreadDispatcher* MainThreadDispatcher::Current() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->Get<MainThreadDispatcher>() : nullptr;
}

MainThreadDispatcher& MainThreadDispatcher::Ensure(engine::Engine& engine) {
    if (auto* d = engine.Get<MainThreadDispatcher>()) return *d;
    return engine.Add(std::make_unique<MainThreadDispatcher>());
}

void MainThreadDispatcher::Post(std::function<void()> fn) {
    if (!fn) return;
    if (MainThreadDispatcher* d = Current()) {
        d->Enqueue(std::move(fn));
        return;
    }
    engine::Log::Error("MainThreadDispatcher: none in the engine; running a continuation at once");
    fn();
}

void MainThreadDispatcher::Enqueue(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
}

std::size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadDispatcher::BeginFrame() {
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        // Swapping under the lock and running after it lets a function post again without locking
        // the mutex twice; its new work lands in queue_, not in the list being walked.
        running_.swap(queue_);
    }
    for (auto& fn : running_) fn();
    running_.clear();
}

} // namespace platform
