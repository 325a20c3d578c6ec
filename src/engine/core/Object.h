#pragma once
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every weak reference to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of scene objects and components: a name and a life token for weak references.
class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { token_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // False once destroyed (at the end of the frame of Destroy, or at once by DestroyImmediate).
    bool alive() const { return token_->alive; }

protected:
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

// Weak reference to a scene object or component. Reads as empty once its target is destroyed,
// so holders never touch a dead object. Cheap to copy; never keeps the target alive.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), token_(target ? target->lifeToken() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // The target, or nullptr when empty or destroyed.
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

} // namespace engine
