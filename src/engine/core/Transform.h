#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object relative to its parent. World values are cached and
// recomputed lazily after any change up the hierarchy. Every Transform belongs to exactly one GameObject.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // World space.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
    void setEulerAngles(const Vector3& deg) { setRotation(math::Euler(deg)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // Parent space.
    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void setLocalEulerAngles(const Vector3& deg) { setLocalRotation(math::Euler(deg)); }
    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s);

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1)); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    // Moves by `delta`, in world space or (selfSpace) along the object's own axes.
    void Translate(const Vector3& delta, bool selfSpace = true);
    // Rotates by Euler degrees, about the object's own axes (selfSpace) or the world's.
    void Rotate(const Vector3& eulerDegrees, bool selfSpace = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));

    // Hierarchy. SetParent keeps the world pose when worldPositionStays, else keeps the local values.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by exact name, or a path "a/b/c" of names; nullptr when none.
    Transform* Find(std::string_view nameOrPath) const;
    // Any descendant with this exact name (depth first); nullptr when none.
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;

    // Bumped on every change of this transform or one above it; lets systems skip unchanged objects.
    std::uint64_t version() const { return version_; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    mutable Matrix4 world_{1};
    mutable bool dirty_ = true;
    std::uint64_t version_ = 1;
};

} // namespace engine
