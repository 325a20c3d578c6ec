#pragma once
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// The engine's clocks. The scaled clock (time, deltaTime) follows the time scale; the unscaled clock
// (unscaledTime) follows real frame time, both capped per frame at maximumDeltaTime. In a fixed step,
// deltaTime reads fixedDeltaTime. With a fixed --dt (headless) the "real" frame time is that dt too,
// so runs are reproducible.
class Time {
public:
    using State = TimeState;

    static double time() { return S().inFixedStep ? S().fixedTime : S().time; }
    static float deltaTime() { return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime; }
    static double unscaledTime() { return S().unscaledTime; }
    static float unscaledDeltaTime() { return S().unscaledDeltaTime; }
    static double realtimeSinceStartup() { return S().realtimeSinceStartup; }
    static double fixedTime() { return S().fixedTime; }
    static float fixedDeltaTime() { return S().fixedDeltaTime; }
    static float maximumDeltaTime() { return S().maximumDeltaTime; }
    static float timeScale() { return S().timeScale; }
    // Any value >= 0; negative values are clamped to 0 with a log line.
    static void setTimeScale(float scale);
    static std::uint64_t frameCount() { return S().frameCount; }

    // The engine's state (one engine at a time).
    static State& S() { return *state_; }
    static void Bind(State* state) { state_ = state ? state : &fallback_; }

private:
    static inline TimeState fallback_{};
    static inline TimeState* state_ = &fallback_;
};

} // namespace engine
