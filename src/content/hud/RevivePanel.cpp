/*
 * Builds the card that offers to continue a race for coins or for a video, and hands its working
 * parts to GuiRevive. BuildRevivePanel puts a card under the root and hangs the backdrop, plate,
 * texts and three buttons on it. Face paints the looks of the accept buttons into textures,
 * AcceptButton gives them to an EffectButton, and the icon helpers add flat shapes to a
 * MeshBuilder that becomes one object. Stacking uses sorting orders between objects and small z
 * steps inside a mesh, where the smaller z is nearer. The layer is set after the children exist,
 * and GuiRevive is attached last.
 */
#include "content/hud/RevivePanel.h"

#include "content/hud/HudStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/GuiShapes.h"
#include "engine/gui/NumberText.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "hud/GuiRevive.h"
#include "menus/ButtonEffect.h"
#include "menus/EffectButton.h"
#include "race/Common.h"
#include "race/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
using engine::gui::Layout;
using namespace hudstyle;
namespace gui = engine::gui;

namespace {

// Draw order inside the card: backdrop, card, focus glow, button faces, icons, labels.
constexpr int kOrderDim = 20;
constexpr int kOrderCard = 21;
// Above the card but below the button shadows and faces, so a button covers the middle of the glow
// and what reaches past its edge stays visible.
constexpr int kOrderGlow = 22;
constexpr int kOrderShadow = 23;
constexpr int kOrderFace = 24;
constexpr int kOrderIcon = 26;
constexpr int kOrderText = 28;

// Smaller z is nearer: the buttons stand 0.1 in front of the card, and the "OR" badge goes a
// little further forward from kButtonZ.
constexpr float kCardZ = -0.5f;
constexpr float kButtonZ = -0.1f;
constexpr float kColliderDepth = 0.2f;
// Texture resolution of the painted faces: the 5 x 2.7 accept button becomes 320 x 173 pixels, the
// height being 172.8 rounded up.
constexpr float kFacePixelsPerUnit = 64.f;

const Vector2 kCardSize(12.f, 7.6f);
const Vector2 kAcceptSize(5.f, 2.7f);
const Vector2 kDeclineSize(3.8f, 0.95f);
constexpr float kAcceptY = -0.15f;
// The accept buttons sit at plus and minus this x. Being 5 wide they run from 0.25 to 5.25 on each
// side, which leaves a gap of 0.5 between them and 0.75 to the card's edge.
constexpr float kAcceptX = 2.75f;

const Color kCoinTop = Color::Rgb(255, 206, 84), kCoinBottom = Color::Rgb(236, 142, 18);
const Color kVideoTop = Color::Rgb(72, 214, 118), kVideoBottom = Color::Rgb(22, 150, 72);
const Color kOffTop = Color::Rgb(92, 96, 108), kOffBottom = Color::Rgb(62, 66, 78);
const Color kInk = Color::Rgb(40, 26, 6); // dark text on the amber face

Color Brighter(const Color& c, float t) { return Color::Lerp(c, Color::White(), t); }

// A button face painted into a texture: a rounded plate with a top-to-bottom gradient, a soft gloss
// on its upper half and a bright rim. EffectButton swaps whole sprites, so each look is one of these.
std::shared_ptr<engine::Sprite> Face(Vector2 size, const Color& top, const Color& bottom, const Color& rim) {
    // The same scale goes to Sprite::Create below, so the sprite comes out at `size` in world
    // units, give or take the rounding up to whole pixels.
    const float ppu = kFacePixelsPerUnit;
    const int w = static_cast<int>(std::ceil(size.x * ppu)), h = static_cast<int>(std::ceil(size.y * ppu));
    const float radius = std::min(size.x, size.y) * 0.22f, rimWidth = 0.06f;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w * h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Units from the centre, y up (texture rows run from the top).
            const float ux = (x + 0.5f) / ppu - size.x * 0.5f, uy = size.y * 0.5f - (y + 0.5f) / ppu;
            // Distance to a rounded box: fold the point into one quarter and measure from the
            // centre of the corner circle. Both values are negative in the middle part, and both
            // are positive only in a corner region.
            const float qx = std::fabs(ux) - (size.x * 0.5f - radius), qy = std::fabs(uy) - (size.y * 0.5f - radius);
            const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
            // The first term counts outside the inner box, the second inside it. At the centre of
            // a 5 x 2.7 face the radius is 0.594, qx is -1.906 and qy is -0.756, so d is -0.756 -
            // 0.594 = -1.35, the distance to the top edge.
            const float d = outside + std::min(std::max(qx, qy), 0.f) - radius; // < 0 inside
            // Turns the distance into an edge one pixel wide: half a pixel inside gives 1, on the
            // outline 0.5, half a pixel outside 0.
            const float cover = std::clamp(0.5f - d * ppu, 0.f, 1.f);
            const float v = std::clamp(uy / size.y + 0.5f, 0.f, 1.f);
            Color c = Color::Lerp(bottom, top, v);
            // The gloss starts at nothing on the middle line and reaches 16% white at the top
            // edge, so no seam shows where it begins.
            if (uy > 0) c = Color::Lerp(c, Color::White(), 0.16f * uy / (size.y * 0.5f));
            // Reaches 1 within rimWidth of the outline, with the same one-pixel blend on its inner
            // side.
            const float onRim = std::clamp((d + rimWidth) * ppu + 0.5f, 0.f, 1.f);
            // The rim's alpha is only the strength of the tint. It never makes the plate
            // see-through, because the pixel's alpha comes from `cover` alone.
            c = Color::Lerp(c, Color(rim.r, rim.g, rim.b, 1), onRim * rim.a);
            std::uint8_t* p = &pixels[static_cast<size_t>(y * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
            // Colour is stored without being multiplied by coverage, so the edge pixels keep the
            // full rim tint and do not darken.
            p[3] = static_cast<std::uint8_t>(std::lround(cover * 255));
        }
    }
    return engine::Sprite::Create(engine::Texture::FromPixels(w, h, pixels.data()), ppu);
}

GameObject* Group(Transform* parent, const char* name, float x, float y, float z = 0) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition({x, y, z});
    return go;
}

// An accept button: a collider, a drop shadow and a face whose three looks the EffectButton swaps.
GameObject* AcceptButton(Transform* card, const char* name, float x, const Color& top, const Color& bottom) {
    GameObject* go = Group(card, name, x, kAcceptY, kButtonZ);
    // The collider belongs to the button object and not to the face, and has the size of the plate
    // without its shadow.
    go->AddComponent<engine::BoxCollider>()->setSize({kAcceptSize.x, kAcceptSize.y, kColliderDepth});
    MeshBuilder shadow;
    gui::AddRoundedRect(shadow, {0, -0.1f}, kAcceptSize + Vector2(0.08f, 0.04f), 0.6f, Color(0, 0, 0, 0.45f), 0.01f);
    gui::MeshChild(&go->transform(), "shadow", shadow, kOrderShadow);
    GameObject* face = Group(&go->transform(), "face", 0, 0);
    face->AddComponent<engine::SpriteRenderer>()->sortingOrder = kOrderFace;
    auto* effect = go->AddComponent<EffectButton>();
    // Must match the name of the child created above, since the effect is given the face by name
    // and not by pointer. The renderer gets no sprite here; the looks are handed over in _Img.
    effect->_Name_Obj_Sprite = "face";
    // The index picks the look: 0 normal, 1 pressed, 2 greyed out. The rim's strength changes with
    // it, from 0.30 to 0.9 and down to 0.12.
    effect->_Img[0] = Face(kAcceptSize, top, bottom, Color(1, 1, 1, 0.30f));
    effect->_Img[1] = Face(kAcceptSize, Brighter(top, 0.25f), Brighter(bottom, 0.2f), Color(1, 1, 1, 0.9f));
    effect->_Img[2] = Face(kAcceptSize, kOffTop, kOffBottom, Color(1, 1, 1, 0.12f));
    return go;
}

// A gold coin with a rim and a stamped centre, fitting a box of `size`.
void AddCoinIcon(MeshBuilder& b, Vector2 c, float size, float z) {
    // The layers are spaced 0.001 apart in z from the shadow at the back to the star at `z`. Radii
    // are fractions of r, so the coin scales as a whole, though its shadow falls slightly outside
    // the box.
    const float r = size * 0.5f;
    gui::AddDisc(b, c + Vector2(0.04f, -0.06f) * size, r, Color(0, 0, 0, 0.28f), z + 0.003f, 40);
    gui::AddDisc(b, c, r, Color::Rgb(120, 72, 8), z + 0.002f, 40);
    gui::AddDisc(b, c, r * 0.88f, Color::Rgb(255, 222, 96), z + 0.001f, 40);
    gui::AddRing(b, c, r * 0.66f, r * 0.73f, Color::Rgb(196, 132, 18), z, 0, 360, 36);
    // A five-pointed star: the inner pentagon and one triangle per point (the shapes must be convex).
    const Color star = Color::Rgb(196, 132, 18);
    Vector2 outer[5], inner[5];
    for (int i = 0; i < 5; ++i) {
        // Outer points start straight up at 90 degrees and step by 72; each inner point lies 36
        // degrees after its outer one.
        const float a = (90.f + 72.f * i) * 0.017453292f, ai = a + 36.f * 0.017453292f;
        outer[i] = c + Vector2(std::cos(a), std::sin(a)) * (r * 0.52f);
        inner[i] = c + Vector2(std::cos(ai), std::sin(ai)) * (r * 0.21f);
    }
    gui::AddPolygon(b, {inner[0], inner[1], inner[2], inner[3], inner[4]}, star, z);
    // The point at outer[i] stands between inner[i - 1] and inner[i], and (i + 4) % 5 is i - 1
    // wrapped round. For i = 0 that takes inner[4] at 54 degrees and inner[0] at 126, either side
    // of the tip at 90.
    for (int i = 0; i < 5; ++i) gui::AddPolygon(b, {inner[(i + 4) % 5], outer[i], inner[i]}, star, z);
}

// A round play sign: a pale disc, a rim and a triangle pointing right.
void AddPlayIcon(MeshBuilder& b, Vector2 c, float size, float z) {
    const float r = size * 0.5f;
    gui::AddDisc(b, c, r, Color(1, 1, 1, 0.18f), z + 0.002f, 40);
    gui::AddRing(b, c, r * 0.86f, r, Color(1, 1, 1, 0.95f), z + 0.001f, 0, 360, 40);
    const Vector2 tip = c + Vector2(0.36f, 0) * size;
    // The left corners lie about 0.42 of `size` from the centre, just inside the rim's inner edge
    // at 0.43, so the triangle does not touch the ring.
    gui::AddPolygon(b, {c + Vector2(-0.22f, 0.36f) * size, tip, c + Vector2(-0.22f, -0.36f) * size}, Color::White(), z);
}

// The glow the keyboard focus moves behind a button (a unit plate the screen stretches).
GameObject* FocusGlow(Transform* card) {
    MeshBuilder b;
    gui::AddRoundedRect(b, {0, 0}, {1, 1}, 0.16f, Color(kAccentCool.r, kAccentCool.g, kAccentCool.b, 0.65f));
    GameObject* go = gui::MeshChild(card, "Highlight", b, kOrderGlow);
    // Starts hidden; the panel gets this object as its `highlight`.
    go->SetActive(false);
    return go;
}

} // namespace

engine::GameObject* BuildRevivePanel() {
    const Layout l = hudstyle::ScreenLayout();
    GameObject* root = GameObject::Create("GuiRevive");
    // The card is laid out in plain world units; the root's stretch (set by the screen) is undone here.
    GameObject* card = GameObject::Create("card", &root->transform());
    l.Place(card, 0, 0.1f, kCardZ);
    Transform* t = &card->transform();

    MeshBuilder dim;
    // The card is placed 0.1 above the middle, so the backdrop is shifted 0.1 down to stay centred
    // on the screen.
    gui::AddRect(dim, {0, -0.1f}, DimSize(l), Color(0.02f, 0.03f, 0.06f, 0.8f), 0.3f);
    gui::MeshChild(t, "dim", dim, kOrderDim);
    MeshBuilder plate;
    gui::AddRoundedRect(plate, {0, -0.12f}, kCardSize + Vector2(0.1f, 0.1f), 0.42f, Color(0, 0, 0, 0.4f), 0.002f);
    gui::AddRoundedRect(plate, {0, 0}, kCardSize, 0.4f, Color(0.05f, 0.07f, 0.12f, 0.95f));
    gui::AddRoundedFrame(plate, {0, 0}, kCardSize, 0.4f, 0.05f, Color(kGas.r, kGas.g, kGas.b, 0.75f), -0.001f);
    gui::AddRoundedRect(plate, {0, 2.28f}, {2.4f, 0.08f}, 0.04f, kGas, -0.002f);
    gui::MeshChild(t, "plate", plate, kOrderCard);

    gui::ShadowedText(t, "title", "CONTINUE?", 0.95f, kText, TextAnchor::MiddleCenter, {0, 2.95f}, kOrderText);
    // Used when no Game exists. Otherwise the score is read once, while the panel is being built,
    // and this code does not refresh it later.
    std::string caption = "Keep your score and drive on";
    if (const Game* game = Game::Find())
        caption = "Keep your " + gui::NumberText::N0(game->_score) + " points and drive on";
    gui::Text(t, "caption", caption, 0.32f, kCaption, TextAnchor::MiddleCenter, {0, 1.82f}, kOrderText, false);

    // Pay with coins: the price on an amber face, the balance under the button.
    GameObject* coins = AcceptButton(t, "btn_reviveCoins_yes", -kAcceptX, kCoinTop, kCoinBottom);
    MeshBuilder coinIcon;
    AddCoinIcon(coinIcon, {-1.45f, 0.05f}, 1.35f, -0.01f);
    gui::MeshChild(&coins->transform(), "icon", coinIcon, kOrderIcon);
    // The price also comes from Common::revive_coins at build time, so a later change of that
    // value does not reach this label.
    gui::Text(&coins->transform(), "price", gui::NumberText::N0(Common::revive_coins), 0.7f, kInk,
              TextAnchor::MiddleCenter, {0.62f, 0.3f}, kOrderText);
    gui::Text(&coins->transform(), "unit", "COINS", 0.32f, kInk, TextAnchor::MiddleCenter, {0.62f, -0.42f}, kOrderText);
    // Left empty here and passed to GuiRevive as _labelBalance. It hangs on the card, not the
    // button, 0.38 below the button's lower edge: -0.15 - 1.35 - 0.38 = -1.88.
    engine::TextMesh* balance = gui::Text(t, "balance", "", 0.3f, kCaption, TextAnchor::MiddleCenter,
                                          {-kAcceptX, kAcceptY - kAcceptSize.y * 0.5f - 0.38f}, kOrderText, false);

    // Watch a video: a play sign on a green face, what it costs under the button.
    GameObject* video = AcceptButton(t, "btn_reviveVideo_yes", kAcceptX, kVideoTop, kVideoBottom);
    MeshBuilder playIcon;
    AddPlayIcon(playIcon, {-1.45f, 0.05f}, 1.35f, -0.01f);
    gui::MeshChild(&video->transform(), "icon", playIcon, kOrderIcon);
    gui::Text(&video->transform(), "free", "FREE", 0.7f, kText, TextAnchor::MiddleCenter, {0.62f, 0.3f}, kOrderText);
    gui::Text(&video->transform(), "what", "WATCH VIDEO", 0.3f, kText, TextAnchor::MiddleCenter, {0.62f, -0.42f},
              kOrderText);
    engine::TextMesh* videoNote = gui::Text(t, "video_note", "", 0.3f, kCaption, TextAnchor::MiddleCenter,
                                            {kAcceptX, kAcceptY - kAcceptSize.y * 0.5f - 0.38f}, kOrderText, false);

    // The two ways meet at an "OR" badge.
    MeshBuilder orBadge;
    // With a radius of 0.42 the badge is wider than the 0.5 gap and overlaps each button by 0.17,
    // so it needs a nearer z and an order above the icons.
    gui::AddDisc(orBadge, {0, kAcceptY}, 0.42f, Color(0.05f, 0.07f, 0.12f, 1), 0, 32);
    gui::AddRing(orBadge, {0, kAcceptY}, 0.37f, 0.42f, Color(1, 1, 1, 0.35f), -0.001f, 0, 360, 32);
    // The height is already in the mesh's vertices, so the object stays at y 0 and only its z
    // moves.
    gui::MeshChild(t, "or_badge", orBadge, kOrderText - 1)->transform().setLocalPosition({0, 0, kButtonZ - 0.05f});
    // Here the height is in the transform, and setLocalPosition replaces the whole position, so
    // kAcceptY has to be given again.
    gui::Text(t, "or", "OR", 0.3f, kCaption, TextAnchor::MiddleCenter, {0, kAcceptY}, kOrderText)
        ->transform()
        .setLocalPosition({0, kAcceptY, kButtonZ - 0.08f});

    // Decline: a quiet button at the bottom of the card.
    GameObject* no = Group(t, "btn_revive_no", 0, -3.0f, kButtonZ);
    no->AddComponent<engine::BoxCollider>()->setSize({kDeclineSize.x, kDeclineSize.y, kColliderDepth});
    MeshBuilder noPlate;
    gui::AddRoundedRect(noPlate, {0, 0}, kDeclineSize, 0.3f, Color(0.09f, 0.11f, 0.17f, 0.95f));
    gui::AddRoundedFrame(noPlate, {0, 0}, kDeclineSize, 0.3f, 0.04f,
                         Color(kAccentCool.r, kAccentCool.g, kAccentCool.b, 0.55f), -0.001f);
    gui::MeshChild(&no->transform(), "plate", noPlate, kOrderFace);
    gui::Text(&no->transform(), "label", "NO THANKS", 0.4f, kCaption, TextAnchor::MiddleCenter, {0, 0}, kOrderText);
    no->AddComponent<ButtonEffect>()->_scaleFactor = 0.05f;

    GameObject* glow = FocusGlow(t);
    // Must come after the last child is made: an object added later would keep its own layer and
    // miss the mask set below.
    root->SetLayerRecursively(kGuiLayer);

    auto* panel = root->AddComponent<GuiRevive>();
    panel->Layer = engine::Layers::Mask(kGuiLayer);
    panel->_btn_Yes_Coins = coins;
    panel->_btn_Yes_Video = video;
    panel->_labelBalance = balance;
    panel->_labelVideo = videoNote;
    // The list runs coins, video, decline. The decline button has no field of its own and reaches
    // the panel through this list.
    for (GameObject* b : {coins, video, no}) panel->navButtons.emplace_back(b);
    panel->highlight = glow;
    return root;
}
