#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
}

void Scheduler::Invoke(Component& owner, std::string_view name, double due, float repeat, std::function<void()> fn) {
    invokes_.push_back({Ref<Component>(&owner), &owner, std::string(name), due, repeat, std::move(fn)});
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
    for (auto& i : invokes_)
        if (i.ownerKey == &owner && (name.empty() || i.name == name)) i.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    for (auto& i : invokes_)
        if (!i.cancelled && i.ownerKey == &owner && i.owner && (name.empty() || i.name == name)) return true;
    return false;
}

size_t Scheduler::PendingInvokes() const {
    return static_cast<size_t>(std::count_if(invokes_.begin(), invokes_.end(),
                                             [](const Invocation& i) { return !i.cancelled && i.owner; }));
}

void Scheduler::RunInvokes(double now) {
    // Take the due calls out first: a call may schedule or cancel others.
    dueBuffer_.clear();
    for (auto& i : invokes_) {
        if (!i.cancelled && i.owner && i.due <= now) {
            dueBuffer_.push_back(i);
            if (i.repeat > 0)
                i.due += std::max(i.repeat, 1e-4f) * std::max(1.0, std::floor((now - i.due) / i.repeat) + 1);
            else
                i.cancelled = true;
        }
    }
    std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled || !i.owner; });
    std::stable_sort(dueBuffer_.begin(), dueBuffer_.end(),
                     [](const Invocation& a, const Invocation& b) { return a.due < b.due; });
    for (auto& call : dueBuffer_) {
        if (!call.owner) continue;
        // A repeating call cancelled by an earlier call of this pass must not run.
        if (call.repeat > 0 && !IsInvoking(*call.ownerKey, call.name)) continue;
        if (call.fn) call.fn();
    }
    dueBuffer_.clear();
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    h.resume();
    if (h.done()) {
        h.destroy();
        return 0;
    }
    RoutineId id = nextId_++;
    routines_.push_back({Ref<Component>(&owner), &owner, id, h});
    return id;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& r : routines_) {
        if (r.id == id && r.handle) Drop(r);
    }
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& r : routines_) {
        if (r.ownerKey == &owner && r.handle) Drop(r);
    }
}

size_t Scheduler::RunningRoutines() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return r.handle && r.owner; }));
}

void Scheduler::Drop(Running& r) {
    // The routine being resumed cannot be destroyed under its own feet; RunRoutines does it after.
    if (r.handle != executing_) r.handle.destroy();
    r.handle = {};
}

bool Scheduler::OwnerRuns(const Running& r) {
    Component* c = r.owner.get();
    return c && c->gameObject().activeInHierarchy();
}

void Scheduler::RunRoutines(Routine::Pass pass) {
    // Index loop: routines started by a resumed routine are appended and wait for the next pass.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!routines_[i].handle) continue;
        if (!OwnerRuns(routines_[i])) {
            routines_[i].handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        executing_ = h;
        bool finished = Routine::Poll(h, pass);
        executing_ = {};
        if (routines_[i].handle != h) {
            h.destroy(); // stopped from inside itself: destroyed now that it is suspended
        } else if (finished) {
            h.destroy();
            routines_[i].handle = {};
        }
    }
    if (pass != Routine::Pass::FixedStep) std::erase_if(routines_, [](const Running& r) { return !r.handle; });
}

void Scheduler::Purge() {
    std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled || !i.owner; });
    for (auto& r : routines_) {
        if (r.handle && !r.owner) {
            r.handle.destroy();
            r.handle = {};
        }
    }
    std::erase_if(routines_, [](const Running& r) { return !r.handle; });
}

} // namespace engine
