#include "engine/core/World.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

World::World() {
    objects_.reserve(1024);
    behaviours_.reserve(4096);
    for (auto& pass : passes_) pass.reserve(1024);
    destroyObjects_.reserve(64);
    destroyComponents_.reserve(64);
    flushComponents_.reserve(64);
    flushRoots_.reserve(64);
    flushDoomed_.reserve(256);
}

World::~World() {
    // Teardown: every object goes, persistent or not, with its OnDisable/OnDestroy.
    std::vector<GameObject*> all;
    for (auto& o : objects_)
        if (!o->transform().parent()) CollectSubtree(*o, all);
    ReleaseObjects(all);
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // The pointer stays valid when objects_ grows, because the vector holds unique_ptrs and only
    // those move.
    GameObject* go = objects_.back().get();
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

void World::EndBuild() {
    if (buildDepth_ <= 0) return;
    // Only the outermost scope flushes, so a template built inside another waits for the whole
    // tree.
    if (--buildDepth_ > 0) return;
    // Components added by an Awake during this flush are activated in the same flush.
    for (size_t i = 0; i < pendingActivation_.size(); ++i) {
        Component* c = pendingActivation_[i];
        if (c->alive() && !c->destroyQueued_) Activate(*c);
    }
    pendingActivation_.clear();
}

void World::OnComponentAdded(Component& c) {
    behaviours_.push_back(&c);
    c.seq_ = nextSeq_++;
    if (buildDepth_ > 0)
        pendingActivation_.push_back(&c);
    else
        Activate(c);
}

void World::Activate(Component& c) {
    GameObject& go = c.gameObject();
    if (!go.activeInHierarchy() || c.destroyQueued_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (!c.alive() || !go.activeInHierarchy()) return; // Awake may deactivate or destroy
    }
    if (c.enabled_ && !c.enableApplied_) {
        c.enableApplied_ = true;
        Enlist(c);
        c.OnEnable();
    }
    if (c.enabled_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void World::Deactivate(Component& c) {
    if (c.enableApplied_) {
        c.enableApplied_ = false;
        Delist(c);
        c.OnDisable();
    }
}

void World::OnEnabledChanged(Component& c) {
    if (!c.gameObject().activeInHierarchy()) return;
    if (buildDepth_ > 0 && !c.awoken_) return; // activation is pending anyway
    if (c.enabled_)
        Activate(c);
    else
        Deactivate(c);
}

void World::RefreshActive(GameObject& object, bool parentActive) {
    bool now = parentActive && object.activeSelf_;
    bool was = object.activeInHierarchy_;
    object.activeInHierarchy_ = now;
    if (was != now) {
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (now) {
                if (buildDepth_ == 0 || c.awoken_)
                    Activate(c);
                else
                    pendingActivation_.push_back(&c); // built switched off, switched on inside a scope
            } else {
                Deactivate(c);
                scheduler_.StopAll(c);
            }
        }
    }
    for (Transform* child : object.transform().children()) RefreshActive(child->gameObject(), now);
}

void World::OnActiveChanged(GameObject& root) {
    Transform* p = root.transform().parent();
    // A root is treated as if it had an active parent.
    RefreshActive(root, p ? p->gameObject().activeInHierarchy() : true);
}

void World::CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* c : object.transform().children()) CollectSubtree(c->gameObject(), out);
}

// The flag keeps an object from being listed twice. It exists until the flush, but the Find
// functions skip it from now on.
void World::QueueDestroy(GameObject& object) {
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyObjects_.push_back(&object);
}

void World::QueueDestroy(Component& component) {
    if (component.destroyQueued_) return;
    // From here on Activate and the update passes leave the component out.
    component.destroyQueued_ = true;
    destroyComponents_.push_back(&component);
}

void World::DestroyComponentNow(Component& c) {
    if (!c.alive()) return;
    Deactivate(c);
    if (c.awoken_) c.OnDestroy();
    scheduler_.StopAll(c);
    scheduler_.CancelInvoke(c, {});
    auto& list = c.gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    Forget(&c);
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
    compactBehaviours_ = true;
    list.erase(it); // the component's destructor clears its weak references
}

void World::ReleaseObjects(std::vector<GameObject*>& doomed) {
    if (doomed.empty()) return;
    // First every callback, while the whole doomed tree still exists and can be looked at. Every doomed
    // object reads destroyQueued() before the first OnDisable runs, so no callback reaches one of them.
    for (GameObject* go : doomed) go->destroyQueued_ = true;
    for (GameObject* go : doomed)
        for (size_t i = 0; i < go->components_.size(); ++i) Deactivate(*go->components_[i]);
    for (GameObject* go : doomed) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.awoken_ && c.alive()) c.OnDestroy();
            scheduler_.StopAll(c);
            scheduler_.CancelInvoke(c, {});
        }
    }
    // ...then the memory. Weak references read empty from here on.
    for (GameObject* go : doomed) {
        for (auto& c : go->components_) {
            Forget(c.get());
            std::replace(startQueue_.begin(), startQueue_.end(), c.get(), static_cast<Component*>(nullptr));
            std::replace(pendingActivation_.begin(), pendingActivation_.end(), c.get(),
                         static_cast<Component*>(nullptr));
        }
        go->MarkDead();
    }
    compactBehaviours_ = true;
    for (GameObject* go : doomed) {
        Transform& t = go->transform();
        // Children are doomed too; cut the links so no destructor walks a freed transform.
        for (Transform* c : t.children_) c->parent_ = nullptr;
        t.children_.clear();
        t.DetachFromParent();
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->alive(); });
    std::erase_if(pendingActivation_, [](Component* c) { return c == nullptr; });
}

void World::DestroyNow(GameObject& object) {
    if (!object.alive()) return;
    scratch_.clear();
    CollectSubtree(object, scratch_);
    std::vector<GameObject*> doomed;
    // The list moves to a local because a callback may call DestroyNow again, which clears
    // scratch_.
    doomed.swap(scratch_);
    ReleaseObjects(doomed);
}

void World::FlushDestroyed() {
    // Destroy calls made by OnDestroy handlers are carried out in the same flush. The lists are members
    // that keep their capacity, so a flush in the middle of a race allocates nothing.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        flushComponents_.clear();
        // Swapping first lets callbacks queue more work without changing the list being walked;
        // the outer loop picks it up.
        flushComponents_.swap(destroyComponents_);
        for (Component* c : flushComponents_)
            if (c->alive() && c->gameObject().alive()) DestroyComponentNow(*c);
        flushComponents_.clear();
        flushRoots_.clear();
        flushRoots_.swap(destroyObjects_);
        flushDoomed_.clear();
        for (GameObject* go : flushRoots_) {
            if (!go->alive()) continue;
            // Skips a root already collected through its ancestor. The reverse order still gives
            // duplicates: child C queued before parent P yields C, P, C, which the sort and unique
            // below reduce to two entries.
            if (std::find(flushDoomed_.begin(), flushDoomed_.end(), go) != flushDoomed_.end()) continue;
            CollectSubtree(*go, flushDoomed_);
        }
        flushRoots_.clear();
        // An object and its ancestor both queued: keep each once.
        std::sort(flushDoomed_.begin(), flushDoomed_.end());
        flushDoomed_.erase(std::unique(flushDoomed_.begin(), flushDoomed_.end()), flushDoomed_.end());
        ReleaseObjects(flushDoomed_);
        flushDoomed_.clear();
    }
    // One sweep per flush, however many components went.
    if (compactBehaviours_) {
        std::erase(behaviours_, nullptr);
        std::erase(startQueue_, nullptr);
        compactBehaviours_ = false;
    }
    scheduler_.Purge();
}

void World::DestroyScene() {
    // Destroys queued before an immediate load (outside the frame) go first: the queue holds raw
    // pointers that the unload would otherwise leave dangling.
    FlushDestroyed();
    std::vector<GameObject*> doomed;
    // Only the root's persistent flag counts; it keeps or drops the whole subtree.
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->persistent_) CollectSubtree(*o, doomed);
    ReleaseObjects(doomed);
    std::erase(behaviours_, nullptr);
    std::erase(startQueue_, nullptr);
    scheduler_.Purge();
}

void World::RunStarts() {
    // Start may add components (appended and started in this same pass, like a new object's Start).
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        // Cleared before the checks, so a component that is inactive now loses its place but can
        // be queued again by a later Activate.
        c->startQueued_ = false;
        startQueue_[i] = nullptr;
        if (!c->alive() || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

std::vector<Component*>::iterator World::PassPlace(std::vector<Component*>& list, std::uint64_t seq) {
    return std::lower_bound(list.begin(), list.end(), seq,
                            [](const Component* a, std::uint64_t s) { return a->seq_ < s; });
}

void World::Forget(Component* c) {
    std::replace(behaviours_.begin(), behaviours_.end(), c, static_cast<Component*>(nullptr));
    Delist(*c); // normally done already: a component is switched off before it goes
}

void World::Enlist(Component& c) {
    for (int k = 0; k < kPassCount; ++k) {
        if (c.idlePasses_ & kIdleBits[k]) continue;
        std::vector<Component*>& list = passes_[k];
        auto at = PassPlace(list, c.seq_);
        if (at != list.end() && *at == &c) continue;
        list.insert(at, &c);
        ++passChanges_[k];
    }
}

void World::Delist(Component& c) {
    for (int k = 0; k < kPassCount; ++k) {
        std::vector<Component*>& list = passes_[k];
        auto at = PassPlace(list, c.seq_);
        if (at == list.end() || *at != &c) continue;
        list.erase(at);
        ++passChanges_[k];
    }
}

template <class Call> void World::RunPass(Pass pass, Call call) {
    std::vector<Component*>& list = passes_[pass];
    const unsigned char idleBit = kIdleBits[pass];
    // Components added during the pass wait for the next one. One switched on during the pass is called
    // in it when it comes later in the order, as one switched off is not: after a call that changed the
    // list, the walk goes on after the called component's place.
    const std::uint64_t end = nextSeq_;
    for (size_t i = 0; i < list.size();) {
        Component* c = list[i];
        const std::uint64_t seq = c->seq_;
        if (seq >= end) break;
        if (!c->started_ || c->destroyQueued_) {
            ++i;
            continue;
        }
        const std::uint64_t changes = passChanges_[pass];
        call(*c);
        if (passChanges_[pass] != changes) {
            i = static_cast<size_t>(PassPlace(list, seq + 1) - list.begin());
        } else if (c->idlePasses_ & idleBit) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); // its class has no such pass
            ++passChanges_[pass];
        } else {
            ++i;
        }
    }
}

void World::RunFixedUpdate() {
    RunPass(kFixedPass, [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdate() {
    RunPass(kUpdatePass, [](Component& c) { c.Update(); });
}

void World::RunLateUpdate() {
    RunPass(kLatePass, [](Component& c) { c.LateUpdate(); });
}

// Reaches more than the update passes do: disabled components and those not yet started are
// included, provided they are awake and their object is active.
void World::Broadcast(const std::function<void(Component&)>& fn) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && c->awoken_ && c->gameObject().activeInHierarchy()) fn(*c);
    }
}

// Scans in creation order and returns the first match, so the cost grows with the number of
// objects. Inactive objects are not found.
GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyQueued_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyQueued_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyQueued_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// Scopes nest by depth, and closing in the destructor keeps the count balanced on early returns
// too.
BuildScope::BuildScope() { Engine::Current().world().BeginBuild(); }
BuildScope::~BuildScope() { Engine::Current().world().EndBuild(); }

} // namespace engine
