#pragma once
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/render/Rect.h"

#include <cstdint>
#include <vector>

namespace engine {

// What a camera does to its viewport before drawing. Skybox and SolidColor both fill it with
// backgroundColor (there is no sky box); Depth keeps the picture of cameras drawn before, so an
// overlay (the GUI) sits on top; Nothing keeps depth too.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the world. Cameras draw in order of depth (lowest first), each into its rect of the
// screen, seeing the objects whose layer is in cullingMask. Screen points are pixels from the lower-left
// corner of the screen, z being the distance in front of the camera in world units; viewport points go
// 0..1 across the camera's rect. All of this works without a GL context.
//
// Camera space is left-handed like the world: x right, y up, z forward (into the screen).
class Camera : public Component {
public:
    Camera() = default;
    ~Camera() override;

    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units
    float depth = 0;
    std::uint32_t cullingMask = Layers::AllMask;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color::Rgb(49, 77, 121);
    Rect rect{0, 0, 1, 1}; // normalised viewport on the screen

    // Width over height: the pixel rect's unless set.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }

    // The viewport in screen pixels.
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }

    Matrix4 cameraToWorldMatrix() const;
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const;

    // Ray from the near plane through a screen pixel (z ignored), direction normalised.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    // x, y in pixels (viewport 0..1), z the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    // Inverse of the above: the world point at distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;

    // The first enabled camera on an object tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras of active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras() { return all_; }
    static int allCamerasCount() { return static_cast<int>(all_.size()); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();
    // View-space point of a viewport point at view depth z.
    Vector3 ViewportToView(const Vector3& viewport) const;

    float aspect_ = 0;
    bool listed_ = false;
    static inline std::vector<Camera*> all_;
};

} // namespace engine
