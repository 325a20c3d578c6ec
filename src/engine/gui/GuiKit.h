#pragma once
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"

#include <memory>
#include <string_view>

namespace engine {
class Camera;
class GameObject;
class Material;
class MeshBuilder;
class MeshRenderer;
class Transform;
} // namespace engine

// The pieces every screen is built from, the game's own screens and the outside services' overlays
// alike: where things go at the current aspect ratio, flat quads and meshes, labels, and the
// orthographic camera an overlay sees itself through.
namespace engine::gui {

// Half a GUI camera's view height in world units; screens are designed in these units.
inline constexpr float kOrthoSize = 5.f;

// The screen in the GUI camera's world units, and a screen root's x stretch. A screen root is scaled
// by (sx, 1, 1); Place undoes the stretch on each element, so elements keep their shape and are laid
// out in plain world units against the real screen edges.
struct Layout {
    float sx = 1;
    float halfW = 8.889f;
    float halfH = kOrthoSize;

    // From engine::Screen now, for a root stretched by `stretchX`.
    static Layout Current(float stretchX);
    float Left(float inset) const { return -halfW + inset; }
    float Right(float inset) const { return halfW - inset; }
    // `go` (a direct child of a screen root, or of an unscaled group under it) at world (x, y, z).
    void Place(GameObject* go, float x, float y, float z = 0) const;
};

// Half the screen's width seen by an orthographic camera of half height `halfHeight` (16:9 before
// the window has a size).
float HalfWidth(float halfHeight = kOrthoSize);

// An alpha-blended, unlit, two-sided material (the game screens' only kind).
std::shared_ptr<Material> Flat(const Color& color = Color::White());
// A child object drawing what `b` holds; `material` defaults to a white Flat (vertex colours show).
MeshRenderer* AddMesh(GameObject* go, const MeshBuilder& b, int sortingOrder,
                      std::shared_ptr<Material> material = nullptr);
GameObject* MeshChild(Transform* parent, std::string_view name, const MeshBuilder& b, int sortingOrder,
                      std::shared_ptr<Material> material = nullptr);
// A flat unlit rectangle of `size` centred on `pos` in `parent`'s space; `transparent` blends its alpha.
MeshRenderer* Quad(Transform& parent, std::string_view name, const Vector3& pos, const Vector2& size,
                   const Color& color, bool transparent = false);

// A label at `pos` in its parent's space, lines aligned the way `anchor` leans. `characterSize`
// is the TextMesh's (the label's font size stays the default).
TextMesh* Label(Transform& parent, std::string_view name, std::string_view text, const Vector3& pos,
                float characterSize, const Color& color, TextAnchor anchor = TextAnchor::MiddleCenter,
                bool bold = true);
// A bold (or regular) label whose em is `em` world units, at `pos` in its parent's space.
TextMesh* Text(Transform* parent, std::string_view name, std::string_view text, float em, const Color& color,
               TextAnchor anchor, Vector2 pos, int sortingOrder, bool bold = true);
// The same with a soft dark copy behind it, for labels over the road.
TextMesh* ShadowedText(Transform* parent, std::string_view name, std::string_view text, float em, const Color& color,
                       TextAnchor anchor, Vector2 pos, int sortingOrder);

// An overlay's own camera, a child of `parent` 10 units in front of it: orthographic with half
// height `halfHeight`, drawn at `depth` over what is already on screen, seeing only `layer`.
Camera* OverlayCamera(Transform& parent, std::string_view name, int layer, float depth, float halfHeight = kOrthoSize);

} // namespace engine::gui
