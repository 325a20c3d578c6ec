/*
 * Builds two object trees in code: the cross-promotion panel and a black fade sprite with its own
 * camera. The panel builder creates the visible pieces first and hands references to them to the
 * GUI_SplashCrossPromotion component on the root, which the info buttons then call back into.
 * Pictures come from promoart by game code. Both builders are registered as templates by name, and
 * the preview scene calls the panel builder directly.
 */
#include "content/crosspromo/SplashPanelTemplate.h"

#include "content/crosspromo/PromoArt.h"
#include "content/hud/HudStyle.h"
#include "content/menus/MenuKit.h"
#include "crosspromo/FadeEffect.h"
#include "crosspromo/GUI_SplashCrossPromotion.h"
#include "crosspromo/SpriteButtonClicked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/GuiShapes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using namespace hudstyle;
using namespace KeloLib::KeloAds::CrossPromotion;
namespace hs = engine::gui;
namespace gui = engine::gui;

namespace {

// The shade's layer and the fade camera's culling mask both come from this number, so they stay
// matched.
constexpr int kFadeLayer = 26;
// Sets the picture's width, the spacing of the slots and the width of their touch area together.
constexpr float kPictureWidth = 4.4f;

// Scales the object evenly so that the sprite comes out `width` wide in the parent's units. A
// banner of 384 px at 80 px per unit is 4.8 units wide, so a width of 4.4 gives a scale of about
// 0.917. A null sprite or one without width skips the scaling, which also avoids a division by
// zero.
GameObject* SpriteChild(engine::Transform* parent, const char* name, const std::shared_ptr<engine::Sprite>& sprite,
                        Vector3 pos, float width, int order) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition(pos);
    auto* r = go->AddComponent<engine::SpriteRenderer>(sprite);
    r->sortingOrder = order;
    if (sprite && sprite->size().x > 0) go->transform().setLocalScale(Vector3(width / sprite->size().x));
    return go;
}

// A sprite button: the face with a collider over `touchSize` (face units) and a label on it.
SpriteButtonClicked* FaceButton(engine::Transform* parent, const char* name,
                                const std::shared_ptr<engine::Sprite>& face, Vector3 pos, float width,
                                const char* label, Vector2 touchSize, Vector2 touchCentre, int order) {
    GameObject* go = SpriteChild(parent, name, face, pos, width, order);
    // The collider and label live in the face's scaled space, so sizes meant in the parent's units
    // are divided by s. At s = 0.5 a touch width of 4.4 is stored as 8.8 and comes out as 4.4
    // again.
    const float s = go->transform().localScale().x;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setSize({touchSize.x / s, touchSize.y / s, 0.2f / s});
    box->setCenter({touchCentre.x / s, touchCentre.y / s, 0});
    if (label && *label) {
        engine::TextMesh* t = gui::Text(&go->transform(), "label", label, 0.34f / s, kText,
                                        engine::TextAnchor::MiddleCenter, {0, 0.04f / s}, order + 2);
        // Sets the position again with a depth, bringing the label slightly in front of the face.
        t->gameObject().transform().setLocalPosition({0, 0.04f / s, -0.01f / s});
    }
    auto* button = go->AddComponent<SpriteButtonClicked>();
    button->_spriteBtn = engine::Ref<engine::SpriteRenderer>(go->GetComponent<engine::SpriteRenderer>());
    return button;
}

} // namespace

// Sorting orders rise from back to front: dimming 30, plate 31, pictures 33, slot buttons 34,
// Continue 38, info card 40 and its text 45. FaceButton puts a label two above its face, so a new
// piece has to allow for that.
GameObject* BuildSplashCrossPromotion() {
    engine::BuildScope scope;
    menukit::PrepareGuiLayer();
    const gui::Layout l = hudstyle::ScreenLayout();
    GameObject* root = GameObject::Create("GUI_SplashCrossPromotion");
    root->transform().setPosition({0, 0, -3});
    auto* panel = root->AddComponent<GUI_SplashCrossPromotion>();

    // Dims the loading screen and takes its touches.
    engine::MeshBuilder dim;
    // One unit wider than the screen on every side, so no bright edge shows.
    hs::AddRect(dim, {0, 0}, {l.halfW * 2 + 2, l.halfH * 2 + 2}, Color(0, 0, 0, 0.55f), 0.05f);
    gui::MeshChild(&root->transform(), "dim", dim, 30);

    GameObject* card = GameObject::Create("PanelCrossPromotion", &root->transform());
    // Leaves half a unit free on each side of the screen, up to a width of 12.6. A halfW of 6
    // gives 11, while a halfW of 8 would give 15 and is capped.
    const float cardW = std::min(l.halfW * 2 - 1.0f, 12.6f), cardH = 6.6f;
    engine::MeshBuilder plate;
    hs::AddRoundedRect(plate, {0, 0.5f}, {cardW, cardH}, 0.4f, Color(0.05f, 0.07f, 0.12f, 0.95f), 0.02f);
    hs::AddRoundedFrame(plate, {0, 0.5f}, {cardW, cardH}, 0.4f, 0.06f, kAccent, 0.015f);
    gui::MeshChild(&card->transform(), "plate", plate, 31);
    gui::ShadowedText(&card->transform(), "title", "MORE GAMES FROM OUR GARAGE", 0.46f, kAccent,
                      engine::TextAnchor::MiddleCenter, {0, 3.25f}, 36);

    // Distance between the slot centres: 5.0 normally, or half the card once it is narrower than
    // 10. A card 9 wide gives 4.5, placing the slots at -2.25 and 2.25.
    const float gap = std::min(kPictureWidth + 0.6f, cardW / 2);
    const std::vector<promoart::SisterGame>& games = promoart::SisterGames();
    // The remainder below repeats games when there are fewer than slots. The list must hold at
    // least one game, since a remainder by zero is undefined.
    for (int i = 0; i < GUI_SplashCrossPromotion::kSlots; ++i) {
        // Slot 0 goes left and any other goes right, so this layout suits two slots; a third would
        // land on the second.
        const float x = (i == 0 ? -0.5f : 0.5f) * gap;
        GameObject* slot = GameObject::Create("slot" + std::to_string(i), &card->transform());
        slot->transform().setLocalPosition({x, 0.5f, 0});
        // Scene content until the order fills the slot: the first games the scene knows.
        const promoart::SisterGame& g = games[static_cast<std::size_t>(i) % games.size()];
        GameObject* picture = SpriteChild(&slot->transform(), "picture", promoart::SisterGamePicture(g.code),
                                          {0, 0.35f, -0.01f}, kPictureWidth, 33);
        // The whole slot opens the game: picture and button alike.
        SpriteButtonClicked* button =
            FaceButton(&slot->transform(), "button", promoart::SisterGameButton(g.code), {0, -2.15f, -0.02f}, 3.0f,
                       "PLAY FREE", {kPictureWidth, 4.0f}, {0, 1.25f}, 34);
        // Entries are added in slot order, the left one first, each pairing a slot's picture with
        // its button.
        panel->_adsButton.push_back(
            {engine::Ref<engine::SpriteRenderer>(picture->GetComponent<engine::SpriteRenderer>()),
             engine::Ref<SpriteButtonClicked>(button)});
    }
    // The panel gets every sister game here, not just those in the slots. promoart keeps its
    // pictures, so asking for them again does not paint them twice.
    std::vector<crossPromotionAdsButton> known;
    known.reserve(games.size());
    for (const promoart::SisterGame& g : games)
        known.push_back({g.code, promoart::SisterGamePicture(g.code), promoart::SisterGameButton(g.code), g.url});
    panel->_adsInfo = std::move(known);

    // The info panel: what these games are; a tap anywhere on it closes it.
    GameObject* info = GameObject::Create("PanelInfo", &root->transform());
    // The negative depth puts the info panel in front of the card and the Continue button.
    info->transform().setLocalPosition({0, 0, -0.5f});
    GameObject* infoCard = SpriteChild(&info->transform(), "info_card", promoart::WhiteSquare(), {0, 0.5f, 0}, 1, 40);
    // Replaces the even scale from SpriteChild with the card's own proportions. The 1 x 1 collider
    // is stretched by the same scale and so measures cardW - 0.6 by cardH - 0.6.
    infoCard->transform().setLocalScale({cardW - 0.6f, cardH - 0.6f, 1});
    infoCard->AddComponent<engine::BoxCollider>()->setSize({1, 1, 0.1f});
    auto* closeInfo = infoCard->AddComponent<SpriteButtonClicked>();
    closeInfo->_spriteBtn = engine::Ref<engine::SpriteRenderer>(infoCard->GetComponent<engine::SpriteRenderer>());
    closeInfo->_spriteBtn->color = Color(0.08f, 0.1f, 0.16f, 0.98f);
    // The text hangs under the info object, not under the stretched card, which would distort its
    // letters.
    gui::Text(&info->transform(), "about",
              "Games made by the team behind Tarnway.\nTap a game to open its store page.\n\nTap here to go back.",
              0.36f, kText, engine::TextAnchor::MiddleCenter, {0, 0.4f}, 45, false)
        ->gameObject()
        .transform()
        .setLocalPosition({0, 0.4f, -0.05f});
    // Captures a plain pointer, so the callback must not run after the root carrying the panel
    // component is gone.
    closeInfo->_callback = [panel] { panel->CloseInfoPanel(); };
    panel->_panelInfo = engine::Ref<GameObject>(info);
    panel->_panelCrossPromotion = engine::Ref<GameObject>(card);

    engine::MeshBuilder i;
    hs::AddDisc(i, {0, 0}, 0.34f, Color(1, 1, 1, 0.16f), 0, 28);
    hs::AddRing(i, {0, 0}, 0.28f, 0.34f, kAccentCool, -0.001f, 28);
    GameObject* infoBtn = GameObject::Create("btn_info", &card->transform());
    infoBtn->transform().setLocalPosition({cardW / 2 - 0.55f, 3.3f, -0.03f});
    gui::MeshChild(&infoBtn->transform(), "icon", i, 36);
    gui::Text(&infoBtn->transform(), "i", "i", 0.42f, kAccentCool, engine::TextAnchor::MiddleCenter, {0, 0.02f}, 37);
    // The icon is a mesh, but _spriteBtn refers to a sprite renderer, so a fully transparent
    // square fills that field.
    auto* infoFace = infoBtn->AddComponent<engine::SpriteRenderer>(promoart::WhiteSquare());
    infoFace->color = Color(1, 1, 1, 0);
    infoBtn->AddComponent<engine::BoxCollider>()->setSize({0.8f, 0.8f, 0.2f});
    auto* infoButton = infoBtn->AddComponent<SpriteButtonClicked>();
    infoButton->_spriteBtn = engine::Ref<engine::SpriteRenderer>(infoFace);
    infoButton->_PressEffect = false;
    infoButton->_callback = [panel] { panel->ShowInfoPanel(); };

    // Hangs on the root and not on the card, so switching the card off does not touch it.
    SpriteButtonClicked* cont = FaceButton(&root->transform(), "btn_continue", promoart::ContinueButton(),
                                           {0, -3.85f, -0.05f}, 3.4f, "CONTINUE", {3.4f, 1.0f}, {0, 0}, 38);
    cont->gameObject().SetActive(false);

    // Comes after the last child is created, because the call can reach only children that already
    // exist.
    root->SetLayerRecursively(kGuiLayer);
    info->SetActive(false);
    return root;
}

namespace {

GameObject* BuildFadeEffect() {
    engine::BuildScope scope;
    engine::Layers::SetName(kFadeLayer, "Fade");
    GameObject* root = GameObject::Create("FadeEffect");
    // Far below the origin, so cameras looking at the scene there do not have the shade in view.
    root->transform().setPosition({0, -3000, 0});
    GameObject* camGo = GameObject::Create("FadeCamera", &root->transform());
    camGo->transform().setLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kOrthoSize;
    cam->depth = 900; // over the game and the bubbles, under the outside services' screens
    // Clears depth but not colour, so the picture drawn by lower cameras stays visible through the
    // shade.
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->cullingMask = engine::Layers::Mask(kFadeLayer);
    const gui::Layout l = hudstyle::ScreenLayout();
    GameObject* shade = SpriteChild(&root->transform(), "shade", promoart::WhiteSquare(), {0, 0, 0}, 1, 0);
    // Reaches two units past each screen edge; the size is taken once, from the layout at build
    // time.
    shade->transform().setLocalScale({l.halfW * 2 + 4, l.halfH * 2 + 4, 1});
    auto* r = shade->GetComponent<engine::SpriteRenderer>();
    // Starts fully transparent, so creating the fade does not black out the screen.
    r->color = Color(0, 0, 0, 0);
    auto* fade = root->AddComponent<FadeEffect>();
    fade->_sprite = engine::Ref<engine::SpriteRenderer>(r);
    root->SetLayerRecursively(kFadeLayer);
    return root;
}

} // namespace

void RegisterCrossPromotionSplash(engine::Engine& engine) {
    // Registers builders, not finished objects: each run of a lambda makes a new tree. The names
    // are the keys by which the templates are asked for.
    engine.templates().Register("GUI_SplashCrossPromotion", [] { return BuildSplashCrossPromotion(); });
    engine.templates().Register("FadeEffect", [] { return BuildFadeEffect(); });
}

void BuildCrossPromotionPreview() {
    engine::BuildScope scope;
    menukit::BuildMenuCamera();
    menukit::BuildBackdrop();
    GameObject* panel = BuildSplashCrossPromotion();
    panel->GetComponent<GUI_SplashCrossPromotion>()->Initialize(nullptr);
    // The builder leaves Continue inactive and no launch screen runs here to show it. The name
    // must match the one given in BuildSplashCrossPromotion, as the result of Find is used
    // unchecked.
    panel->transform().Find("btn_continue")->gameObject().SetActive(true);
}
