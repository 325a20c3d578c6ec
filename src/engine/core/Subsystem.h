#pragma once

namespace engine {

// A part of the engine that takes a turn at fixed points of every frame (physics, rendering, audio,
// input, web requests). Hooks run in the order the subsystems were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // After the clocks advanced, before any fixed step or update (input edges, web completions).
    virtual void BeginFrame() {}
    // After every FixedUpdate pass, with the fixed step length (physics steps and contacts).
    virtual void FixedStep(float dt) {}
    // After LateUpdate: draw, mix.
    virtual void Render() {}
    // After destroyed objects are gone and a pending scene load is done.
    virtual void EndFrame() {}
};

} // namespace engine
