/*
 * Compares the steady clock with the previous frame's start and sleeps off the difference.
 */
#include "app/RealTimePacer.h"

#include <thread>

double RealTimePacer::BeforeFrame(float dt) {
    Clock::time_point now = Clock::now();
    double slept = 0;
    if (started_ && inFlight_ && inFlight_()) {
        const auto due = lastStart_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
        if (due > now) {
            if (sleepUntil)
                sleepUntil(due);
            else
                std::this_thread::sleep_until(due);
            slept = std::chrono::duration<double>(due - now).count();
            // Taking the due time drops any oversleep: at dt 0.02 and 5 ms in, it sleeps and
            // reports 15 ms.
            now = due;
        }
    }
    lastStart_ = now;
    started_ = true;
    return slept;
}
