/*
 * Builds the driving screen as one object tree under a root that carries HUD and LabelsHud.
 * Read-outs pass their text objects to LabelsHud, while buttons and touch areas get a HudButton
 * that points back to HUD and names the control it stands for. Three input layouts are built side
 * by side and handed to HUD as Input1 to Input3. A single Layout, taken at the start, places every
 * group, so the panel fits the screen shape of the moment it is built. The GUI layer is applied to
 * the finished tree at the end.
 */
#include "content/hud/InGamePanel.h"

#include "content/hud/HudIcons.h"
#include "content/hud/HudStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/GuiShapes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "hud/HUD.h"
#include "hud/HudButton.h"
#include "hud/LabelEffect.h"
#include "hud/LabelsHud.h"
#include "hud/LevelBarHealth.h"
#include "hud/ShowBar.h"
#include "race/Configuration.h"

#include <memory>
#include <string>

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

// Draw order among the panel's blended pieces.
constexpr int kOrderArea = 0;
// The gaps between these values are in use: edges and grooves draw at kOrderPlate + 1, banner text
// at kOrderBanner + 2 and the "TIME UP" text at kOrderBanner + 4. Renumbering has to keep those
// slots free.
constexpr int kOrderPlate = 1;
constexpr int kOrderIcon = 3;
constexpr int kOrderText = 5;
constexpr int kOrderBanner = 8;

constexpr float kInset = 0.3f;    // margin to the screen edges
constexpr float kTopY = 4.3f;     // centre line of the top read-outs
constexpr float kButtonZ = -0.3f; // buttons sit in front of the touch areas
constexpr float kAreaZ = 0.2f;
constexpr float kColliderDepth = 0.2f;
// The speed read-out hugs the bottom edge, below the player's car in every chase view.
constexpr float kSpeedHeight = 1.15f;
// HintPill adds this and kSpeedHeight to find the top of the speed plate, so the pill follows when
// either changes.
constexpr float kSpeedInset = 0.12f;

// Parts added under the result are laid out around its centre, so a group moves as a whole. The
// parents used here are the panel root or the unscaled Input and TimeUp objects under it.
GameObject* Group(Transform* parent, const char* name, const Layout& l, float x, float y, float z = 0) {
    GameObject* go = GameObject::Create(name, parent);
    l.Place(go, x, y, z);
    return go;
}

// A read-out plate: translucent backing, a hairline edge and an accent stripe on its left.
void Plate(MeshBuilder& b, Vector2 size, const Color& accent) {
    gui::AddRoundedRect(b, {0, 0}, size, 0.16f, kPlate);
    gui::AddRoundedFrame(b, {0, 0}, size, 0.16f, 0.025f, kPlateEdge, -0.001f);
    // The stripe is 0.36 shorter than the plate to stay clear of the rounded corners: on a plate
    // 1.15 high it is 0.79 long, with 0.18 free at each end. The falling z values put the edge
    // over the backing and the stripe over both.
    gui::AddRoundedRect(b, {-size.x * 0.5f + 0.1f, 0}, {0.07f, size.y - 0.36f}, 0.035f, accent, -0.002f);
}

void AddCollider(GameObject* go, Vector2 size) {
    go->AddComponent<engine::BoxCollider>()->setSize({size.x, size.y, kColliderDepth});
}

// The plates must be the same Material objects that the caller's plate mesh is drawn with, or the
// press tint would not show on that mesh. The button is returned so that the caller can set its
// pressed look.
HudButton* Feedback(GameObject* go, HUD* hud, HUD::Control control,
                    std::initializer_list<std::shared_ptr<engine::Material>> plates) {
    auto* fb = go->AddComponent<HudButton>();
    fb->hud = hud;
    fb->control = control;
    fb->plates.assign(plates.begin(), plates.end());
    return fb;
}

// A round or square on-screen button: a tintable plate, an icon, a collider and press feedback.
GameObject* IconButton(Transform* parent, const char* name, const Layout& l, float x, float y, Vector2 size,
                       float corner, HUD* hud, HUD::Control control, const MeshBuilder& icon,
                       const Color& pressed = Color(kAccent.r, kAccent.g, kAccent.b, 0.8f)) {
    GameObject* go = Group(parent, name, l, x, y, kButtonZ);
    MeshBuilder plate;
    // The plate is white and takes its colour from plateMat alone, so a press can retint it. Edge
    // and icon are separate meshes with their own vertex colours and stay out of the tint. A
    // corner of half the size turns the square into a circle, as the horn does with 0.62 on 1.24.
    gui::AddRoundedRect(plate, {0, 0}, size, corner, Color::White());
    auto plateMat = gui::Flat(kControl);
    gui::MeshChild(&go->transform(), "plate", plate, kOrderPlate, plateMat);
    MeshBuilder edge;
    gui::AddRoundedFrame(edge, {0, 0}, size, corner, 0.035f, Color(1, 1, 1, 0.35f));
    gui::MeshChild(&go->transform(), "edge", edge, kOrderPlate + 1);
    gui::MeshChild(&go->transform(), "icon", icon, kOrderIcon);
    AddCollider(go, size);
    Feedback(go, hud, control, {plateMat})->pressedColor = pressed;
    return go;
}

// A pedal button: the pedal is the plate.
GameObject* PedalButton(Transform* parent, const char* name, const Layout& l, float x, float y, Vector2 size,
                        const Color& tint, const char* caption, HUD* hud, HUD::Control control) {
    GameObject* go = Group(parent, name, l, x, y, kButtonZ);
    MeshBuilder back;
    gui::AddRoundedRect(back, {0, 0}, size, 0.2f, Color::White());
    auto backMat = gui::Flat(kControl);
    gui::MeshChild(&go->transform(), "plate", back, kOrderPlate, backMat);
    MeshBuilder pedal;
    // The pedal is smaller than the button and raised by 0.12 to leave room for the caption. For a
    // button of 1.6 x 2.5 it is 1.24 x 1.88 and spans y from -0.82 to 1.06, which leaves 0.43
    // below it, where the caption sits at -1.05, and 0.19 above. The size must exceed 0.36 x 0.62,
    // or nothing is left for the pedal.
    hudicons::AddPedal(pedal, {0, 0.12f}, size - Vector2(0.36f, 0.62f), Color(tint.r, tint.g, tint.b, 0.9f),
                       Color(0, 0, 0, 0.35f));
    gui::AddRoundedFrame(pedal, {0, 0}, size, 0.2f, 0.04f, Color(tint.r, tint.g, tint.b, 0.8f), -0.003f);
    gui::MeshChild(&go->transform(), "pedal", pedal, kOrderIcon);
    gui::Text(&go->transform(), "caption", caption, 0.22f, kText, TextAnchor::MiddleCenter, {0, -size.y * 0.5f + 0.2f},
              kOrderText);
    AddCollider(go, size);
    Feedback(go, hud, control, {backMat})->pressedColor = Color(tint.r, tint.g, tint.b, 0.75f);
    return go;
}

// A touch area covering part of the screen, with a small marker where the thumb is expected.
GameObject* TouchArea(Transform* parent, const char* name, const Layout& l, float x0, float x1, float y0, float y1,
                      HUD* hud, HUD::Control control, Vector2 markerAt, const MeshBuilder& marker) {
    // The bounds are in panel units and must satisfy x0 < x1 and y0 < y1, since the differences
    // become the collider's size.
    const Vector2 size(x1 - x0, y1 - y0);
    GameObject* go = Group(parent, name, l, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f, kAreaZ);
    AddCollider(go, size);
    // A faint wash over the whole area lights up while it is held.
    MeshBuilder wash;
    gui::AddRect(wash, {0, 0}, size, Color::White());
    // Alpha 0 keeps the wash invisible at rest; the mesh is there all the time and only its
    // material colour has to change.
    auto washMat = gui::Flat(Color(1, 1, 1, 0.0f));
    gui::MeshChild(&go->transform(), "wash", wash, kOrderArea, washMat);
    // BuildInGamePanel finds this child by the name "marker" to hang a caption under it, so the
    // two strings must stay equal.
    GameObject* m = gui::MeshChild(&go->transform(), "marker", marker, kOrderIcon);
    // markerAt is in panel units like the bounds, so the area's centre is subtracted to get a
    // local position. For an area from x = -8 to 0 and a marker at -6.6, the centre is -4 and the
    // local x is -2.6.
    m->transform().setLocalPosition({markerAt.x - (x0 + x1) * 0.5f, markerAt.y - (y0 + y1) * 0.5f, -0.01f});
    auto* fb = Feedback(go, hud, control, {washMat});
    // Areas set the mix and the scale as well as the colour, whereas the buttons above keep
    // HudButton's defaults for those two.
    fb->pressedColor = Color(1, 1, 1, 0.07f);
    fb->pressedMix = 1.f;
    fb->pressedScale = 0;
    return go;
}

// Returned as an unfinished builder, so that the caller can add arrows to the same mesh; they need
// a z below the ring's -0.001 to lie on top.
MeshBuilder CircleMarker(float radius, const Color& ring) {
    MeshBuilder b;
    gui::AddDisc(b, {0, 0}, radius, kControl, 0, 40);
    gui::AddRing(b, {0, 0}, radius - 0.05f, radius, ring, -0.001f, 0, 360, 40);
    return b;
}

// A counter banner sliding in from one side: caption, value and unit.
GameObject* Banner(Transform* parent, const char* name, const Layout& l, bool fromLeft, float y, const char* caption,
                   const char* unit, const Color& accent, engine::Ref<engine::TextMesh>& label, ShowBar*& bar) {
    // Its width grows with the panel's stretch, so the slide of sx x 3 units always takes it off screen.
    const float w = 2.8f * l.sx, h = 0.95f;
    // Half the width is added to the screen edge, so the banner's outer side lies flush with it
    // and no inset is left.
    const float x = fromLeft ? l.Left(0) + w * 0.5f : l.Right(0) - w * 0.5f;
    GameObject* go = Group(parent, name, l, x, y, -0.1f);
    MeshBuilder b;
    // Square on the screen edge, rounded on the inner side.
    gui::AddRoundedRect(b, {0, 0}, {w, h}, 0.18f, kPlate);
    // A strip 0.2 wide fills the outer side's corners, whose radius is 0.18.
    gui::AddRect(b, {fromLeft ? -w * 0.5f + 0.1f : w * 0.5f - 0.1f, 0}, {0.2f, h}, kPlate);
    const float stripeX = fromLeft ? w * 0.5f - 0.12f : -w * 0.5f + 0.12f;
    gui::AddRoundedRect(b, {stripeX, 0}, {0.08f, h - 0.3f}, 0.04f, accent, -0.002f);
    gui::MeshChild(&go->transform(), "plate", b, kOrderBanner);
    // Text is left-aligned on both sides. A banner on the right has its stripe on the left,
    // reaching 0.16 in from that edge, so its text starts a little further in.
    const float textX = fromLeft ? -w * 0.5f + 0.3f : -w * 0.5f + 0.36f;
    gui::Text(&go->transform(), "caption", caption, 0.22f, accent, TextAnchor::UpperLeft, {textX, h * 0.5f - 0.1f},
              kOrderBanner + 2);
    engine::TextMesh* value = gui::Text(&go->transform(), std::string("Label") + name, "0", 0.48f, kText,
                                        TextAnchor::LowerLeft, {textX, -h * 0.5f + 0.06f}, kOrderBanner + 2);
    // label and bar are outputs: the caller stores them in LabelsHud, which updates the value and
    // shows the banner through them.
    label = value;
    // A null or empty unit adds no text object; the "OVERTAKES" banner uses this because it is a
    // plain count.
    if (unit && *unit) {
        // The unit trails the value, right-aligned at the banner's inner side.
        const float unitX = fromLeft ? w * 0.5f - 0.3f : w * 0.5f - 0.2f;
        gui::Text(&go->transform(), "unit", unit, 0.22f, kCaption, TextAnchor::LowerRight, {unitX, -h * 0.5f + 0.12f},
                  kOrderBanner + 2);
    }
    bar = go->AddComponent<ShowBar>();
    return go;
}

// A small pill above the speed read-out saying how this layout drives.
void HintPill(Transform* parent, const Layout& l, const char* text, const Color& accent, bool tiltIcon) {
    const Vector2 size(2.9f, 0.44f);
    // Stacks the pill on the speed plate: 0.12 inset + 1.15 plate + 0.12 gap + 0.22 half height
    // puts its centre 1.61 above the bottom edge of the screen.
    GameObject* g = Group(parent, "hint", l, 0, -l.halfH + kSpeedInset + kSpeedHeight + 0.12f + size.y * 0.5f, -0.1f);
    MeshBuilder b;
    gui::AddRoundedRect(b, {0, 0}, size, size.y * 0.5f, kPlate);
    gui::MeshChild(&g->transform(), "plate", b, kOrderPlate);
    MeshBuilder icon;
    if (tiltIcon) {
        // A phone held sideways, tipped, with the way it rocks.
        gui::AddRoundedFrame(icon, {0, 0}, {0.42f, 0.24f}, 0.05f, 0.035f, accent);
        // The two arcs are 60 degrees long and centred on 180 and 0 degrees, one at each short end
        // of the phone.
        gui::AddRing(icon, {0, 0}, 0.3f, 0.34f, accent, 0, 150, 60, 10);
        gui::AddRing(icon, {0, 0}, 0.3f, 0.34f, accent, 0, -30, 60, 10);
    } else {
        gui::AddChevron(icon, {-0.08f, 0}, 0.26f, 0.07f, 1, accent);
        gui::AddChevron(icon, {0.08f, 0}, 0.26f, 0.07f, 1, accent);
    }
    GameObject* i = gui::MeshChild(&g->transform(), "icon", icon, kOrderIcon);
    // The icon is an object of its own, so the tilt below turns it about its own centre and leaves
    // the plate and the text level.
    i->transform().setLocalPosition({-size.x * 0.5f + 0.42f, 0, -0.01f});
    if (tiltIcon) i->transform().setLocalEulerAngles({0, 0, 14});
    gui::Text(&g->transform(), "text", text, 0.2f, kText, TextAnchor::MiddleCenter, {0.2f, 0}, kOrderText);
}

} // namespace

// Builds the whole panel in one pass and returns its root. The groups are independent of one
// another except for the shared layout and the HUD and LabelsHud objects, which therefore have to
// exist first. Race mode adds the rival group and changes the distance caption; the rest is the
// same in every mode.
engine::GameObject* BuildInGamePanel() {
    const Layout l = hudstyle::ScreenLayout();
    const bool raceMode = Configuration::Instance()->getGameMode() == eGameMode::Race;

    GameObject* root = GameObject::Create("GuiInGame");
    Transform* rt = &root->transform();
    auto* hud = root->AddComponent<HUD>();
    // This must be the layer given to the tree at the end, so that the mask matches the buttons'
    // colliders.
    hud->Layer = engine::Layers::Mask(kGuiLayer);
    auto* labels = root->AddComponent<LabelsHud>();

    // --- Score, with the health bar under it ---
    {
        const Vector2 size(3.3f, 1.15f);
        GameObject* g = Group(rt, "ScoreGroup", l, l.Left(kInset) + size.x * 0.5f, kTopY);
        MeshBuilder b;
        Plate(b, size, kAccent);
        gui::MeshChild(&g->transform(), "plate", b, kOrderPlate);
        gui::Text(&g->transform(), "caption", "SCORE", 0.24f, kAccent, TextAnchor::UpperLeft,
                  {-size.x * 0.5f + 0.28f, size.y * 0.5f - 0.1f}, kOrderText);
        labels->LabelScore = gui::Text(&g->transform(), "LabelScore", "0", 0.56f, kText, TextAnchor::LowerLeft,
                                       {-size.x * 0.5f + 0.26f, -size.y * 0.5f + 0.06f}, kOrderText);
    }
    {
        const Vector2 size(3.3f, 0.36f);
        // The bar's centre at 3.44 puts its top at 3.62, about 0.1 below the score plate, whose
        // lower edge is at 4.3 - 0.575 = 3.725.
        GameObject* g = Group(rt, "HealthGroup", l, l.Left(kInset) + size.x * 0.5f, kTopY - 0.86f);
        MeshBuilder b;
        gui::AddRoundedRect(b, {0, 0}, size, 0.18f, kPlate);
        gui::AddPlusIcon(b, {-size.x * 0.5f + 0.22f, 0}, 0.2f, kBrake, -0.002f);
        gui::MeshChild(&g->transform(), "track", b, kOrderPlate);
        // The groove starts right of the plus icon at x0 = -1.23 and is 2.74 long, so it ends at
        // 1.51, which is 0.14 short of the plate's right edge.
        const float x0 = -size.x * 0.5f + 0.42f, len = size.x - 0.56f;
        MeshBuilder trackIn;
        gui::AddRoundedRect(trackIn, {x0 + len * 0.5f, 0}, {len, 0.16f}, 0.06f, Color(1, 1, 1, 0.12f));
        gui::MeshChild(&g->transform(), "groove", trackIn, kOrderPlate + 1);
        MeshBuilder fillMesh;
        // The fill runs from its own x = 0 to len instead of around its centre. With the object
        // placed at x0, scaling it in x keeps the left end fixed and shortens the bar from the
        // right. White vertices leave the colour to fillMat.
        gui::AddRoundedRect(fillMesh, {len * 0.5f, 0}, {len, 0.16f}, 0.06f, Color::White());
        auto fillMat = gui::Flat(kGas);
        GameObject* fill = gui::MeshChild(&g->transform(), "fill", fillMesh, kOrderIcon, fillMat);
        fill->transform().setLocalPosition({x0, 0, -0.01f});
        auto* bar = g->AddComponent<LevelBarHealth>();
        bar->_healthBar = fillMat;
        bar->fill = &fill->transform();
        // Start at full health, once the material and the transform it works on are both set.
        bar->setHealth(1);
        labels->levelHealth = bar;
    }

    // --- Timer (the whole group is hidden against the rival) ---
    {
        const Vector2 size(2.7f, 1.3f);
        // Lowered by 0.07 because this plate is taller: its top at 4.23 + 0.65 = 4.88 then lines
        // up with the score plate's at 4.875.
        GameObject* g = Group(rt, "TimerGroup", l, 0, kTopY - 0.07f);
        MeshBuilder b;
        // The plate is white under plateMat so that LabelEffect, which receives this material
        // below, can recolour it without touching the edge or the text.
        gui::AddRoundedRect(b, {0, 0}, size, 0.2f, Color::White());
        auto plateMat = gui::Flat(kPlate);
        gui::MeshChild(&g->transform(), "plate", b, kOrderPlate, plateMat);
        MeshBuilder edge;
        gui::AddRoundedFrame(edge, {0, 0}, size, 0.2f, 0.04f, Color(kAccent.r, kAccent.g, kAccent.b, 0.7f));
        gui::MeshChild(&g->transform(), "edge", edge, kOrderPlate + 1);
        gui::Text(&g->transform(), "caption", "TIME", 0.24f, kAccent, TextAnchor::UpperCenter,
                  {0, size.y * 0.5f - 0.1f}, kOrderText);
        labels->LabelTimer = gui::ShadowedText(&g->transform(), "LabelTimer", "0.0", 0.74f, kText,
                                               TextAnchor::LowerCenter, {0, -size.y * 0.5f + 0.06f}, kOrderText);
        auto* effect = g->AddComponent<LabelEffect>();
        effect->plate = plateMat;
        labels->timeResponse = effect;
    }

    // --- The gap to the rival, in the timer's place (race mode has no clock) ---
    if (raceMode) {
        // Outside race mode this block is skipped, and LabelRivalSide and LabelRivalGap are not
        // set here. The timer group is built in either mode, so LabelTimer and timeResponse are
        // set even when the gap takes its place.
        const Vector2 size(3.0f, 1.15f);
        GameObject* g = Group(rt, "RivalGroup", l, 0, kTopY);
        MeshBuilder b;
        gui::AddRoundedRect(b, {0, 0}, size, 0.2f, kPlate);
        gui::AddRoundedFrame(b, {0, 0}, size, 0.2f, 0.03f, kPlateEdge, -0.001f);
        gui::MeshChild(&g->transform(), "plate", b, kOrderPlate);
        labels->LabelRivalSide =
            gui::Text(&g->transform(), "LabelRivalSide", LabelsHud::Caption(LabelsHud::RivalSide::level), 0.24f,
                      kAccent, TextAnchor::UpperCenter, {0, size.y * 0.5f - 0.1f}, kOrderText);
        labels->LabelRivalGap = gui::ShadowedText(&g->transform(), "LabelRivalGap", "0", 0.56f, kText,
                                                  TextAnchor::LowerCenter, {0, -size.y * 0.5f + 0.06f}, kOrderText);
        gui::Text(&g->transform(), "unit", "M", 0.24f, kCaption, TextAnchor::LowerRight,
                  {size.x * 0.5f - 0.2f, -size.y * 0.5f + 0.14f}, kOrderText);
        labels->rivalAheadColor = kGas;
        labels->rivalBehindColor = Color(1.f, 0.45f, 0.4f); // the brake red, lifted to read on the plate
        labels->rivalLevelColor = kAccent;
    }

    // --- Pause and camera buttons in the top-right corner, distance beside them ---
    {
        const Vector2 size(1.0f, 1.0f);
        const float x = l.Right(kInset) - size.x * 0.5f;
        MeshBuilder pauseIcon;
        hudicons::AddPauseIcon(pauseIcon, {0, 0}, 0.56f, kText);
        IconButton(rt, "btn_pause", l, x, kTopY, size, 0.2f, hud, HUD::Control::Pause, pauseIcon);
        MeshBuilder camIcon;
        hudicons::AddViewSwitchIcon(camIcon, {0, 0}, 0.7f, kText, kAccentCool);
        // The camera button sits 1.2 below the pause button; as both are 1.0 high, a gap of 0.2
        // remains between them.
        GameObject* camButton =
            IconButton(rt, "btn_camara", l, x, kTopY - 1.2f, size, 0.2f, hud, HUD::Control::Camara, camIcon);
        // The view's name beside the button for a moment after each switch.
        engine::TextMesh* view = gui::ShadowedText(&camButton->transform(), "LabelCameraView", "", 0.36f, kText,
                                                   TextAnchor::MiddleRight, {-size.x * 0.5f - 0.2f, 0}, kOrderText);
        // Hidden at the start, as the label has no view name yet; HUD keeps the pointer to it.
        // Being a child of the button, it keeps its place 0.2 to the left of it.
        view->gameObject().SetActive(false);
        hud->_labelCameraView = view;
    }
    {
        const Vector2 size(2.8f, 1.15f);
        // The inset adds up the screen margin, the pause button's width of 1.0 and a gap of 0.25,
        // so widening that button means changing this sum too.
        GameObject* g = Group(rt, "DistanceGroup", l, l.Right(kInset + 1.0f + 0.25f) - size.x * 0.5f, kTopY);
        MeshBuilder b;
        Plate(b, size, kAccentCool);
        gui::MeshChild(&g->transform(), "plate", b, kOrderPlate);
        gui::Text(&g->transform(), "caption", raceMode ? "TO FINISH" : "DISTANCE", 0.24f, kAccentCool,
                  TextAnchor::UpperLeft, {-size.x * 0.5f + 0.28f, size.y * 0.5f - 0.1f}, kOrderText);
        labels->LabelDistance = gui::Text(&g->transform(), "LabelDistance", "0.0", 0.56f, kText, TextAnchor::LowerLeft,
                                          {-size.x * 0.5f + 0.26f, -size.y * 0.5f + 0.06f}, kOrderText);
        gui::Text(&g->transform(), "unit", "KM", 0.24f, kCaption, TextAnchor::LowerRight,
                  {size.x * 0.5f - 0.18f, -size.y * 0.5f + 0.14f}, kOrderText);
    }

    // --- Speed, bottom centre ---
    {
        const Vector2 size(2.7f, kSpeedHeight);
        GameObject* g = Group(rt, "SpeedGroup", l, 0, -l.halfH + kSpeedInset + size.y * 0.5f);
        MeshBuilder b;
        gui::AddRoundedRect(b, {0, 0}, size, 0.22f, kPlate);
        gui::AddRoundedRect(b, {0, size.y * 0.5f - 0.08f}, {size.x - 0.7f, 0.06f}, 0.03f, kAccent, -0.002f);
        gui::MeshChild(&g->transform(), "plate", b, kOrderPlate);
        labels->LabelSpeed = gui::ShadowedText(&g->transform(), "LabelSpeed", "0", 0.8f, kText,
                                               TextAnchor::MiddleCenter, {0, 0.1f}, kOrderText);
        gui::Text(&g->transform(), "unit", "KM/H", 0.2f, kAccent, TextAnchor::LowerCenter, {0, -size.y * 0.5f + 0.07f},
                  kOrderText);
    }

    // --- Counter banners ---
    {
        // bar is reused as the output of each call, so it has to be stored in LabelsHud before the
        // next Banner overwrites it.
        ShowBar* bar = nullptr;
        Banner(rt, "HighSpeedTime", l, true, 1.3f, "HIGH SPEED", "SEC", kAccent, labels->LabelHighSpeedTime, bar);
        labels->HighSpeedTimeBar = bar;
        Banner(rt, "OppositeDistance", l, false, 1.9f, "ONCOMING", "KM", kBrake, labels->LabelOppositeDistance, bar);
        labels->OppositeDistanceBar = bar;
        // The two banners on the right are 1.1 apart and 0.95 high, so they can be out together
        // with a gap of 0.15.
        Banner(rt, "OverTakes", l, false, 0.8f, "OVERTAKES", "", kGas, labels->LabelOverTakes, bar);
        labels->OverTakesBar = bar;
    }

    // --- Horn, right side above the pedals ---
    {
        MeshBuilder icon;
        // Shifted left because the blasts reach beyond the horn's box: at size 0.66 the drawing
        // runs from -0.1 - 0.33 = -0.43 to -0.1 + 0.5 = 0.40, which is nearly centred. The shift
        // up leaves room for the caption at -0.33.
        hudicons::AddHornIcon(icon, {-0.1f, 0.1f}, 0.66f, kText);
        GameObject* horn = IconButton(rt, "btn_horn", l, l.Right(kInset + 0.5f) - 0.62f, -0.75f, {1.24f, 1.24f}, 0.62f,
                                      hud, HUD::Control::Horn, icon);
        gui::Text(&horn->transform(), "caption", "HORN", 0.17f, kAccent, TextAnchor::MiddleCenter, {0, -0.33f},
                  kOrderText);
    }

    // --- "TIME UP" sign, parked off screen until showTimeup brings it to the centre ---
    {
        GameObject* g = GameObject::Create("TimeUp", rt);
        g->transform().setLocalPosition({0, 40, 0});
        // The offset of 1.2 belongs to this child, so code that moves the parent to the origin
        // still gets the sign at its intended height.
        GameObject* sign = Group(&g->transform(), "sign", l, 0, 1.2f, -0.2f);
        gui::ShadowedText(&sign->transform(), "text", "TIME UP", 1.1f, kBrake, TextAnchor::MiddleCenter, {0, 0},
                          kOrderBanner + 4);
        labels->instanceTimeUp = g;
    }

    // The areas end at 4.3 - 1.6 = 2.7, under the health bar's lower edge at 3.26. The camera
    // button reaches down to 2.6, so a thin strip overlaps and the button's nearer z decides
    // there.
    const float areaTop = kTopY - 1.6f; // areas stop below the top read-outs
    const float bottom = -l.halfH;

    // --- Input1: tilt to steer, touch areas for brake (left half) and gas (right half) ---
    {
        GameObject* layout = GameObject::Create("Input1", rt);
        Transform* t = &layout->transform();
        const Vector2 pedal(1.5f, 2.0f);
        // The marker's centre is half a pedal in from its margins; gasAt mirrors it on the right
        // at the same height.
        const Vector2 brakeAt(l.Left(kInset + 0.35f) + pedal.x * 0.5f, bottom + kInset + 0.25f + pedal.y * 0.5f);
        const Vector2 gasAt(l.Right(kInset + 0.35f) - pedal.x * 0.5f, brakeAt.y);
        MeshBuilder brakeMark, gasMark;
        hudicons::AddPedal(brakeMark, {0, 0}, pedal, Color(kBrake.r, kBrake.g, kBrake.b, 0.55f), Color(0, 0, 0, 0.3f));
        hudicons::AddPedal(gasMark, {0, 0}, pedal, Color(kGas.r, kGas.g, kGas.b, 0.55f), Color(0, 0, 0, 0.3f));
        GameObject* brake =
            TouchArea(t, "area_brake", l, -l.halfW, 0, bottom, areaTop, hud, HUD::Control::Brake, brakeAt, brakeMark);
        GameObject* gas = TouchArea(t, "area_accelerate", l, 0, l.halfW, bottom, areaTop, hud, HUD::Control::Accelerate,
                                    gasAt, gasMark);
        // Hung on the marker rather than on the area, so that the caption stays under the pedal
        // wherever the marker is placed.
        gui::Text(brake->transform().Find("marker"), "caption", "BRAKE", 0.24f, kText, TextAnchor::UpperCenter,
                  {0, -pedal.y * 0.5f - 0.06f}, kOrderText);
        gui::Text(gas->transform().Find("marker"), "caption", "GAS", 0.24f, kText, TextAnchor::UpperCenter,
                  {0, -pedal.y * 0.5f - 0.06f}, kOrderText);
        // How to steer, above the speed.
        HintPill(t, l, "TILT TO STEER", kAccentCool, true);
    }

    // --- Input2: buttons for left, right, brake and gas ---
    {
        GameObject* layout = GameObject::Create("Input2", rt);
        Transform* t = &layout->transform();
        const Vector2 size(1.9f, 1.9f);
        const float y = bottom + kInset + 0.25f + size.y * 0.5f;
        MeshBuilder leftIcon, rightIcon;
        gui::AddArrowIcon(leftIcon, {0, 0}, 1.0f, -1, kText);
        gui::AddArrowIcon(rightIcon, {0, 0}, 1.0f, 1, kText);
        const float xl = l.Left(kInset + 0.2f) + size.x * 0.5f;
        const Color pressed(kAccentCool.r, kAccentCool.g, kAccentCool.b, 0.75f);
        IconButton(t, "btn_left", l, xl, y, size, 0.32f, hud, HUD::Control::TurnLeft, leftIcon, pressed);
        IconButton(t, "btn_right", l, xl + size.x + 0.3f, y, size, 0.32f, hud, HUD::Control::TurnRight, rightIcon,
                   pressed);
        const Vector2 gasSize(1.6f, 2.5f), brakeSize(1.6f, 1.8f);
        const float xg = l.Right(kInset + 0.2f) - gasSize.x * 0.5f;
        // Both pedals stand on this line: adding half of each one's own height aligns their lower
        // edges although gas is 2.5 high and brake 1.8.
        const float base = bottom + kInset + 0.25f;
        PedalButton(t, "btn_accelerate", l, xg, base + gasSize.y * 0.5f, gasSize, kGas, "GAS", hud,
                    HUD::Control::Accelerate);
        // Half of each width plus a gap of 0.3 puts the brake's centre 0.8 + 0.3 + 0.8 = 1.9 left
        // of the gas pedal's.
        PedalButton(t, "btn_brake", l, xg - gasSize.x * 0.5f - 0.3f - brakeSize.x * 0.5f, base + brakeSize.y * 0.5f,
                    brakeSize, kBrake, "BRAKE", hud, HUD::Control::Brake);
    }

    // --- Input3: touch areas to steer, automatic gas, brake pedals beside the speed ---
    {
        GameObject* layout = GameObject::Create("Input3", rt);
        Transform* t = &layout->transform();
        const float r = 0.85f;
        const float y = bottom + kInset + 0.3f + r;
        const Vector2 leftAt(l.Left(kInset + 0.4f) + r, y), rightAt(l.Right(kInset + 0.4f) - r, y);
        MeshBuilder leftMark = CircleMarker(r, Color(1, 1, 1, 0.5f)), rightMark = CircleMarker(r, Color(1, 1, 1, 0.5f));
        // The chevron on the leading side is fully opaque and the trailing one is at 60 percent,
        // so the pair points the way the car will turn.
        gui::AddChevron(leftMark, {-0.17f, 0}, 0.68f, 0.16f, -1, kText, -0.002f);
        gui::AddChevron(leftMark, {0.17f, 0}, 0.68f, 0.16f, -1, Color(1, 1, 1, 0.6f), -0.002f);
        gui::AddChevron(rightMark, {0.17f, 0}, 0.68f, 0.16f, 1, kText, -0.002f);
        gui::AddChevron(rightMark, {-0.17f, 0}, 0.68f, 0.16f, 1, Color(1, 1, 1, 0.6f), -0.002f);
        TouchArea(t, "area_turn_left", l, -l.halfW, 0, bottom, areaTop, hud, HUD::Control::TurnLeft, leftAt, leftMark);
        TouchArea(t, "area_turn_right", l, 0, l.halfW, bottom, areaTop, hud, HUD::Control::TurnRight, rightAt,
                  rightMark);
        const Vector2 pedal(1.3f, 1.45f);
        const float py = bottom + kInset + pedal.y * 0.5f;
        // 1.35 is half the speed plate's width of 2.7; with a gap of 0.3 and half a pedal, the
        // centre lies at 2.3. A wider speed plate needs a larger value here.
        const float px = 1.35f + 0.3f + pedal.x * 0.5f;
        // Two pedals drive the same control, one for each thumb. They lie in front of the steering
        // areas and share a name, so a lookup by name cannot tell them apart.
        PedalButton(t, "btn_brake", l, -px, py, pedal, kBrake, "BRAKE", hud, HUD::Control::Brake);
        PedalButton(t, "btn_brake", l, px, py, pedal, kBrake, "BRAKE", hud, HUD::Control::Brake);
        HintPill(t, l, "AUTO GAS", kGas, false);
    }

    // Looked up by name, so these strings must match the ones given to the three layout objects
    // above, and all three must exist by now.
    hud->Input1 = &rt->Find("Input1")->gameObject();
    hud->Input2 = &rt->Find("Input2")->gameObject();
    hud->Input3 = &rt->Find("Input3")->gameObject();
    // Has to come after the last child is added: an object created later would miss the layer, and
    // the GUI camera would not draw it.
    root->SetLayerRecursively(kGuiLayer);
    return root;
}
