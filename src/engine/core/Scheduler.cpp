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
    invokes_.push_back({Ref<Component>(&owner), &owner, std::string(name), due, repeat,
                        std::make_shared<std::function<void()>>(std::move(fn)), nextInvokeId_++});
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
    for (auto& i : invokes_)
        if (i.ownerKey == &owner && (name.empty() || i.name == name)) i.state = InvokeState::Cancelled;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view name) const {
    for (auto& i : invokes_)
        if (i.state == InvokeState::Pending && i.ownerKey == &owner && i.owner && (name.empty() || i.name == name))
            return true;
    return false;
}

size_t Scheduler::PendingInvokes() const {
    return static_cast<size_t>(std::count_if(invokes_.begin(), invokes_.end(), [](const Invocation& i) {
        return i.state == InvokeState::Pending && i.owner;
    }));
}

Scheduler::Invocation* Scheduler::FindInvocation(std::uint64_t id) {
    // Ids grow with every call and removal keeps the order, so the list is sorted by id.
    auto it = std::lower_bound(invokes_.begin(), invokes_.end(), id,
                               [](const Invocation& i, std::uint64_t v) { return i.id < v; });
    return it != invokes_.end() && it->id == id ? &*it : nullptr;
}

void Scheduler::RunInvokes(double now) {
    dueBuffer_.clear();
    for (auto& i : invokes_)
        if (i.state == InvokeState::Pending && i.owner && i.due <= now) dueBuffer_.push_back({i.due, i.id});
    if (dueBuffer_.empty()) return;
    // Same due time: in the order they were asked for (ids grow). A full order needs no scratch buffer.
    std::sort(dueBuffer_.begin(), dueBuffer_.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
    for (const Due& d : dueBuffer_) {
        Invocation* call = FindInvocation(d.id);
        if (!call || call->state != InvokeState::Pending || !call->owner) continue; // cancelled by an earlier call
        if (call->repeat > 0) {
            double step = std::max(call->repeat, 1e-4f);
            call->due += step * std::max(1.0, std::floor((now - call->due) / step) + 1);
        } else {
            call->state = InvokeState::Firing; // IsInvoking reads false inside its own call
        }
        std::shared_ptr<std::function<void()>> fn = call->fn; // `call` may move while fn runs
        if (fn && *fn) (*fn)();
    }
    std::erase_if(invokes_, [](const Invocation& i) { return i.state != InvokeState::Pending || !i.owner; });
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
    std::erase_if(invokes_, [](const Invocation& i) { return i.state != InvokeState::Pending || !i.owner; });
    for (auto& r : routines_) {
        if (r.handle && !r.owner) {
            r.handle.destroy();
            r.handle = {};
        }
    }
    std::erase_if(routines_, [](const Running& r) { return !r.handle; });
}

} // namespace engine
