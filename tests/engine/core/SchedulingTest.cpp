/*
 * Checks delayed calls, coroutines and the clocks they run on. Host registers a method by name and
 * notes the frame of each call; tests schedule work on it and then step the engine by hand, mostly
 * 0.02 s a frame, so a delay turns into a number of frames. Invoke and WaitForSeconds follow the
 * scaled clock, and WaitForSecondsRealtime does not. Both kinds of work belong to their component
 * and end when its object is destroyed.
 */
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {
    std::vector<std::string> calls;
    void Awake() override {
        // Makes "Ping" known by name, so a later Invoke needs no function of its own.
        DefineMethod("Ping", [this] { calls.push_back("Ping@" + std::to_string(Time::frameCount())); });
    }
};

class SchedulingTest : public ::testing::Test {
protected:
    Engine engine;
    // Has to come after `engine`: members are built in order, and an object can be created only
    // once there is an engine to hold it.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(SchedulingTest, InvokeRunsOnceAfterScaledDelay) {
    host->Invoke("Ping", 0.1f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    // Four frames make 0.08 s, short of the delay; two more make 0.12 s, past it. The 20 frames at
    // the end show that the call does not repeat.
    engine.RunFrames(4, 0.02f);
    EXPECT_TRUE(host->calls.empty());
    engine.RunFrames(2, 0.02f);
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_FALSE(host->IsInvoking("Ping"));
    engine.RunFrames(20, 0.02f);
    EXPECT_EQ(host->calls.size(), 1u);
}

TEST_F(SchedulingTest, CancelInvokeByNameLeavesOthers) {
    int other = 0;
    host->Invoke("Ping", 0.1f);
    // Brings its own function, so the name needs no DefineMethod and serves for queries and
    // cancelling.
    host->Invoke("Other", 0.1f, [&] { ++other; });
    host->CancelInvoke("Ping");
    EXPECT_FALSE(host->IsInvoking("Ping"));
    EXPECT_TRUE(host->IsInvoking("Other"));
    engine.RunFrames(10, 0.02f);
    EXPECT_TRUE(host->calls.empty());
    EXPECT_EQ(other, 1);
}

TEST_F(SchedulingTest, InvokeRepeatingUntilCancelled) {
    host->InvokeRepeating("Ping", 0.0f, 0.1f);
    engine.RunFrames(25, 0.02f); // 0.5 s: calls at 0, 0.1, ... 0.5
    // The call due at 0.5 s falls right on the last frame, and rounding decides whether it still
    // runs, so both 5 and 6 are accepted.
    EXPECT_GE(host->calls.size(), 5u);
    EXPECT_LE(host->calls.size(), 6u);
    host->CancelInvoke();
    size_t n = host->calls.size();
    engine.RunFrames(25, 0.02f);
    EXPECT_EQ(host->calls.size(), n);
}

TEST_F(SchedulingTest, InvokeFollowsTheScaledClockAndStopsWithItsObject) {
    Time::setTimeScale(0);
    host->Invoke("Ping", 0.05f);
    engine.RunFrames(100, 0.02f);
    EXPECT_TRUE(host->calls.empty()) << "a frozen clock never reaches the delay";
    // The clock runs again before the object is destroyed, so the delay could now be reached and
    // only the destruction keeps the call from running. `host` must not be used after this.
    Time::setTimeScale(1);
    Destroy(&host->gameObject());
    engine.RunFrames(10, 0.02f);
    // The host is gone: nothing ran and nothing crashed.
}

// Finished calls hand their slot to the next ones. A call that re-arms itself by name (the traffic's lane
// change does) and a repeating call that schedules hundreds of others while it runs (the call list grows
// under it) must each keep their own function, name and cancellation.
TEST_F(SchedulingTest, CallsThatScheduleCallsWhileRunningKeepTheirOwnFunctionAndName) {
    int rearmed = 0, tick = 0, burst = 0;
    // Captures itself by reference, so it must stay alive while calls are pending. It stops
    // re-arming after the fifth run.
    std::function<void()> rearm = [&] {
        ++rearmed;
        if (rearmed < 5) host->Invoke("cambiarCarrilAutomatico", 0.05f, rearm);
    };
    host->Invoke("cambiarCarrilAutomatico", 0.05f, rearm);
    host->InvokeRepeating("Tick", 0.f, 0.1f, [&] {
        ++tick;
        // The 300 calls of a tick share seven names, Burst0 to Burst6, so many pending calls have
        // the same name and each must still run once.
        for (int i = 0; i < 300; ++i) host->Invoke("Burst" + std::to_string(i % 7), 0.f, [&] { ++burst; });
    });
    host->Invoke("Cancelled", 0.2f, [&] { ADD_FAILURE() << "cancelled call ran"; });
    engine.RunFrames(2, 0.02f);
    // Cancelled after 0.04 s, well before it is due at 0.2 s but after the ticking has begun, so
    // the name has to find the right call in a list that has changed since.
    host->CancelInvoke("Cancelled");
    engine.RunFrames(28, 0.02f); // 0.6 s
    EXPECT_EQ(rearmed, 5);
    EXPECT_FALSE(host->IsInvoking("cambiarCarrilAutomatico"));
    // Ticks are due at 0, 0.1 and so on up to 0.6 s; the last one sits on the edge, hence 6 or 7.
    EXPECT_GE(tick, 6);
    EXPECT_LE(tick, 7);
    EXPECT_TRUE(host->IsInvoking("Tick"));
    host->CancelInvoke("Tick");
    // Lets the calls scheduled by the last tick run before they are counted.
    engine.RunFrames(10, 0.02f);
    EXPECT_EQ(burst, 300 * tick) << "every call of every tick ran once";
    EXPECT_FALSE(host->IsInvoking());
    // The freed slots serve new calls as before.
    host->Invoke("Ping", 0.f);
    engine.RunFrames(1, 0.02f);
    EXPECT_EQ(host->calls.size(), 1u);
}

TEST_F(SchedulingTest, UnknownMethodIsLogged) {
    LogCapture log;
    host->Invoke("Nope", 0.1f);
    // The error comes from Invoke itself, not when the delay is over, and nothing stays pending.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope"));
    EXPECT_FALSE(host->IsInvoking("Nope"));
}

// Holds a reference to `done`, so the caller's flag must outlive the routine or the routine must
// be stopped first.
Routine WaitScaled(bool& done) {
    co_await WaitForSeconds(1);
    done = true;
}
Routine WaitReal(bool& done) {
    co_await WaitForSecondsRealtime(1);
    done = true;
}

TEST_F(SchedulingTest, RealTimeWaitFinishesAtTimeScaleZeroScaledDoesNot) {
    // At 0.00001, the 1.2 s of real time amount to 0.000012 s on the scaled clock, nowhere near
    // the 1 s wait.
    for (float scale : {0.f, 0.00001f}) {
        Time::setTimeScale(scale);
        bool scaledDone = false, realDone = false;
        host->StartCoroutine(WaitScaled(scaledDone));
        host->StartCoroutine(WaitReal(realDone));
        engine.RunFrames(60, 1 / 50.f); // 1.2 s of real time
        EXPECT_TRUE(realDone) << "scale " << scale;
        EXPECT_FALSE(scaledDone) << "scale " << scale;
        // The scaled routine is still waiting and refers to a flag that ends with this pass of the
        // loop, so it has to be stopped here.
        host->StopAllCoroutines();
    }
}

Routine Steps(std::vector<std::string>& log, bool& flag) {
    log.push_back("start@" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    log.push_back("next@" + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame();
    log.push_back("eof@" + std::to_string(Time::frameCount()));
    // The condition reads the caller's flag by reference, so a change made by the test between
    // frames is seen.
    co_await WaitUntil([&] { return flag; });
    log.push_back("until@" + std::to_string(Time::frameCount()));
}

TEST_F(SchedulingTest, RoutineRunsToFirstWaitAtOnceThenFollowsItsWaits) {
    std::vector<std::string> log;
    bool flag = false;
    engine.Frame(0.02f); // frame 1
    host->StartCoroutine(Steps(log, flag));
    EXPECT_EQ(log, (std::vector<std::string>{"start@1"}));
    engine.Frame(0.02f); // frame 2: next, then end of frame
    EXPECT_EQ(log, (std::vector<std::string>{"start@1", "next@2", "eof@2"}));
    // Frames 3 to 5 pass with the flag down and add nothing; it is raised before frame 6, where
    // the routine goes on.
    engine.RunFrames(3, 0.02f);
    EXPECT_EQ(log.size(), 3u);
    flag = true;
    engine.Frame(0.02f);
    EXPECT_EQ(log.back(), "until@6");
}

Routine Child(std::vector<std::string>& log) {
    co_await WaitForSeconds(0.1f);
    log.push_back("child");
}
Routine Parent(std::vector<std::string>& log) {
    // The parent goes on only after the child has finished, so "child" must come first in the log.
    co_await Child(log);
    log.push_back("parent");
}

TEST_F(SchedulingTest, RoutineAwaitsAChild) {
    std::vector<std::string> log;
    host->StartCoroutine(Parent(log));
    engine.RunFrames(10, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(SchedulingTest, RoutinesEndWhenTheObjectIsDeactivatedOrDestroyed) {
    bool done = false;
    host->StartCoroutine(WaitScaled(done));
    host->gameObject().SetActive(false);
    host->gameObject().SetActive(true);
    // 3 s go by, enough for the 1 s wait. Switching the object off and on again, even with no
    // frame between, does not bring the routine back.
    engine.RunFrames(60, 0.05f);
    EXPECT_FALSE(done) << "deactivation ends the routine for good";

    LogCapture log;
    host->gameObject().SetActive(false);
    // An inactive object cannot start a routine: the result is 0 and an error is logged.
    EXPECT_EQ(host->StartCoroutine(WaitScaled(done)), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
    host->gameObject().SetActive(true);

    host->StartCoroutine(WaitScaled(done));
    EXPECT_EQ(engine.world().scheduler().RunningRoutines(), 1u);
    Destroy(&host->gameObject());
    engine.Frame(0.02f);
    EXPECT_EQ(engine.world().scheduler().RunningRoutines(), 0u);
}

TEST_F(SchedulingTest, StopCoroutineFromInsideItself) {
    struct SelfStop : Component {
        RoutineId id = 0;
        int ticks = 0;
        Routine Loop() {
            for (;;) {
                ++ticks;
                // Stopping does not cut the body short; it runs on to the co_await below and is
                // not resumed from there, so ticks stays at 3.
                if (ticks == 3) StopCoroutine(id);
                co_await NextFrame();
            }
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<SelfStop>();
    // The first tick runs inside StartCoroutine, before `id` is assigned. The stop comes on the
    // third tick, when the id is known.
    s->id = s->StartCoroutine(s->Loop());
    engine.RunFrames(10, 0.02f);
    EXPECT_EQ(s->ticks, 3);
}

TEST(TimeTest, ClocksScaleCapAndFixedSteps) {
    Engine engine;
    struct Counter : Component {
        int fixed = 0;
        float fixedDt = 0;
        void FixedUpdate() override {
            ++fixed;
            // Inside FixedUpdate, deltaTime gives the fixed step, which is 0.02 s here, so 50
            // frames of 0.02 s make 50 steps.
            fixedDt = Time::deltaTime();
        }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    engine.RunFrames(50, 0.02f);
    EXPECT_EQ(c->fixed, 50);
    EXPECT_FLOAT_EQ(c->fixedDt, 0.02f);
    EXPECT_NEAR(Time::time(), 1.0, 1e-5);

    engine.Frame(5.0f); // a stall: capped at a third of a second
    EXPECT_NEAR(Time::deltaTime(), 1.f / 3.f, 1e-6);
    // Real time is not capped: 1 s from the frames above plus the 5 s stall.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 6.0, 1e-5);
    // A third of a second holds 16.7 steps of 0.02 s, so 18 is a safe upper bound; uncapped, the
    // stall would have meant 250.
    EXPECT_LE(c->fixed, 50 + 18);

    Time::setTimeScale(0.00001f);
    int before = c->fixed;
    // Kept as doubles because the scaled clock moves by a mere 0.00002 s below, and a float near
    // 1.3 is too coarse for the tolerance.
    double t0 = Time::time(), u0 = Time::unscaledTime();
    engine.RunFrames(100, 0.02f);
    EXPECT_EQ(c->fixed, before) << "two seconds at 0.00001 is far from one fixed step";
    EXPECT_NEAR(Time::time() - t0, 2e-5, 1e-7);
    EXPECT_NEAR(Time::unscaledTime() - u0, 2.0, 1e-5);

    // A negative scale is raised to 0, so the clock can stop but not run backwards.
    Time::setTimeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0.f);
}

} // namespace
