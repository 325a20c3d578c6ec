/*
 * Places panel objects in world units and wraps meshes and strings in the components that draw
 * them. Layout::Current reads the screen and the x stretch, and Place applies the inverse of that
 * stretch to an object. MeshChild builds on AddMesh, which falls back on Flat for its material,
 * and ShadowedText joins two Text labels through a TextShadow.
 */
#include "content/hud/HudKit.h"

#include "content/hud/HudStyle.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "hud/TextShadow.h"
#include "race/Configuration.h"

#include <algorithm>
#include <string>

namespace hudkit {

Layout Layout::Current() {
    Layout l;
    // Taking at least 1 keeps the division below valid when the screen reports a zero size.
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    l.halfH = hudstyle::kOrthoSize;
    // With a half height of 5, a 1920 by 1080 screen gives 5 * 1920 / 1080 = 8.889.
    l.halfW = hudstyle::kOrthoSize * w / h;
    l.sx = Configuration::Instance()->getScaleXFactor();
    return l;
}

// Divides both position and scale by sx, which must not be zero. With sx = 1.25, x = 5 becomes
// local 4 at scale 0.8, and the root's stretch brings them back to 5 and 1.
void Layout::Place(GameObject* go, float x, float y, float z) const {
    go->transform().setLocalPosition({x / sx, y, z});
    go->transform().setLocalScale({1.f / sx, 1.f, 1.f});
}

std::shared_ptr<engine::Material> Flat(const Color& color) {
    auto m = engine::Material::Create(engine::ShaderKind::UnlitTransparent, color);
    m->twoSided = true;
    return m;
}

engine::MeshRenderer* AddMesh(GameObject* go, const engine::MeshBuilder& b, int sortingOrder,
                              std::shared_ptr<engine::Material> material) {
    auto* r = go->AddComponent<engine::MeshRenderer>(b.Build(go->name()), material ? material : Flat());
    r->sortingOrder = sortingOrder;
    r->castShadows = r->receiveShadows = false;
    return r;
}

GameObject* MeshChild(engine::Transform* parent, std::string_view name, const engine::MeshBuilder& b,
                      int sortingOrder, std::shared_ptr<engine::Material> material) {
    GameObject* go = GameObject::Create(std::string(name), parent);
    AddMesh(go, b, sortingOrder, std::move(material));
    return go;
}

engine::TextMesh* Text(engine::Transform* parent, std::string_view name, std::string_view text, float em,
                       const Color& color, engine::TextAnchor anchor, Vector2 pos, int sortingOrder, bool bold) {
    GameObject* go = GameObject::Create(std::string(name), parent);
    // The fixed depth puts a label slightly in front of its parent's plate; callers that need
    // another depth set the position again afterwards.
    go->transform().setLocalPosition({pos.x, pos.y, -0.02f});
    auto* t = go->AddComponent<engine::TextMesh>();
    t->setFontSize(10); // one em = characterSize
    t->setCharacterSize(em);
    t->setFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    t->setAnchor(anchor);
    // The alignment follows the anchor's side, so that lines of unequal length line up on the edge
    // or centre the label is placed by.
    switch (anchor) {
    case engine::TextAnchor::UpperRight:
    case engine::TextAnchor::MiddleRight:
    case engine::TextAnchor::LowerRight: t->setAlignment(engine::TextAlignment::Right); break;
    case engine::TextAnchor::UpperCenter:
    case engine::TextAnchor::MiddleCenter:
    case engine::TextAnchor::LowerCenter: t->setAlignment(engine::TextAlignment::Center); break;
    default: t->setAlignment(engine::TextAlignment::Left); break;
    }
    t->setText(text);
    t->color = color;
    t->sortingOrder = sortingOrder;
    return t;
}

engine::TextMesh* ShadowedText(engine::Transform* parent, std::string_view name, std::string_view text, float em,
                               const Color& color, engine::TextAnchor anchor, Vector2 pos, int sortingOrder) {
    engine::TextMesh* main = Text(parent, name, text, em, color, anchor, pos, sortingOrder + 1);
    // The shadow is a child of the main label and so moves with it. For em = 0.5 it lies 0.025 to
    // the right and 0.03 down.
    engine::TextMesh* shadow = Text(&main->transform(), std::string(name) + "_shadow", text, em,
                                    Color(0, 0, 0, 0.55f), anchor, {em * 0.05f, -em * 0.06f}, sortingOrder);
    // Replaces the -0.02 depth set by Text, which would put the shadow in front of its label, by
    // one behind it.
    shadow->transform().setLocalPosition({em * 0.05f, -em * 0.06f, 0.01f});
    shadow->gameObject().AddComponent<TextShadow>()->source = main;
    return main;
}

} // namespace hudkit
