#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// Owns every scene object and drives the components' lifecycle. Objects are kept in creation order;
// destruction is queued and carried out by FlushDestroyed at the end of the frame.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject* CreateObject(std::string name, Transform* parent);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void DestroyNow(GameObject& object);
    // Carries out queued destruction: OnDisable, OnDestroy, then the memory goes.
    void FlushDestroyed();
    // Destroys every root object that is not persistent (a scene unload), at once.
    void DestroyScene();

    // While a build scope is open, Awake/OnEnable of new components wait until the outermost scope closes,
    // so a template or scene builder can set a component's values before its Awake runs.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Frame passes over active, enabled, started components.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void Broadcast(const std::function<void(Component&)>& fn); // every awake component of active objects

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    Scheduler& scheduler() { return scheduler_; }
    size_t componentCount() const { return behaviours_.size(); }

    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : behaviours_)
            if (c && c->alive() && (includeInactive || c->gameObject().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : behaviours_)
            if (c && c->alive() && (includeInactive || c->gameObject().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // Called by GameObject and Component.
    void OnComponentAdded(Component& c);
    void OnActiveChanged(GameObject& root);
    void OnEnabledChanged(Component& c);

private:
    void Activate(Component& c);
    void Deactivate(Component& c);
    void RefreshActive(GameObject& object, bool parentActive);
    void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void DestroyComponentNow(Component& c);
    void ReleaseObjects(std::vector<GameObject*>& doomed);
    // Each frame pass walks a list of its own: the enabled components of active objects, in the order
    // they were added, less those whose class has no such pass (its base pass marked them idle). Pooled
    // objects switched off cost the passes nothing.
    enum Pass { kFixedPass, kUpdatePass, kLatePass, kPassCount };
    static constexpr unsigned char kIdleBits[kPassCount] = {Component::kIdleFixedUpdate, Component::kIdleUpdate,
                                                            Component::kIdleLateUpdate};
    template <class Call> void RunPass(Pass pass, Call call);
    // Where a component of that order stands, or would stand, in a pass list.
    static std::vector<Component*>::iterator PassPlace(std::vector<Component*>& list, std::uint64_t seq);
    void Enlist(Component& c);
    void Delist(Component& c);
    void Forget(Component* c);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;
    std::vector<Component*> passes_[kPassCount]; // sorted by Component::seq_
    std::uint64_t passChanges_[kPassCount] = {};
    std::uint64_t nextSeq_ = 1;
    std::vector<Component*> startQueue_;
    std::vector<Component*> pendingActivation_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<GameObject*> scratch_;
    // FlushDestroyed's working lists, kept between frames for their capacity.
    std::vector<Component*> flushComponents_;
    std::vector<GameObject*> flushRoots_;
    std::vector<GameObject*> flushDoomed_;
    Scheduler scheduler_;
    int buildDepth_ = 0;
    bool compactBehaviours_ = false;
};

// RAII build scope of the current world.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

} // namespace engine
