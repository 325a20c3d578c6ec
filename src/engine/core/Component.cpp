/*
 * Gives a behaviour its view of the object it sits on and of the world's scheduler. Nearly every
 * call goes through owner_, which GameObject::Attach fills in after construction, so a component's
 * constructor must not use them. The Invoke forms funnel into the last InvokeRepeating, which
 * turns a delay into a due time and hands the call to the scheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

// The flag changes before the world is told, so isActiveAndEnabled() already gives the new answer
// during OnEnabledChanged. Setting the same value again notifies nobody.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->world().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::DefineMethod(std::string name, std::function<void()> method) {
    // Must come before the next line, which moves the name away.
    Scheduler::Intern(name); // so the first Invoke of it allocates nothing
    methods_[std::move(name)] = std::move(method);
}

// The pointer leads into the map itself; an unordered_map keeps its entries in place when it
// rehashes, so later definitions do not disturb it.
std::function<void()>* Component::FindMethod(std::string_view name) {
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

// A repeat interval of 0 stands for a single call.
void Component::Invoke(std::string_view name, float delaySeconds) { InvokeRepeating(name, delaySeconds, 0); }

void Component::Invoke(std::string_view name, float delaySeconds, std::function<void()> fn) {
    InvokeRepeating(name, delaySeconds, 0, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
    std::function<void()>* method = FindMethod(name);
    if (!method) {
        Log::Error("Trying to Invoke method " + owner_->name() + "." + std::string(name) + " couldn't be called.");
        return;
    }
    // The map's entry, not a copy: a later DefineMethod of the name replaces what it holds (entries are
    // never removed, so the pointer stays good), and the call needs no heap.
    InvokeRepeating(name, delaySeconds, repeatSeconds, [method] {
        // Tested when the call fires, since the entry may by then hold an empty function, and
        // calling one throws.
        if (*method) (*method)();
    });
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds,
                                std::function<void()> fn) {
    // Negative delays count as 0: at time 12.5, a delay of 0.5 is due at 13 and a delay of -1 at
    // 12.5.
    owner_->world().scheduler().Invoke(*this, name, Time::time() + std::max(0.f, delaySeconds), repeatSeconds,
                                       std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
    // The overload without a name passes an empty one to mean every call of this component, so an
    // empty name from a caller must stop here or it would cancel them all.
    if (name.empty()) return;
    owner_->world().scheduler().CancelInvoke(*this, name);
}
void Component::CancelInvoke() { owner_->world().scheduler().CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view name) const {
    return !name.empty() && owner_->world().scheduler().IsInvoking(*this, name);
}
bool Component::IsInvoking() const { return owner_->world().scheduler().IsInvoking(*this, {}); }

RoutineId Component::StartCoroutine(Routine routine) {
    // Tests the object's state, not enabled_, so a disabled component on an active object can
    // still start routines.
    if (!owner_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner_->name() + "' is inactive!");
        return 0;
    }
    return owner_->world().scheduler().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { owner_->world().scheduler().Stop(id); }
void Component::StopAllCoroutines() { owner_->world().scheduler().StopAll(*this); }

} // namespace engine
