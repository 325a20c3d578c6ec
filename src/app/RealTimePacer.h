#pragma once
#include <chrono>
#include <functional>

// Keeps a run with a fixed frame time (headless, or --dt in a window) from running ahead of real time
// while a web request is on its way (or other outside work that answers in real time). Such a run's clock otherwise races: a timed wait of the game
// ("give up on the server after 4 s") would end after a few milliseconds of real time, long before
// the answer can come, and the run would decide differently at a coarse --dt than at a fine one or in
// a window. So a frame that begins with a request in flight first waits until the real time since the
// previous frame began has caught up with the frame time. Frames without a request run at full speed.
class RealTimePacer {
public:
    using Clock = std::chrono::steady_clock;

    // `inFlight`: whether a request has been sent (or outside work begun) and not yet answered.
    explicit RealTimePacer(std::function<bool()> inFlight) : inFlight_(std::move(inFlight)) {}

    // Call at the start of each frame of `dt` seconds; returns the seconds it slept.
    double BeforeFrame(float dt);
    // Test hook: how the pacer sleeps (std::this_thread::sleep_until when unset).
    std::function<void(Clock::time_point)> sleepUntil;

private:
    std::function<bool()> inFlight_;
    Clock::time_point lastStart_{};
    bool started_ = false;
};
