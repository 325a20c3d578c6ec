#pragma once
#include "engine/core/Math.h"
#include "engine/gui/GuiKit.h"

#include <string_view>

namespace engine {
class GameObject;
class Transform;
class Camera;
class MeshBuilder;
} // namespace engine

// Building blocks of the menu screens, in the race panels' look: dark glass plates, amber accents,
// bold labels, all on the GUI layer that only the "GUI Camera" sees and its rays hit.
namespace menukit {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

inline constexpr float kButtonDepth = 0.2f;

// The GUI layer named and kept out of every collision (its colliders are only for rays).
void PrepareGuiLayer();
// The scene's "GUI Camera": orthographic, clearing to the menus' night blue.
engine::Camera* BuildMenuCamera(bool clear = true);
// A full-screen backdrop far behind the screen: night sky gradient, a road running into the distance.
GameObject* BuildBackdrop(float z = 8.f);
// A screen root at the origin scaled by the screen rule, with its layout.
GameObject* ScreenRoot(std::string_view name, engine::gui::Layout& layout);

enum class Style { Primary, Plain, Card };
// A touchable button named `name` under `parent` at world (x, y): plate, label, press feedback.
GameObject* Button(engine::Transform* parent, const engine::gui::Layout& l, std::string_view name,
                   std::string_view label, Vector2 pos, Vector2 size, Style style = Style::Plain, float z = 0,
                   int order = 10);
// The round "<" back button in the top-left corner, named "btn_back".
GameObject* BackButton(engine::Transform* parent, const engine::gui::Layout& l, float z = 0);
// The keyboard focus glow: a soft plate that the screen stretches behind the focused button.
GameObject* Highlight(float z = 0.08f);
// A screen title at the top centre.
void Title(engine::Transform* parent, const engine::gui::Layout& l, std::string_view text,
           std::string_view caption = {});
// An image made of flat shapes as a child of `parent` (no collider).
GameObject* Art(engine::Transform* parent, std::string_view name, const engine::MeshBuilder& b, int sortingOrder = 12);

} // namespace menukit
