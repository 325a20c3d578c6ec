/*
 * Keeps a scene object's own state and passes its consequences to the world. Setters and Attach
 * change local data first and then notify the world, which handles activation and the destroy
 * queue. The static functions work on the current engine's world, so an engine must exist before
 * they are called.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Marked dead before the components go, so their destructors already find the object not
    // alive, while its name and transform still exist.
    MarkDead();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().world().CreateObject(std::move(name), parent);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer " + std::to_string(layer) + " out of range 0-31 for '" + name_ + "'");
        // A rejected layer leaves the old one in place.
        return;
    }
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    setLayer(layer);
    for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent this flag can be true while activeInHierarchy_ stays false.
    activeSelf_ = active;
    world_.OnActiveChanged(*this);
}

// The root's flag decides for the whole hierarchy. If a marked root is moved under an unmarked
// one, it is no longer persistent.
bool GameObject::persistent() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and list entry must both be set before the world hears of the component, since its
    // methods dereference owner_.
    c.owner_ = this;
    components_.push_back(std::move(component));
    world_.OnComponentAdded(c);
}

// A new parent can change whether this object is active in the hierarchy, even though its own flag
// has not moved.
void GameObject::OnParentChanged() { world_.OnActiveChanged(*this); }

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().world().Find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Current().world().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().world().FindAllWithTag(tag);
}

void Destroy(GameObject* object, float delaySeconds) {
    if (!object || !object->alive()) return;
    if (delaySeconds > 0) {
        // A delayed destroy rides on the scheduler of the object's first component, or a helper one.
        struct DelayedDestroy : Component {};
        // Every delayed call adds its own carrier, and destroying the carrier also stops its
        // pending call. The delay follows the scaled clock, so a time scale of 0 holds it back.
        Component* carrier = object->AddComponent<DelayedDestroy>();
        Ref<GameObject> target(object);
        carrier->Invoke("__destroy", delaySeconds, [target] {
            if (target) target->world().QueueDestroy(*target.get());
        });
        return;
    }
    object->world().QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (!component || !component->alive()) return;
    component->gameObject().world().QueueDestroy(*component);
}

void DestroyImmediate(GameObject* object) {
    if (!object || !object->alive()) return;
    object->world().DestroyNow(*object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform().root();
    // Marks the root because persistent() reads the flag there and nowhere else.
    root->gameObject().persistent_ = true;
}

} // namespace engine
