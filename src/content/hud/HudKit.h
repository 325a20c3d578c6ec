#pragma once
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"

#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Material;
class MeshBuilder;
class MeshRenderer;
class Transform;
} // namespace engine

// Building blocks of the race panels: where things go on screen at the current aspect ratio, and
// flat meshes and labels on the GUI layer.
namespace hudkit {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The screen in the GUI camera's world units, and the panel's x stretch (Configuration's scale rule).
// A panel root is scaled by (sx, 1, 1); Place undoes the stretch on each element, so elements keep
// their shape and are laid out in plain world units against the real screen edges.
struct Layout {
    float sx = 1;
    float halfW = 8.889f;
    float halfH = 5;

    // From engine::Screen and Configuration now.
    static Layout Current();
    float Left(float inset) const { return -halfW + inset; }
    float Right(float inset) const { return halfW - inset; }
    // `go` (a direct child of a panel root, or of an unscaled group under it) at world (x, y, z).
    void Place(GameObject* go, float x, float y, float z = 0) const;
};

// An alpha-blended, unlit, two-sided material (the panels' only kind).
std::shared_ptr<engine::Material> Flat(const Color& color = Color::White());
// A child object drawing what `b` holds; `material` defaults to a white Flat (vertex colours show).
engine::MeshRenderer* AddMesh(GameObject* go, const engine::MeshBuilder& b, int sortingOrder,
                              std::shared_ptr<engine::Material> material = nullptr);
GameObject* MeshChild(engine::Transform* parent, std::string_view name, const engine::MeshBuilder& b,
                      int sortingOrder, std::shared_ptr<engine::Material> material = nullptr);
// A bold (or regular) label whose em is `em` world units, at `pos` in its parent's space.
engine::TextMesh* Text(engine::Transform* parent, std::string_view name, std::string_view text, float em,
                       const Color& color, engine::TextAnchor anchor, Vector2 pos, int sortingOrder, bool bold = true);
// The same with a soft dark copy behind it, for labels over the road.
engine::TextMesh* ShadowedText(engine::Transform* parent, std::string_view name, std::string_view text, float em,
                               const Color& color, engine::TextAnchor anchor, Vector2 pos, int sortingOrder);

} // namespace hudkit
