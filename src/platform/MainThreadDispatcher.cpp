/*
 * Collects callbacks in a mutex-guarded queue and runs them in posting order when BeginFrame is
 * called. Post finds the current engine's dispatcher, and Enqueue goes through a Poster, which
 * holds the queue weakly and so notices when the dispatcher is gone.
 */
#include "platform/MainThreadDispatcher.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

MainThreadDispatcher::MainThreadDispatcher() = default;

MainThreadDispatcher::~MainThreadDispatcher() {
    // Work still queued may hold the last reference to things that expect the main thread when they go;
    // they go here, on it, rather than on a poster's thread.
    std::vector<std::function<void()>> dropped;
    // Locked after dropped is declared, so the mutex is released before the closures are
    // destroyed; one whose destructor posts again does not deadlock.
    std::lock_guard lock(queue_->mutex);
    dropped.swap(queue_->work);
}

bool MainThreadDispatcher::Poster::operator()(std::function<void()> fn) const {
    std::shared_ptr<Queue> queue = queue_.lock();
    if (!queue || !fn) return false;
    std::lock_guard lock(queue->mutex);
    queue->work.push_back(std::move(fn));
    return true;
}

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

void MainThreadDispatcher::Enqueue(std::function<void()> fn) { poster()(std::move(fn)); }

std::size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->work.size();
}

void MainThreadDispatcher::BeginFrame() {
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->work.empty()) return;
        // running_ is empty here, so the swap leaves an empty queue, and the callbacks run without
        // the mutex, free to post.
        running_.swap(queue_->work);
    }
    for (auto& fn : running_) fn();
    running_.clear();
}

} // namespace platform
