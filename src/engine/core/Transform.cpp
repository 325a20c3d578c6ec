/*
 * Stores each pose relative to the parent and derives world values on demand. World setters
 * convert into parent space and end in the local setters, whose MarkDirty call bumps the version
 * and flags the cached matrix throughout the subtree. The next localToWorldMatrix call rebuilds a
 * flagged matrix, asking the parent for its own first. Rotation and scale skip that cache and walk
 * up the parent chain instead.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void Transform::MarkDirty() {
    ++version_;
    if (dirty_) {
        // Children were marked when this one first went dirty; their versions still need the bump.
        for (Transform* c : children_) c->MarkDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, a 90 degree turn
        // about z and position (5,0,0), the local point (1,0,0) becomes (2,0,0), (0,2,0) and
        // finally (5,2,0).
        Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    // Column 3 holds the translation, which is where the local origin lands in the world.
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::setPosition(const Vector3& p) { setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    // Composed from quaternions, not read from the matrix, so scale cannot distort it.
    return glm::normalize(parent_->rotation() * localRotation_);
}

void Transform::setRotation(const Quaternion& q) {
    setLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q));
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Multiplies per axis and ignores rotations between the levels.
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setRotation(q);
    setPosition(p);
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::Translate(const Vector3& delta, bool selfSpace) {
    // TransformDirection rotates without scaling, so delta stays in world units even under a
    // scaled parent.
    setPosition(position() + (selfSpace ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool selfSpace) {
    Quaternion r = math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (selfSpace)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion r = math::AngleAxis(degrees, axis);
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 dir = worldPoint - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(math::LookRotation(dir, up));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return; // would make a cycle
    // Read before detaching, since all three depend on the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis gives 0
        // instead of a division by zero.
        localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                              ps.z != 0 ? worldScale.z / ps.z : 0);
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
        MarkDirty();
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    }
    // Needed even when the local values are kept, because the new parent changes the world pose.
    MarkDirty();
    owner_.OnParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name is taken with no backtracking: if two are called
        // "a" and only the second has "b", "a/b" finds nothing.
        for (Transform* c : cur->children_) {
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path skips the loop and gives null, not this transform.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->owner_.name() == name) return c;
        // A match deep under an earlier child wins over a later direct child.
        if (Transform* d = c->FindDeep(name)) return d;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

} // namespace engine
