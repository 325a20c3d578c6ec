#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Behaviour attached to a scene object. The engine calls, in this order over a component's life:
// Awake (once, when its object is first active), OnEnable (each time it becomes active and enabled),
// Start (once, before its first FixedUpdate or Update), FixedUpdate / Update / LateUpdate while active and
// enabled, OnDisable (each time it stops being active and enabled) and OnDestroy (at the end of the frame of
// Destroy). Contact and application callbacks come to every awake component of an active object.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The do-nothing frame passes mark the component, so the world stops calling them (most of a scene's
    // components - renderers, colliders, labels - have no frame work).
    virtual void FixedUpdate() { idlePasses_ |= kIdleFixedUpdate; }
    virtual void Update() { idlePasses_ |= kIdleUpdate; }
    virtual void LateUpdate() { idlePasses_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts: `other` is the collider of the other object.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

    // The app went to the background (true) or came back; the window lost (false) or gained focus.
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}

    // Delayed calls by method name, on the scaled clock. A name is bound to a method with DefineMethod;
    // the overloads taking a function bind it for that call only. They stop when this component is destroyed.
    void DefineMethod(std::string name, std::function<void()> method);
    void Invoke(std::string_view name, float delaySeconds);
    void Invoke(std::string_view name, float delaySeconds, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
    void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Timed routines run until they return, are stopped, or this object is deactivated or destroyed.
    // The routine runs at once up to its first wait. Returns 0 (and logs) when the object is inactive.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class World;
    std::function<void()>* FindMethod(std::string_view name);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableApplied_ = false; // OnEnable called and not yet matched by OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    static constexpr unsigned char kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    unsigned char idlePasses_ = 0;
    std::uint64_t seq_ = 0; // order of addition to the world: the order of every frame pass
    // Looked up by string_view without building a key (Invoke runs every frame in places).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::function<void()>, NameHash, std::equal_to<>> methods_;
};

} // namespace engine

// Component::GetComponent needs the whole GameObject; every user of Component gets it this way.
#include "engine/core/GameObject.h"
