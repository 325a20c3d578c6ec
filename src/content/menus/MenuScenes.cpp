/*
 * Assembles the menu scenes for the start, the mode, the time of day and the controls, plus the
 * popup that announces a car within reach. Each scene builder follows one path: camera and
 * backdrop, a root with its layout, buttons and drawings under it, the GUI layer set through the
 * tree, the screen's component, and then Nav for the focus. The builders decide on looks and
 * wiring, while the components receive the objects and act on them. Templates are linked by name,
 * so the registered string and the requested one must match.
 */
#include "content/menus/MenuScenes.h"

#include "content/crosspromo/BubbleFieldTemplate.h"
#include "content/hud/HudStyle.h"
#include "content/hud/SchemePictures.h"
#include "content/menus/GarageScene.h"
#include "content/menus/MenuKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/gui/GuiShapes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "menus/BtnController.h"
#include "menus/ControlSchemes.h"
#include "menus/GUINEwMotos.h"
#include "menus/GuiInputSelection.h"
#include "menus/GuiMainMenu.h"
#include "menus/GuiModeSelection.h"
#include "menus/GuiTimeSelection.h"
#include "startup/ConnectNow.h"

#include <algorithm>

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector2;
using namespace hudstyle;
namespace gui = engine::gui;
namespace mk = menukit;

namespace {

// The layer as a bit mask, which is the form the screens' Layer field takes.
const std::uint32_t kMask = engine::Layers::Mask(kGuiLayer);

// The shared last step of a screen. The list's order becomes the order of navButtons, and each
// call creates a new highlight object, so it is meant to run once per screen.
void Nav(MenuScreen* screen, std::initializer_list<GameObject*> buttons) {
    for (GameObject* b : buttons) screen->navButtons.emplace_back(b);
    screen->highlight = mk::Highlight();
    screen->Layer = kMask;
}

// A low sports car from the side, nose to the right, about 6 x 2 units.
void AddCarArt(MeshBuilder& b, Vector2 c, float s, const Color& paint) {
    // Maps a point in the car's own units to the mesh: with c at (0, 0) and s at 0.78, (-3, -0.5)
    // becomes (-2.34, -0.39). It handles points only, so widths, heights and radii below are
    // multiplied by s separately; the z offsets are not scaled.
    auto P = [&](float x, float y) { return Vector2(c.x + x * s, c.y + y * s); };
    const Color dark = Color::Rgb(12, 14, 20), glass = Color::Rgb(120, 190, 230, 230);
    gui::AddRoundedRect(b, P(0, -0.78f), Vector2(6.4f * s, 0.18f * s), 0.08f * s, Color(0, 0, 0, 0.45f), 0.02f);
    gui::AddPolygon(b,
                    {P(-3, -0.5f), P(3.05f, -0.5f), P(3.1f, -0.05f), P(2.2f, 0.25f), P(-2.9f, 0.35f), P(-3.05f, 0.1f)},
                    paint, 0.01f);
    // The cabin is drawn in paint first. The smaller glass shape lies 0.005 nearer and leaves a
    // painted frame round the windows, and the narrow bar after it splits the glass in two.
    gui::AddPolygon(b, {P(-1.9f, 0.33f), P(1.1f, 0.28f), P(0.1f, 0.95f), P(-1.2f, 0.98f)}, paint, 0.01f);
    gui::AddPolygon(b, {P(-1.6f, 0.36f), P(0.85f, 0.32f), P(0.0f, 0.82f), P(-1.1f, 0.85f)}, glass, 0.005f);
    gui::AddRect(b, P(-0.45f, 0.58f), Vector2(0.08f * s, 0.5f * s), paint, 0.004f);
    gui::AddRect(b, P(0.2f, -0.12f), Vector2(5.2f * s, 0.05f * s), Color(1, 1, 1, 0.25f), 0.004f);
    gui::AddPolygon(b, {P(2.75f, -0.02f), P(3.08f, -0.04f), P(3.05f, 0.08f), P(2.6f, 0.16f)}, Color::Rgb(255, 240, 200),
                    0.004f);
    gui::AddRect(b, P(-2.95f, 0.12f), Vector2(0.14f * s, 0.14f * s), Color::Rgb(255, 60, 50), 0.004f);
    // Each wheel is three discs, tyre, rim and hub, and each smaller one is 0.001 nearer to the
    // camera so that it is not hidden by the larger one.
    for (float x : {-1.95f, 1.95f}) {
        gui::AddDisc(b, P(x, -0.5f), 0.58f * s, dark, 0.003f, 28);
        gui::AddDisc(b, P(x, -0.5f), 0.34f * s, Color::Rgb(170, 176, 190), 0.002f, 20);
        gui::AddDisc(b, P(x, -0.5f), 0.1f * s, dark, 0.001f, 12);
    }
}

// The popup is a root of its own at z -2, in front of the menu at z 0. Its sorting orders of 40
// and up also keep it above the menu's texts, which use 20.
GameObject* BuildNewCarsPopup() {
    engine::BuildScope scope;
    gui::Layout l = hudstyle::ScreenLayout();
    GameObject* root = GameObject::Create("GUINewMotos");
    root->setLayer(kGuiLayer);
    root->transform().setPosition({0, 0, -2});
    // Dims and blocks the menu behind it.
    GameObject* dim = GameObject::Create("popup_backdrop", &root->transform());
    dim->setLayer(kGuiLayer);
    l.Place(dim, 0, 0, 0.1f);
    // Lies behind the popup's own buttons and in front of the menu's, so a touch beside the
    // popup's buttons stops here.
    dim->AddComponent<engine::BoxCollider>()->setSize({DimSize(l).x, DimSize(l).y, 0.05f});
    MeshBuilder b;
    gui::AddRect(b, {0, 0}, DimSize(l), Color(0, 0, 0, 0.6f), 0.02f);
    gui::AddRoundedRect(b, {0, 0.3f}, {10.5f, 6.2f}, 0.4f, Color(0.05f, 0.07f, 0.12f, 0.96f), 0.01f);
    gui::AddRoundedFrame(b, {0, 0.3f}, {10.5f, 6.2f}, 0.4f, 0.06f, kAccent, 0.005f);
    // Drawn into the same mesh as the card. Its offsets of 0.02 to 0.001 are close to the card's
    // own, so its shapes rely on being added after the card as well.
    AddCarArt(b, {0, 0.55f}, 0.62f, Color::Rgb(30, 110, 70));
    mk::Art(&dim->transform(), "card", b, 40);
    gui::ShadowedText(&dim->transform(), "title", "A NEW CAR WITHIN REACH", 0.5f, kAccent,
                      engine::TextAnchor::MiddleCenter, {0, 2.65f}, 45);
    // The main menu names the car on it.
    engine::TextMesh* caption = gui::Text(&dim->transform(), "caption", "", 0.32f, kCaption,
                                          engine::TextAnchor::MiddleCenter, {0, -0.7f}, 45, false);
    mk::Button(&root->transform(), l, "btn_continue", "SEE IT", {1.9f, -1.75f}, {3.2f, 1.0f}, mk::Style::Primary, 0,
               50);
    mk::Button(&root->transform(), l, "btn_confirm_no", "LATER", {-1.9f, -1.75f}, {3.2f, 1.0f}, mk::Style::Plain, 0,
               50);
    root->SetLayerRecursively(kGuiLayer);
    // The component gets the caption label directly, so the text can be filled in without
    // searching the popup's children.
    root->AddComponent<GUINEwMotos>()->LabelCaption = caption;
    return root;
}

} // namespace

// Needs RegisterMenuTemplates to have run, because the popup's template is fetched during the
// build. The ConnectNow object is created outside the screen's root.
void BuildMainMenu() {
    engine::BuildScope scope;
    // After an offline start, the first main menu entered with the connection back catches up on
    // consent and the ad start-up (once per run).
    GameObject::Create("ConnectNow")->AddComponent<ConnectNow>();
    mk::BuildMenuCamera();
    mk::BuildBackdrop();
    gui::Layout l;
    GameObject* root = mk::ScreenRoot("GuiMainMenu", l);
    engine::Transform* t = &root->transform();

    GameObject* title = GameObject::Create("title", t);
    l.Place(title, 0, 3.45f);
    gui::ShadowedText(&title->transform(), "name", "TARNWAY", 1.45f, kAccent, engine::TextAnchor::MiddleCenter, {0, 0},
                      20);
    gui::Text(&title->transform(), "tagline", "ENDLESS  TRAFFIC  RACING", 0.3f, kCaption,
              engine::TextAnchor::MiddleCenter, {0, -0.95f}, 20);
    MeshBuilder car;
    AddCarArt(car, {0, 0}, 0.78f, Color::Rgb(214, 40, 48));
    GameObject* art = GameObject::Create("car_art", t);
    // z 1 sets the car behind the buttons and in front of the backdrop at z 8.
    l.Place(art, 0, 0.75f, 1);
    mk::Art(&art->transform(), "car", car);

    GameObject* play = mk::Button(t, l, "btn_play", "PLAY", {0, -1.45f}, {4.4f, 1.25f}, mk::Style::Primary);
    // Four buttons share the width, each at most 3.1 wide with 0.25 between them. With half the
    // width at 6 the formula gives (12 - 1.2) / 4 - 0.25 = 2.45, so the centres are 2.7 apart and
    // the outer edge lies at 5.275, inside the screen. With 8 it would give 3.45 and the cap
    // applies.
    const float w = std::min(3.1f, (l.halfW * 2 - 1.2f) / 4 - 0.25f), gap = w + 0.25f;
    GameObject* options = mk::Button(t, l, "btn_options", "OPTIONS", {-1.5f * gap, -3.35f}, {w, 0.9f});
    GameObject* board = mk::Button(t, l, "btn_leaderboard", "SCORES", {-0.5f * gap, -3.35f}, {w, 0.9f});
    GameObject* awards = mk::Button(t, l, "btn_achievements", "AWARDS", {0.5f * gap, -3.35f}, {w, 0.9f});
    GameObject* exit = mk::Button(t, l, "btn_exit", "EXIT", {1.5f * gap, -3.35f}, {w, 0.9f});
    // Set before the component and Nav; the highlight that Nav makes is not under this root and
    // sets its own layer.
    root->SetLayerRecursively(kGuiLayer);
    auto* menu = root->AddComponent<GuiMainMenu>();
    menu->_guiPopupTemplate = engine::Engine::Current().templates().Get("GUINewMotos");
    // Follows the screen from top to bottom and then from left to right.
    Nav(menu, {play, options, board, awards, exit});
    AddBubbleField();
}

void BuildModeSelection() {
    engine::BuildScope scope;
    mk::BuildMenuCamera();
    mk::BuildBackdrop();
    gui::Layout l;
    GameObject* root = mk::ScreenRoot("GuiModeSelection", l);
    engine::Transform* t = &root->transform();
    mk::Title(t, l, "CHOOSE A MODE", "How do you want to drive today?");

    // The button is wrapped in an object of its own. The screen receives the wrapper as
    // _button_Back, while the focus list gets the button inside it.
    GameObject* back = GameObject::Create("BackButton", t);
    GameObject* backBtn = mk::BackButton(&back->transform(), l);

    GameObject* modes = GameObject::Create("ModeButtons", t);
    // The same sharing rule for three cards with 0.3 between them. With half the width at 8 a card
    // is (16 - 1.4) / 3 - 0.3, about 4.57, and the outer edge lies near 7.15.
    const float w = std::min(4.6f, (l.halfW * 2 - 1.4f) / 3 - 0.3f), gap = w + 0.3f;
    struct Mode {
        const char* name;
        const char* label;
        const char* line;
    };
    // The position in this table carries meaning: the icon code below treats 1 as two-way and 2 as
    // the race, and the screen's fields are assigned by the same index. Reordering the rows means
    // changing those places too.
    const Mode list[3] = {{"btn_oneway", "ONE WAY", "All traffic your way"},
                          {"btn_twoway", "TWO WAY", "Oncoming lanes"},
                          {"btn_race", "RACE", "Beat the rival"}};
    GameObject* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = mk::Button(&modes->transform(), l, list[i].name, list[i].label, {(i - 1) * gap, -0.2f}, {w, 5.0f},
                                mk::Style::Card);
        MeshBuilder icon;
        const Color lane(1, 1, 1, 0.8f);
        gui::AddRoundedRect(icon, {0, 0}, {2.2f, 2.6f}, 0.2f, Color::Rgb(28, 32, 44), 0.01f);
        // The amber centre line marks the two-way road; the other modes get a white one.
        gui::AddRect(icon, {0, 0}, {0.06f, 2.4f}, i == 1 ? kAccent : lane, 0.005f);
        // Your lane always runs up the screen; two-way traffic comes down the other side.
        gui::AddPolygon(icon, {{-0.8f, -0.25f}, {-0.3f, -0.25f}, {-0.55f, 0.3f}}, kAccentCool, 0.004f);
        if (i == 1)
            gui::AddPolygon(icon, {{0.8f, 0.3f}, {0.3f, 0.3f}, {0.55f, -0.25f}}, kAccentCool, 0.004f);
        else
            gui::AddPolygon(icon, {{0.3f, -0.25f}, {0.8f, -0.25f}, {0.55f, 0.3f}}, i == 2 ? kAccent : kAccentCool,
                            0.004f);
        // Order 12 puts the icon between the card's plate at 10 and its label at 14. The small
        // negative z keeps it in front of the plate as well.
        mk::Art(&buttons[i]->transform(), "icon", icon, 12)->transform().setLocalPosition({0, -0.1f, -0.01f});
        gui::Text(&buttons[i]->transform(), "line", list[i].line, 0.27f, kCaption, engine::TextAnchor::MiddleCenter,
                  {0, -1.85f}, 14, false);
    }

    GameObject* rate = GameObject::Create("RatePopUp", t);
    // z -1 brings both buttons nearer than the mode cards they overlap, so rays reach them first
    // while the popup is shown.
    GameObject* yes =
        mk::Button(&rate->transform(), l, "btn_yes", "RATE", {1.6f, -1}, {2.8f, 1.0f}, mk::Style::Primary, -1);
    GameObject* no =
        mk::Button(&rate->transform(), l, "btn_no", "NOT NOW", {-1.6f, -1}, {2.8f, 1.0f}, mk::Style::Plain, -1);
    gui::Text(&rate->transform(), "ask", "Enjoying Tarnway?", 0.5f, kText, engine::TextAnchor::MiddleCenter, {0, 0.8f},
              30);
    root->SetLayerRecursively(kGuiLayer);
    // The question starts hidden; the screen holds it as _ratePopUp.
    rate->SetActive(false);

    auto* screen = root->AddComponent<GuiModeSelection>();
    screen->_button_Back = back;
    screen->_button_OneWay = buttons[0];
    screen->_button_TwoWay = buttons[1];
    screen->_button_Race = buttons[2];
    screen->_modeButtons = modes;
    screen->_ratePopUp = rate;
    screen->_button_Yes = yes;
    screen->_button_No = no;
    screen->_TimerInvoke = 0.15f;
    // The two buttons of the rating question are not part of the focus list.
    Nav(screen, {buttons[0], buttons[1], buttons[2], backBtn});
}

namespace {

void AddSun(MeshBuilder& b, Vector2 c) {
    for (int i = 0; i < 12; ++i) {
        // Twelve rays, 30 degrees apart. d points outwards and n lies across it: for i = 0 they
        // are (1, 0) and (0, 1), which gives the triangle (0.95, 0.12), (1.35, 0), (0.95, -0.12)
        // around c. The disc ends at 0.8, so a gap of 0.15 remains before the rays.
        const float a = glm::radians(i * 30.f);
        const Vector2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        gui::AddPolygon(b, {c + d * 0.95f + n * 0.12f, c + d * 1.35f, c + d * 0.95f - n * 0.12f},
                        Color::Rgb(255, 200, 70), 0.004f);
    }
    gui::AddDisc(b, c, 0.8f, Color::Rgb(255, 210, 80), 0.004f, 36);
}

void AddMoon(MeshBuilder& b, Vector2 c) {
    gui::AddDisc(b, c, 0.95f, Color::Rgb(225, 232, 255), 0.004f, 36);
    // The crescent comes from covering part of the bright disc with a second one, shifted up and
    // right and 0.001 nearer. Its colour matches the card's plate, so the drawing depends on that
    // background; on another colour the covering disc would show.
    gui::AddDisc(b, c + Vector2(0.45f, 0.3f), 0.82f, Color(0.05f, 0.07f, 0.12f, 1), 0.003f, 36);
    for (Vector2 s : {Vector2(-1.2f, 0.9f), Vector2(1.1f, -0.8f), Vector2(0.9f, 1.2f)})
        gui::AddDisc(b, c + s, 0.07f, Color(1, 1, 1, 0.9f), 0.003f, 8);
}

} // namespace

void BuildTimeSelection() {
    engine::BuildScope scope;
    mk::BuildMenuCamera();
    mk::BuildBackdrop();
    gui::Layout l;
    GameObject* root = mk::ScreenRoot("GuiTimeSelection", l);
    engine::Transform* t = &root->transform();
    mk::Title(t, l, "DAY OR NIGHT?", "Night brings street lights and headlamps");
    GameObject* back = mk::BackButton(t, l);
    // Two cards stand 0.2 to either side of the centre, so the outer edge is at w + 0.2. With half
    // the width at 6 a card is 5 wide and ends at 5.2; from 6.2 on the cap of 5.2 applies.
    const float w = std::min(5.2f, l.halfW - 1.0f);
    GameObject* day = mk::Button(t, l, "btn_day", "DAY", {-(w / 2 + 0.2f), -0.3f}, {w, 4.8f}, mk::Style::Card);
    GameObject* night = mk::Button(t, l, "btn_night", "NIGHT", {w / 2 + 0.2f, -0.3f}, {w, 4.8f}, mk::Style::Card);
    MeshBuilder sun, moon;
    AddSun(sun, {0, 0});
    AddMoon(moon, {0, 0});
    // Art returns the child, which is then lowered to stay clear of the label near the card's top.
    mk::Art(&day->transform(), "icon", sun)->transform().setLocalPosition({0, -0.3f, -0.01f});
    mk::Art(&night->transform(), "icon", moon)->transform().setLocalPosition({0, -0.3f, -0.01f});
    root->SetLayerRecursively(kGuiLayer);
    auto* screen = root->AddComponent<GuiTimeSelection>();
    Nav(screen, {day, night, back});
}

void BuildInputSelection() {
    engine::BuildScope scope;
    mk::BuildMenuCamera();
    mk::BuildBackdrop();
    gui::Layout l;
    GameObject* root = mk::ScreenRoot("GuiInputSelection", l);
    engine::Transform* t = &root->transform();
    mk::Title(t, l, "CONTROLS", "Pick how you steer and accelerate");
    GameObject* back = mk::BackButton(t, l);
    const float w = std::min(4.6f, (l.halfW * 2 - 1.4f) / 3 - 0.3f), gap = w + 0.3f;
    // The three arrays are read with one index, which also selects the picture and the controller.
    // Entry i must therefore describe the same scheme in each of them.
    const auto& names = controlschemes::kButtonNames;
    const auto& labels = controlschemes::kLabels;
    const auto& lines = controlschemes::kCaptions;
    BtnController* controllers[3];
    GameObject* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = mk::Button(t, l, names[i], labels[i], {(i - 1) * gap, 0.15f}, {w, 4.3f}, mk::Style::Card);
        MeshBuilder icon;
        schemepictures::AddPicture(icon, i);
        mk::Art(&buttons[i]->transform(), "icon", icon)->transform().setLocalPosition({0, 0, -0.01f});
        gui::Text(&buttons[i]->transform(), "line", lines[i], 0.25f, kCaption, engine::TextAnchor::MiddleCenter,
                  {0, -1.45f}, 14, false);
        MeshBuilder mark;
        // The frame is 0.1 larger than the card in both directions and so stands out by 0.05 on
        // each side. Frame and tick share one mesh, which lets a single object show or hide the
        // whole selection mark.
        gui::AddRoundedFrame(mark, {0, 0}, {w + 0.1f, 4.4f}, 0.3f, 0.1f, kAccent, -0.003f);
        schemepictures::AddTickedDisc(mark, {w / 2 - 0.45f, 1.75f}, 0.28f, -0.003f);
        GameObject* on = mk::Art(&buttons[i]->transform(), "on", mark, 15);
        controllers[i] = buttons[i]->AddComponent<BtnController>();
        // The mark is left active here; which of the three is shown is not decided by this
        // builder.
        controllers[i]->_btnOn = on;
    }
    GameObject* play = mk::Button(t, l, "btn_play", "PLAY", {0, -3.55f}, {4.0f, 1.1f}, mk::Style::Primary);
    root->SetLayerRecursively(kGuiLayer);
    auto* screen = root->AddComponent<GuiInputSelection>();
    screen->_btn_back = back;
    screen->_btn_play = play;
    // The screen's numbering starts at 1 and the array's at 0, so _btn_input1 belongs to scheme 0.
    screen->_btn_input1 = controllers[0];
    screen->_btn_input2 = controllers[1];
    screen->_btn_input3 = controllers[2];
    Nav(screen, {buttons[0], buttons[1], buttons[2], play, back});
}

// Has to run before the main menu or the garage is built, since both fetch their popup by name
// while building.
void RegisterMenuTemplates(engine::Engine& engine) {
    engine.templates().Register("GUINewMotos", [] { return BuildNewCarsPopup(); });
    RegisterGarageTemplates(engine);
}
