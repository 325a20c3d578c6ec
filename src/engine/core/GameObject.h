#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class World;
class GameObject;
void DontDestroyOnLoad(GameObject* object);

// A scene object: name, tag, layer (0-31), active flag, transform and components. The world owns it;
// hold a Ref<GameObject> to keep a pointer that notices destruction.
class GameObject : public Object {
public:
    // New active object at the origin in the current world (the engine's). Never null.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Sets the layer of this object and every descendant.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    // Kept across scene loads (set by DontDestroyOnLoad on its root).
    bool persistent() const;
    // Destroy was called and the object goes at the end of this frame.
    bool destroyQueued() const { return destroyQueued_; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    // First component of type T (or derived), nullptr when none. Components queued for destruction still count.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object and its descendants, depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls fn(Component&) for every awake component (contacts and messages go through here).
    template <class Fn> void ForEachAwakeComponent(Fn&& fn) {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c && c->awoken_ && c->alive()) fn(*c);
        }
    }

    // Active objects only, in creation order.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Use Create(); public only for the world's storage.
    GameObject(World& world, std::string name);
    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject* object);
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform_.children()) c->gameObject().template CollectInChildren<T>(out, includeInactive);
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroyQueued_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }

// Destroys the object (and its children) or component at the end of this frame, or after `delay` scaled seconds.
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component);
// Destroys at once. Use only outside the frame's update passes (tests, teardown, editors).
void DestroyImmediate(GameObject* object);
// Keeps the root of this object's hierarchy across scene loads.
void DontDestroyOnLoad(GameObject* object);

} // namespace engine
