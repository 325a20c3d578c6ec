#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine's scheduler.
//
//   Routine Blink() {
//       co_await WaitForSeconds(0.5f);       // scaled clock
//       co_await WaitForSecondsRealtime(1);  // real clock, runs at time scale 0
//       co_await NextFrame();
//       co_await WaitForEndOfFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await OtherRoutine();             // runs the child to its end first
//   }
//
// A routine captures `this` of its component; the scheduler destroys it before the component goes.
#include "engine/core/Coroutine.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

class Routine {
public:
    enum class WaitKind { None, Scaled, Real, NextFrame, EndOfFrame, FixedUpdate, Until, While, Child };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0;
        std::uint64_t frame = 0;
        std::function<bool()> predicate;
        co::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(co::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(NextFrame);
        Awaiter await_transform(WaitForEndOfFrame);
        Awaiter await_transform(WaitForFixedUpdate);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        // Starts the child at once; waits for it only when it did not finish straight away.
        Awaiter await_transform(Routine child);
        ~promise_type();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Resumes the routine (or its innermost child) when its wait is over. `endOfFrame` selects the
    // end-of-frame pass, `fixedStep` the after-fixed-step pass. Returns true when the whole routine has finished.
    enum class Pass { Update, EndOfFrame, FixedStep };
    static bool Poll(Handle h, Pass pass);

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

} // namespace engine
