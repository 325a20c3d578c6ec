/*
 * Builds the objects of the bubble field in code and registers their builders under template
 * names. BuildBubble stacks sprite parts under a root with a collider and hands the same renderers
 * to BubbleController and BubbleAnimator. BuildField puts the camera, background, badge, info
 * button and info panel under one root and wires them into CrossPromotionController. It looks up
 * both bubble templates by name, so RegisterBubbleField has to run before AddBubbleField. Draw
 * order is set by hand across the builders: bubbles 20 to 24, badge 39 and 40, info button 50 and
 * 51, panel 60 to 67.
 */
#include "content/crosspromo/BubbleFieldTemplate.h"

#include "content/crosspromo/PromoArt.h"
#include "content/hud/HudStyle.h"
#include "crosspromo/AdBubbleEventHandler.h"
#include "crosspromo/AdBubbleUIController.h"
#include "crosspromo/BackgroundController.h"
#include "crosspromo/BubbleAnimator.h"
#include "crosspromo/BubbleButton.h"
#include "crosspromo/BubbleChildController.h"
#include "crosspromo/BubbleController.h"
#include "crosspromo/Collider2D.h"
#include "crosspromo/CrossPromotionController.h"
#include "crosspromo/UnscaledPhysicsController.h"
#include "crosspromo/UnscaledPhysicsObject.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/GuiShapes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace KeloLib::KeloAds::CrossPromotion;
namespace gui = engine::gui;

namespace {

// The field's objects, its camera and the collision rule in BuildField all go by this layer, so
// they must keep using the same number.
constexpr int kBubbleLayer = 27;
constexpr const char* kCameraName = "CrossPromotionCamera";
// Far from every scene's own objects, so no game ray or body ever meets a bubble.
const Vector3 kFieldOrigin{0, 2000, 0};
// The bubble's parts are 256 px pictures drawn one bubble diameter across.
constexpr float kDiameter = 1.2f;
// 256 px at 213.3 px per unit come out 1.2 units wide, so the parts follow kDiameter when it
// changes.
constexpr float kPartsPerUnit = 256 / kDiameter;

// Adds one sprite as a child at the parent's centre. Order and z are passed together, and
// BuildBubble steps both from part to part so that they give the same stacking. The sprite may be
// null, as it is for the picture, whose renderer starts without an image.
engine::SpriteRenderer* Part(engine::Transform* parent, const char* name, std::shared_ptr<engine::Sprite> sprite,
                             int order, float z) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition({0, 0, z});
    auto* r = go->AddComponent<engine::SpriteRenderer>(std::move(sprite));
    r->sortingOrder = order;
    return r;
}

// The 3D and 2D bubbles differ only in the root's name, the collider type and the is3D flag. Both
// colliders have a radius of 0.6, half the drawn width.
GameObject* BuildBubble(bool is3D) {
    engine::BuildScope scope;
    GameObject* root = GameObject::Create(is3D ? "Bubble" : "Bubble2D");
    root->setTag("Bubble");
    if (is3D)
        root->AddComponent<engine::SphereCollider>()->setRadius(kDiameter / 2);
    else
        root->AddComponent<CircleCollider2D>()->radius = kDiameter / 2;
    auto* body = root->AddComponent<UnscaledPhysicsObject>();
    body->is3D = is3D;
    auto* bubble = root->AddComponent<BubbleController>();
    root->AddComponent<AdBubbleEventHandler>();
    auto* animator = root->AddComponent<BubbleAnimator>();
    // Throws and launches settle in a fraction of a second; the drift keeps them moving.
    bubble->drag = 16;
    // This is 1.08, a radius of 0.54. The white ring runs from 0.525 to 0.595 (112 to 127 px of
    // its picture), so an edge at 0.54 lies beneath it and leaves no gap.
    bubble->pictureDiameter = kDiameter * 0.9f;

    engine::Transform* t = &root->transform();
    engine::SpriteRenderer* picture = Part(t, "picture", nullptr, 20, 0);
    engine::SpriteRenderer* ring = Part(t, "ring", promoart::BubbleRing(kPartsPerUnit), 21, -0.01f);
    engine::SpriteRenderer* shine = Part(t, "shine", promoart::BubbleShine(kPartsPerUnit), 22, -0.02f);
    engine::SpriteRenderer* pop = Part(t, "pop", promoart::BubblePop(kPartsPerUnit), 23, -0.03f);
    // Starts invisible. The controller and the animator both receive this renderer below.
    pop->color.a = 0;
    // Five times the pixels per unit makes the same shine picture a fifth as wide, 1.2 / 5 = 0.24
    // units. The different value also gives it its own stored sprite beside the full-size shine.
    engine::SpriteRenderer* sparkle = Part(t, "sparkle", promoart::BubbleShine(kPartsPerUnit * 5), 24, -0.04f);
    // Replaces the centred position that Part gave it: 0.42 of 1.2 puts it 0.504 to the right,
    // inside the bubble's radius of 0.6. The z has to be repeated because the whole vector is
    // overwritten.
    sparkle->transform().setLocalPosition({kDiameter * 0.42f, 0, -0.04f});
    auto* spin = sparkle->gameObject().AddComponent<BubbleChildController>();
    spin->_rotate = true;
    spin->_rotationSpeed = 40;

    // The controller and the animator refer to the same four renderers through differently named
    // fields, so replacing a part means changing both groups.
    bubble->_adSpriteRenderer = engine::Ref<engine::SpriteRenderer>(picture);
    bubble->m_outsideBubbleImage = engine::Ref<engine::SpriteRenderer>(ring);
    bubble->m_outsideShineImage = engine::Ref<engine::SpriteRenderer>(shine);
    bubble->m_popBubbleImage = engine::Ref<engine::SpriteRenderer>(pop);
    animator->picture = engine::Ref<engine::SpriteRenderer>(picture);
    animator->pop = engine::Ref<engine::SpriteRenderer>(pop);
    animator->ringSprite = engine::Ref<engine::SpriteRenderer>(ring);
    animator->shineSprite = engine::Ref<engine::SpriteRenderer>(shine);
    return root;
}

// A round button of the field: a disc with a thin ring, hit over `touch` (a square), its press bound
// to `onRelease`.
BubbleButton* RoundButton(engine::Transform* parent, const char* name, Vector3 pos, float radius, float touch,
                          int order, std::function<void(BubbleButton&)> onRelease) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition(pos);
    engine::MeshBuilder face;
    gui::AddDisc(face, {0, 0}, radius, Color(0.05f, 0.07f, 0.12f, 0.92f), 0, 32);
    gui::AddRing(face, {0, 0}, radius * 0.84f, radius, hudstyle::kAccentCool, -0.001f, 32);
    gui::MeshChild(&go->transform(), "face", face, order);
    // The touch square is set apart from the drawn radius so that small buttons are easier to hit:
    // the info button is 0.84 across but takes touches over 1.0, the close button 0.68 and 0.9.
    go->AddComponent<engine::BoxCollider>()->setSize({touch, touch, 0.2f});
    auto* button = go->AddComponent<BubbleButton>();
    // The handler needs its button, which exists only now, so it is wrapped here. The lambda is
    // stored in the very button it points at, so the raw pointer stays good while it is held
    // there.
    button->_callback = [button, onRelease = std::move(onRelease)] { onRelease(*button); };
    return button;
}

// The info button, in the corner across from the dock while bubbles are out: "i" in a ring.
GameObject* BuildInfoButton(engine::Transform* field) {
    BubbleButton* b =
        RoundButton(field, "InfoButton", {0, 0, -2}, 0.42f, 1.0f, 50, [](BubbleButton& self) { self.InfoPanel(true); });
    gui::Text(&b->transform(), "i", "i", 0.5f, hudstyle::kAccentCool, engine::TextAnchor::MiddleCenter, {0, 0.03f}, 51);
    // Starts hidden. BuildField stores the returned object as _guiInfoButton, which gives the
    // controller its hold on it.
    b->gameObject().SetActive(false);
    return &b->gameObject();
}

// The info panel over the dimmed field: what the bubbles are and how to play with them. It takes every
// touch while it shows: a tap anywhere, or on its close button, closes it and nothing else.
GameObject* BuildInfoPanel(engine::Transform* field) {
    using namespace hudstyle;
    GameObject* panel = GameObject::Create("InfoPanel", field);
    panel->transform().setLocalPosition({0, 0, -3});
    // The shade and the close button share this handler, so it makes no difference which of their
    // overlapping colliders a touch hits.
    auto closes = [](BubbleButton& self) { self.InfoPanel(false); };

    // Wider than the widest screen: the whole field is the panel's.
    GameObject* shade = GameObject::Create("shade", &panel->transform());
    engine::MeshBuilder dim;
    // The mesh and the collider below use the same 40 by 12, so the dimmed area and the area that
    // takes touches agree. Change them together.
    gui::AddRect(dim, {0, 0}, {40, 12}, Color(0.01f, 0.02f, 0.05f, 0.55f), 0.05f);
    gui::AddMesh(shade, dim, 60);
    shade->AddComponent<engine::BoxCollider>()->setSize({40, 12, 0.2f});
    auto* shadeButton = shade->AddComponent<BubbleButton>();
    shadeButton->_callback = [shadeButton, closes] { closes(*shadeButton); };

    const Vector2 card{10.6f, 5.8f};
    engine::MeshBuilder plate;
    gui::AddRoundedRect(plate, {0, 0}, card, 0.4f, Color(0.05f, 0.07f, 0.12f, 1), 0.02f);
    gui::AddRoundedFrame(plate, {0, 0}, card, 0.4f, 0.06f, kAccent, 0.015f);
    gui::MeshChild(&panel->transform(), "card", plate, 61);
    gui::ShadowedText(&panel->transform(), "title", "MORE GAMES FROM OUR GARAGE", 0.46f, kAccent,
                      engine::TextAnchor::MiddleCenter, {0, 2.05f}, 64);
    const char* lines[] = {
        "Every bubble is another game made by the team behind Tarnway.",
        "Tap a bubble to pop it and open that game's store page.",
        "Drag or flick the bubbles to bounce them around.",
        "Tap the dark screen or press Back to put them all away.",
    };
    // The four lines land at 0.95, 0.33, -0.29 and -0.91. A fifth would fall at -1.53, still above
    // the hint at -2.2.
    float y = 0.95f;
    for (const char* line : lines) {
        gui::Text(&panel->transform(), "line", line, 0.3f, kText, engine::TextAnchor::MiddleCenter, {0, y}, 64, false);
        y -= 0.62f;
    }
    gui::Text(&panel->transform(), "hint", "Tap anywhere to close", 0.26f, kCaption, engine::TextAnchor::MiddleCenter,
              {0, -2.2f}, 64, false);

    // The centre is at (4.8, 2.4) on the 10.6 by 5.8 card. With a radius of 0.34 the disc reaches
    // (5.14, 2.74), inside the card's edges at 5.3 and 2.9.
    BubbleButton* close = RoundButton(&panel->transform(), "CloseButton", {card.x / 2 - 0.5f, card.y / 2 - 0.5f, -0.1f},
                                      0.34f, 0.9f, 66, closes);
    engine::MeshBuilder cross;
    const float a = 0.15f, w = 0.035f; // half the cross's reach and half its stroke
    // Each stroke is a four-cornered strip along one diagonal, and the second mirrors the first.
    // With these values the first begins at (-0.185, -0.115) and (-0.115, -0.185). Both list their
    // corners counter-clockwise, which keeps them facing the same way.
    gui::AddPolygon(cross, {{-a - w, -a + w}, {-a + w, -a - w}, {a + w, a - w}, {a - w, a + w}}, kText, -0.01f);
    gui::AddPolygon(cross, {{-a - w, a - w}, {a - w, -a - w}, {a + w, -a + w}, {-a + w, a + w}}, kText, -0.01f);
    gui::MeshChild(&close->transform(), "cross", cross, 67);

    panel->SetActive(false);
    return panel;
}

GameObject* BuildField() {
    engine::BuildScope scope;
    // The loop below covers all 32 layers, this one included, so bubbles do not collide with each
    // other through the engine's physics either. Their motion belongs to the
    // UnscaledPhysicsController added at the end.
    engine::Layers::SetName(kBubbleLayer, "CrossPromotion");
    // Bubbles and their background are touched through rays only; they push nothing.
    for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(kBubbleLayer, layer, true);
    GameObject* root = GameObject::Create("CrossPromotionController");
    root->setLayer(kBubbleLayer);
    root->transform().setPosition(kFieldOrigin);
    // Over the game's GUI (depth 10), under the fades and the outside services' screens.
    engine::Camera* cam = gui::OverlayCamera(root->transform(), kCameraName, kBubbleLayer, 500);

    // Depth follows the draw order: the background sits at z 2, the field itself at 0, the info
    // button at -2 and the panel at -3.
    GameObject* bg = GameObject::Create("Background", &root->transform());
    bg->transform().setLocalPosition({0, 0, 2});
    auto* bgCollider = bg->AddComponent<engine::BoxCollider>();
    bgCollider->setSize({1, 2, 0.1f});
    // The background starts clear, with alpha 0 below, so its collider starts off too and takes no
    // touches.
    bgCollider->setEnabled(false);
    bg->AddComponent<BackgroundController>()->col = engine::Ref<engine::Collider>(bgCollider);
    engine::SpriteRenderer* shade = Part(&bg->transform(), "shade", promoart::WhiteSquare(), 0, 0);
    // The white square is one unit wide, so this scale makes the shade 1 by 2, the same as the
    // collider above.
    shade->transform().setLocalScale({1, 2, 1});
    shade->color = Color(0.02f, 0.03f, 0.07f, 0);

    // The count badge: a red disc with the number, beside the dock.
    engine::TextMesh* badge =
        gui::Text(&root->transform(), "Badge", "", 0.3f, Color::White(), engine::TextAnchor::MiddleCenter, {0, 0}, 40);
    engine::MeshBuilder disc;
    gui::AddDisc(disc, {0, 0}, 0.24f, Color::Rgb(230, 50, 50), 0.01f, 24);
    // Order 39 keeps the disc under the number, which draws at 40.
    gui::MeshChild(&badge->transform(), "disc", disc, 39);
    badge->transform().Find("disc")->setLocalPosition({0.55f, 0.55f, 0.01f});

    auto* field = root->AddComponent<CrossPromotionController>();
    field->cameraName = kCameraName;
    field->_guiCamera = engine::Ref<engine::Camera>(cam);
    field->dockPosition = DockPosition::TopLeft;
    // Docked a little further in than the bare corner rule, so the enlarged ring stays on screen.
    field->dockOffset = {-0.4f, 0.4f, 0};
    field->bubbleInitialScale = 1;
    // At this scale a bubble of 1.2 units measures 2.64 across.
    field->bubbleFinalScale = 2.2f;
    field->background = engine::Ref<GameObject>(bg);
    field->backgroundAlpha = 0.6f;
    field->popUp = engine::Ref<engine::TextMesh>(badge);
    field->_guiInfoButton = engine::Ref<GameObject>(BuildInfoButton(&root->transform()));
    field->_guiInfoAd = engine::Ref<GameObject>(BuildInfoPanel(&root->transform()));
    // Both templates must be registered by the time this runs, and a new name has to be changed
    // here and in RegisterBubbleField alike.
    field->bubbleTemplate = engine::Engine::Current().templates().Get("Bubble");
    field->bubbleTemplate2D = engine::Engine::Current().templates().Get("Bubble2D");
    root->AddComponent<AdBubbleUIController>();
    root->AddComponent<UnscaledPhysicsController>()->_timeStep = 1.f / 30;
    // Has to stay after the last child is added: the children are created without a layer of their
    // own choosing, and this call moves the whole tree to the bubble layer.
    root->SetLayerRecursively(kBubbleLayer);
    return root;
}

} // namespace

void RegisterBubbleField(engine::Engine& engine) {
    engine.templates().Register("Bubble", [] { return BuildBubble(true); });
    engine.templates().Register("Bubble2D", [] { return BuildBubble(false); });
    engine.templates().Register("CrossPromotionController", [] { return BuildField(); });
}

// The field outlives scene loads, so a later visit to a menu finds the first one and builds
// nothing. Callers must be ready for the null this returns.
GameObject* AddBubbleField() {
    if (engine::FindObjectOfType<CrossPromotionController>(true)) return nullptr;
    return engine::Instantiate(engine::Engine::Current().templates().Get("CrossPromotionController"));
}
