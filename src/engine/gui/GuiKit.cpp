/*
 * Builds GUI pieces as game objects under a parent transform and works out where they go at the
 * current screen shape. Mesh pieces pass from a MeshBuilder through AddMesh, which falls back to a
 * Flat material, while Quad sets up its own renderer. Text is layered: Label makes the TextMesh,
 * Text fixes its em size and sorting order, and ShadowedText pairs two Texts. Returned pointers
 * are non-owning, since the World holds the objects.
 */
#include "engine/gui/GuiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/gui/TextShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <string>

namespace engine::gui {

// Both sides are raised to at least 1, so a window without a size cannot divide by zero. At
// 1920x1080, halfW is 5 * 1920 / 1080 = 8.889.
Layout Layout::Current(float stretchX) {
    Layout l;
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    l.halfH = kOrthoSize;
    l.halfW = kOrthoSize * w / h;
    l.sx = stretchX;
    return l;
}

// With sx = 1.25, x = 5 is stored as 4 and the root's scale brings it back to 5; the 1 / sx scale
// cancels the stretch of the shape likewise. `sx` must not be zero.
void Layout::Place(GameObject* go, float x, float y, float z) const {
    go->transform().setLocalPosition({x / sx, y, z});
    go->transform().setLocalScale({1.f / sx, 1.f, 1.f});
}

float HalfWidth(float halfHeight) {
    const float aspect =
        Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 16.f / 9;
    return halfHeight * aspect;
}

std::shared_ptr<Material> Flat(const Color& color) {
    auto m = Material::Create(ShaderKind::UnlitTransparent, color);
    // Shapes mirrored by a negative `dir`, such as AddArrowIcon's, wind the other way and would be
    // culled if one-sided.
    m->twoSided = true;
    return m;
}

MeshRenderer* AddMesh(GameObject* go, const MeshBuilder& b, int sortingOrder, std::shared_ptr<Material> material) {
    auto* r = go->AddComponent<MeshRenderer>(b.Build(go->name()), material ? std::move(material) : Flat());
    r->sortingOrder = sortingOrder;
    r->castShadows = r->receiveShadows = false;
    return r;
}

GameObject* MeshChild(Transform* parent, std::string_view name, const MeshBuilder& b, int sortingOrder,
                      std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(std::string(name), parent);
    AddMesh(go, b, sortingOrder, std::move(material));
    return go;
}

MeshRenderer* Quad(Transform& parent, std::string_view name, const Vector3& pos, const Vector2& size,
                   const Color& color, bool transparent) {
    GameObject* go = GameObject::Create(std::string(name), &parent);
    go->transform().setLocalPosition(pos);
    // This bypasses AddMesh, so sorting order and shadow flags keep the renderer's defaults unless
    // the caller sets them.
    return go->AddComponent<MeshRenderer>(
        MeshBuilder::Quad(size),
        Material::Create(transparent ? ShaderKind::UnlitTransparent : ShaderKind::Unlit, color));
}

TextMesh* Label(Transform& parent, std::string_view name, std::string_view text, const Vector3& pos,
                float characterSize, const Color& color, TextAnchor anchor, bool bold) {
    GameObject* go = GameObject::Create(std::string(name), &parent);
    go->transform().setLocalPosition(pos);
    auto* t = go->AddComponent<TextMesh>();
    t->setCharacterSize(characterSize);
    t->setFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    t->setAnchor(anchor);
    switch (anchor) {
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: t->setAlignment(TextAlignment::Right); break;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: t->setAlignment(TextAlignment::Center); break;
    // The three left anchors end up here.
    default: t->setAlignment(TextAlignment::Left); break;
    }
    t->setText(text);
    t->color = color;
    return t;
}

TextMesh* Text(Transform* parent, std::string_view name, std::string_view text, float em, const Color& color,
               TextAnchor anchor, Vector2 pos, int sortingOrder, bool bold) {
    TextMesh* t = Label(*parent, name, text, {pos.x, pos.y, -0.02f}, em, color, anchor, bold);
    t->setFontSize(10); // one em = characterSize
    t->sortingOrder = sortingOrder;
    return t;
}

TextMesh* ShadowedText(Transform* parent, std::string_view name, std::string_view text, float em, const Color& color,
                       TextAnchor anchor, Vector2 pos, int sortingOrder) {
    // Takes two sorting orders: given 10, the shadow draws at 10 and the text at 11, so a
    // neighbouring label should not reuse 11.
    TextMesh* main = Text(parent, name, text, em, color, anchor, pos, sortingOrder + 1);
    TextMesh* shadow = Text(&main->transform(), std::string(name) + "_shadow", text, em, Color(0, 0, 0, 0.55f), anchor,
                            {em * 0.05f, -em * 0.06f}, sortingOrder);
    // Text put the shadow at z -0.02, in front of its parent label; this moves it behind and keeps
    // the same x and y.
    shadow->transform().setLocalPosition({em * 0.05f, -em * 0.06f, 0.01f});
    // Outside a BuildScope, Awake and OnEnable may already have run before `source` is set.
    shadow->gameObject().AddComponent<TextShadow>()->source = main;
    return main;
}

Camera* OverlayCamera(Transform& parent, std::string_view name, int layer, float depth, float halfHeight) {
    GameObject* go = GameObject::Create(std::string(name), &parent);
    go->transform().setLocalPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = halfHeight;
    cam->depth = depth;
    // Clearing depth alone keeps the picture drawn so far, yet stops its depth values from hiding
    // the overlay.
    cam->clearFlags = CameraClearFlags::Depth;
    cam->cullingMask = Layers::Mask(layer);
    return cam;
}

} // namespace engine::gui
