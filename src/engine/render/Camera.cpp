/*
 * Keeps a shared list of enabled cameras and converts points between screen, viewport, view and
 * world space. Screen points pass through pixelRect to become viewport points (0 to 1 across the
 * camera's rectangle), and ViewportToView then places them at a given depth before the transform
 * takes them to the world. WorldToViewportPoint runs the same steps backwards, so the two must use
 * the same field of view, aspect and size.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

// Leaves the list here too, so all_ holds no pointer to a destroyed camera.
Camera::~Camera() { Unlist(); }

void Camera::OnEnable() {
    if (listed_) return;
    all_.push_back(this);
    listed_ = true;
}

void Camera::OnDisable() { Unlist(); }

void Camera::Unlist() {
    // The flag makes repeated calls harmless, such as disabling and then destroying.
    if (!listed_) return;
    all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
    listed_ = false;
}

// With several tagged cameras, the one enabled earliest wins, since Unlist keeps the order of the
// rest.
Camera* Camera::main() {
    for (Camera* c : all_)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // Both edges are clamped, not the width, so a rectangle partly off screen is cropped: x =
    // -0.25 with width 1 covers 0 to 0.75.
    const float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    const float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    return {x0 * sw, y0 * sh, std::max(0.f, x1 - x0) * sw, std::max(0.f, y1 - y0) * sh};
}

float Camera::aspect() const {
    // A positive aspect_ overrides the rectangle's shape; an empty rectangle falls back to 1.
    if (aspect_ > 0) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.f;
}

Matrix4 Camera::cameraToWorldMatrix() const {
    // Position and rotation only: a scaled camera object must not stretch the view.
    const Transform& t = transform();
    return glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The conjugate is the inverse only for a unit quaternion. Translation is undone first, then
    // rotation.
    Matrix4 r = glm::mat4_cast(glm::conjugate(t.rotation()));
    return r * glm::translate(Matrix4(1), -t.position());
}

Matrix4 Camera::projectionMatrix() const {
    const float a = aspect();
    // The limits keep near above zero and push far beyond it, as the projection divides by both
    // near and their difference.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n, f);
    return glm::perspectiveLH_NO(std::clamp(fieldOfView, 0.01f, 179.f) * math::Deg2Rad, a, n, f);
}

// v.z is the distance along the camera's forward axis, not along the ray. With a 90 degree field
// of view and aspect 2, (1, 1, 10) becomes (20, 10, 10).
Vector3 Camera::ViewportToView(const Vector3& v) const {
    const float a = aspect();
    const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    if (orthographic) return {nx * orthographicSize * a, ny * orthographicSize, v.z};
    const float t = std::tan(std::clamp(fieldOfView, 0.01f, 179.f) * 0.5f * math::Deg2Rad);
    return {nx * t * a * v.z, ny * t * v.z, v.z};
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Transform& t = transform();
    const Quaternion rot = t.rotation();
    const Vector3 nearPoint = ViewportToView({v.x, v.y, nearClipPlane});
    Ray ray;
    // Rays start on the near plane, so nothing closer to the camera is hit. Orthographic rays are
    // parallel, while perspective rays fan out from the camera's position.
    ray.origin = t.position() + rot * nearPoint;
    ray.direction = orthographic ? rot * Vector3(0, 0, 1) : math::Normalized(rot * nearPoint);
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Transform& t = transform();
    const Vector3 v = glm::conjugate(t.rotation()) * (worldPoint - t.position());
    const float a = aspect();
    float nx, ny;
    if (orthographic) {
        nx = v.x / (orthographicSize * a);
        ny = v.y / orthographicSize;
    } else {
        const float tn = std::tan(std::clamp(fieldOfView, 0.01f, 179.f) * 0.5f * math::Deg2Rad);
        // Points in the camera's own plane have no projection; keep the maths finite.
        const float z = std::abs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
        nx = v.x / (z * tn * a);
        ny = v.y / (z * tn);
    }
    // Returns the unadjusted depth. It is negative behind the camera, where a perspective x and y
    // come out mirrored, so check z before using them.
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToView(v);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect r = pixelRect();
    // Points outside the rectangle give values outside 0 to 1. With r.x = 400 and width 400, pixel
    // 600 maps to 0.5.
    return {r.width > 0 ? (p.x - r.x) / r.width : 0.f, r.height > 0 ? (p.y - r.y) / r.height : 0.f, p.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

// p.z must hold the wanted depth; in perspective, depth 0 gives the camera's own position for
// every pixel.
Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

} // namespace engine
