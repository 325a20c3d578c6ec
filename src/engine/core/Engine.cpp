/*
 * Sets up the clocks, random source and world, then drives them one frame at a time. Frame derives
 * the clocks from real time, lets FixedSteps consume the scaled part in equal steps, and runs the
 * remaining passes in a fixed order that components and subsystems rely on. Destruction and scene
 * changes wait until the passes are over.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

Engine::Engine(EngineOptions options) : options_(options), random_(options.seed) {
    if (current_) Log::Error("a second engine was created while one is running; the new one takes over");
    current_ = this;
    // FixedSteps divides by this value, so zero or negative options fall back to 0.02.
    time_.fixedDeltaTime = options_.fixedDeltaTime > 0 ? options_.fixedDeltaTime : 0.02f;
    Time::Bind(&time_);
    Random::Bind(&random_);
    world_ = std::make_unique<World>();
}

Engine::~Engine() {
    // The world goes while current_ and the clocks are still bound, so component destructors can
    // reach them. Subsystems then go in reverse order of adding.
    world_.reset();
    while (!subsystems_.empty()) subsystems_.pop_back();
    // If a newer engine has taken over, its bindings are left alone.
    if (current_ == this) {
        current_ = nullptr;
        Time::Bind(nullptr);
        Random::Bind(nullptr);
    }
}

Engine& Engine::Current() {
    if (!current_) {
        std::fprintf(stderr, "engine used before it was created\n");
        std::abort();
    }
    return *current_;
}

void Engine::FixedSteps() {
    const float step = time_.fixedDeltaTime;
    fixedAccumulator_ += time_.deltaTime;
    // No more steps than the capped frame time needs, so a slow frame cannot spiral.
    const int maxSteps = static_cast<int>(std::ceil(time_.maximumDeltaTime / step)) + 1;
    // With a maximum delta of 0.25 and a step of 0.1, the limit is 3 + 1 = 4 steps.
    int steps = 0;
    // The small tolerance keeps rounding from pushing a due step into the next frame. Time short
    // of a step carries over: 0.05 at a step of 0.02 gives two steps and leaves 0.01.
    while (fixedAccumulator_ >= step - 1e-9 && steps < maxSteps) {
        fixedAccumulator_ -= step;
        ++steps;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        world_->RunStarts();
        world_->RunFixedUpdate();
        for (auto& s : subsystems_) s->FixedStep(step);
        world_->scheduler().RunRoutines(Routine::Pass::FixedStep);
        time_.inFixedStep = false;
    }
    // At the limit, a backlog beyond one step is dropped.
    if (steps == maxSteps) fixedAccumulator_ = std::min(fixedAccumulator_, static_cast<double>(step));
}

void Engine::Frame(float realDeltaSeconds) {
    float real = std::max(0.f, realDeltaSeconds);
    time_.realtimeSinceStartup += real;
    // For 0.5 real seconds, a maximum of 0.1 and a time scale of 0.5, realtime gains 0.5, unscaled
    // time 0.1 and scaled time 0.05.
    time_.unscaledDeltaTime = std::min(real, time_.maximumDeltaTime);
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (auto& s : subsystems_) s->BeginFrame();
    FixedSteps();
    // Needed again because a frame may run no fixed step, and the steps may have created
    // components.
    world_->RunStarts();
    world_->RunUpdate();
    world_->scheduler().RunInvokes(time_.time);
    world_->scheduler().RunRoutines(Routine::Pass::Update);
    world_->RunLateUpdate();
    for (auto& s : subsystems_) s->Render();
    world_->scheduler().RunRoutines(Routine::Pass::EndOfFrame);
    world_->FlushDestroyed();
    scenes_.ApplyPending(*world_);
    for (auto& s : subsystems_) s->EndFrame();
}

void Engine::LoadSceneNow(std::string_view name) {
    if (scenes_.LoadScene(name)) scenes_.ApplyPending(*world_);
}

void Engine::SetApplicationPaused(bool paused) {
    world_->Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SetApplicationFocused(bool focused) {
    world_->Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
}

} // namespace engine
