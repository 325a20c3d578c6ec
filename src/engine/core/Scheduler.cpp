#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace engine {

Scheduler::Scheduler() {
    // Room for a race's worth of pending calls, so scheduling one never grows the lists mid-race.
    invokes_.reserve(256);
    freeSlots_.reserve(256);
    dueBuffer_.reserve(64);
}

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
}

std::string_view Scheduler::Intern(std::string_view name) {
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // Node-based: the views handed out stay valid as the set grows.
    static std::unordered_set<std::string, NameHash, std::equal_to<>> names;
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    return *it;
}

void Scheduler::Invoke(Component& owner, std::string_view name, double due, float repeat, std::function<void()> fn) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(invokes_.size());
        invokes_.emplace_back();
    }
    Invocation& i = invokes_[slot];
    i.owner = Ref<Component>(&owner);
    i.ownerKey = &owner;
    i.name = Intern(name);
    i.due = due;
    i.repeat = repeat;
    i.fn = std::move(fn);
    i.id = nextInvokeId_++;
    i.state = InvokeState::Pending;
}

void Scheduler::CancelInvoke(const Component& owner, std::string_view name) {
    for (auto& i : invokes_)
        if (i.state != InvokeState::Free && i.ownerKey == &owner && (name.empty() || i.name == name))
            i.state = InvokeState::Cancelled;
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

void Scheduler::ReleaseFinished() {
    for (size_t s = 0; s < invokes_.size(); ++s) {
        Invocation& i = invokes_[s];
        if (i.state == InvokeState::Free || (i.state == InvokeState::Pending && i.owner)) continue;
        i.state = InvokeState::Free;
        i.owner.reset();
        i.ownerKey = nullptr;
        i.fn = nullptr;
        freeSlots_.push_back(static_cast<std::uint32_t>(s));
    }
}

void Scheduler::RunInvokes(double now) {
    dueBuffer_.clear();
    for (size_t s = 0; s < invokes_.size(); ++s) {
        const Invocation& i = invokes_[s];
        if (i.state == InvokeState::Pending && i.owner && i.due <= now)
            dueBuffer_.push_back({i.due, i.id, static_cast<std::uint32_t>(s)});
    }
    if (dueBuffer_.empty()) return;
    // Same due time: in the order they were asked for (ids grow). A full order needs no scratch buffer.
    std::sort(dueBuffer_.begin(), dueBuffer_.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
    for (const Due& d : dueBuffer_) {
        {
            // Slots are only freed after the pass, so a matching id is still this call.
            Invocation& call = invokes_[d.slot];
            if (call.id != d.id || call.state != InvokeState::Pending || !call.owner) continue; // cancelled meanwhile
            if (call.repeat > 0) {
                double step = std::max(call.repeat, 1e-4f);
                call.due += step * std::max(1.0, std::floor((now - call.due) / step) + 1);
            } else {
                call.state = InvokeState::Firing; // IsInvoking reads false inside its own call
            }
        }
        // Held outside the slot while it runs: the call may schedule others and move the slots.
        std::function<void()> fn = std::move(invokes_[d.slot].fn);
        if (fn) fn();
        Invocation& after = invokes_[d.slot];
        if (after.id == d.id && after.state == InvokeState::Pending) after.fn = std::move(fn); // repeats
    }
    ReleaseFinished();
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
    ReleaseFinished();
    for (auto& r : routines_) {
        if (r.handle && !r.owner) {
            r.handle.destroy();
            r.handle = {};
        }
    }
    std::erase_if(routines_, [](const Running& r) { return !r.handle; });
}

} // namespace engine
