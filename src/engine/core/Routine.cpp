/*
 * Turns each co_await into a wait recorded in the promise, and resumes the coroutine once that
 * wait is over. The await_transform overloads store the kind of wait and its data, or return a
 * ready awaiter so the body runs on without suspending. Poll tests the stored wait against the
 * current pass and clock, and returns true when the caller may destroy the frame.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>
#include <string>

namespace engine {

using P = Routine::promise_type;

// Swallows the exception after logging it, so it does not reach whoever resumed the routine, which
// then counts as done.
void P::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

P::~promise_type() {
    // Destroying a routine in mid-wait also destroys the child it waits for, and so on down the
    // chain.
    if (child) child.destroy();
}

P::Awaiter P::await_transform(WaitForSeconds w) {
    kind = WaitKind::Scaled;
    until = Time::time() + w.seconds;
    return {};
}
P::Awaiter P::await_transform(WaitForSecondsRealtime w) {
    kind = WaitKind::Real;
    until = Time::unscaledTime() + w.seconds;
    return {};
}
P::Awaiter P::await_transform(NextFrame) {
    kind = WaitKind::NextFrame;
    // Poll needs a strictly greater frame count, so further polls in this frame do not resume it.
    frame = Time::frameCount();
    return {};
}
P::Awaiter P::await_transform(WaitForEndOfFrame) {
    kind = WaitKind::EndOfFrame;
    return {};
}
P::Awaiter P::await_transform(WaitForFixedUpdate) {
    kind = WaitKind::FixedUpdate;
    return {};
}
P::Awaiter P::await_transform(WaitUntil w) {
    if (w.predicate && w.predicate()) return {true};
    kind = WaitKind::Until;
    predicate = std::move(w.predicate);
    return {};
}
P::Awaiter P::await_transform(WaitWhile w) {
    if (!w.predicate || !w.predicate()) return {true};
    kind = WaitKind::While;
    predicate = std::move(w.predicate);
    return {};
}
P::Awaiter P::await_transform(Routine c) {
    // Takes the frame away from c, whose destructor would otherwise destroy the child while it is
    // still waiting.
    Handle h = c.Release();
    if (!h) return {true};
    h.resume();
    if (h.done()) {
        h.destroy();
        return {true};
    }
    kind = WaitKind::Child;
    child = h;
    return {};
}

bool Routine::Poll(Handle h, Pass pass) {
    if (!h || h.done()) return true;
    P& p = h.promise();
    bool ready = false;
    switch (p.kind) {
    // A routine that has not started has no wait recorded, so an Update pass starts it.
    case WaitKind::None: ready = pass == Pass::Update; break;
    case WaitKind::Scaled: ready = pass == Pass::Update && Time::time() >= p.until; break;
    case WaitKind::Real: ready = pass == Pass::Update && Time::unscaledTime() >= p.until; break;
    case WaitKind::NextFrame: ready = pass == Pass::Update && Time::frameCount() > p.frame; break;
    case WaitKind::EndOfFrame: ready = pass == Pass::EndOfFrame; break;
    case WaitKind::FixedUpdate: ready = pass == Pass::FixedStep; break;
    case WaitKind::Until: ready = pass == Pass::Update && (!p.predicate || p.predicate()); break;
    case WaitKind::While: ready = pass == Pass::Update && !(p.predicate && p.predicate()); break;
    case WaitKind::Child:
        // The pass goes down to the innermost child; when that finishes, its parent resumes within
        // the same call.
        if (Poll(p.child, pass)) {
            p.child.destroy();
            p.child = {};
            ready = true;
        }
        break;
    }
    if (!ready) return false;
    // Cleared before resuming, because the body's next co_await records a new wait that clearing
    // afterwards would erase.
    p.kind = WaitKind::None;
    p.predicate = nullptr;
    h.resume();
    return h.done();
}

} // namespace engine
