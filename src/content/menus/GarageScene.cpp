/*
 * Builds the car selection screen as two pictures laid over each other: a lit 3D showroom with a
 * turntable, drawn by the main camera, and a flat layer of labels, buttons and rating bars, drawn
 * by the GUI camera. BuildGarage sets the stage, creates the GUI tree under one root, and then
 * adds GuiCarSelection and hands it pointers to the pieces it drives. Small helpers make the
 * repeated parts and pass extra labels back through reference parameters. The purchase dialog is a
 * separate template, which has to be registered before BuildGarage looks it up by name.
 */
#include "content/menus/GarageScene.h"

#include "content/TemplateLists.h"
#include "content/cars/CarTemplates.h"
#include "content/hud/HudStyle.h"
#include "content/menus/MenuKit.h"
#include "content/roads/RoadTemplates.h"
#include "content/traffic/TrafficTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/gui/GuiShapes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "menus/GuiCarSelection.h"
#include "menus/LevelBar.h"
#include "world/PrefabsList.h"

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector2;
using namespace hudstyle;
namespace gui = engine::gui;
namespace mk = menukit;

namespace {

// Writes global render settings as well as creating objects, so fog and ambient light keep these
// values until something else sets them. The name "Base" matters: BuildGarage finds the turntable
// by it at the end.
void BuildStage() {
    engine::RenderSettings::fog = false;
    engine::RenderSettings::ambientLight = Color(0.42f, 0.44f, 0.52f, 1);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform().setPosition({0, 4.0f, -12.0f});
    camGo->transform().setEulerAngles({15, 0, 0});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->fieldOfView = 42;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Rgb(16, 20, 34);
    // Leaves the GUI layer out, so the perspective camera does not draw the flat screen a second
    // time; the menu kit's camera covers that layer.
    cam->cullingMask = engine::Layers::AllMask & ~engine::Layers::Mask(kGuiLayer);

    GameObject* sun = GameObject::Create("Key Light");
    sun->AddComponent<engine::Light>()->intensity = 1.05f;
    sun->transform().setEulerAngles({42, -35, 0});

    // Showroom: floor, back wall with light strips, the turntable.
    MeshBuilder room;
    // The floor box is 0.2 thick and centred at -0.1, which puts its top at y 0, where the
    // turntable stands. The back wall is centred at z 12 and 0.4 deep, so its near face lies at
    // 11.8.
    room.AddBox(MeshBuilder::TRS({0, -0.1f, 6}), {40, 0.2f, 40}, Color::Rgb(34, 38, 50));
    room.AddBox(MeshBuilder::TRS({0, 6, 12}), {40, 12.4f, 0.4f}, Color::Rgb(26, 30, 44));
    // Seven strips, 4.5 apart, from x -13.5 to 13.5. Centred at z 11.7 and 0.1 deep, they end at
    // 11.75, just clear of the wall's face at 11.8, so the surfaces do not flicker into each
    // other.
    for (int i = -3; i <= 3; ++i)
        room.AddBox(MeshBuilder::TRS({i * 4.5f, 4.2f, 11.7f}), {0.25f, 5.5f, 0.1f}, Color::Rgb(120, 200, 255));
    room.AddBox(MeshBuilder::TRS({0, 0.45f, 11.7f}), {40, 0.12f, 0.1f}, Color::Rgb(255, 170, 40));
    GameObject* roomGo = GameObject::Create("Showroom");
    roomGo->AddComponent<engine::MeshRenderer>(room.Build("showroom"),
                                               engine::Material::Create(engine::ShaderKind::Lit));

    GameObject* base = GameObject::Create("Base");
    MeshBuilder plate;
    plate.AddCylinder(MeshBuilder::TRS({0, 0.12f, 0}), 3.4f, 0.24f, 40, Color::Rgb(58, 62, 76));
    plate.AddCylinder(MeshBuilder::TRS({0, 0.245f, 0}), 3.1f, 0.02f, 40, Color::Rgb(78, 84, 100));
    // This amber disc reaches radius 3.25 with its top at 0.255; the grey disc after it covers
    // radius 3.1 up to 0.26. Only the rim between the two radii stays amber, so changing either
    // disc's height or radius changes the ring.
    plate.AddCylinder(MeshBuilder::TRS({0, 0.25f, 0}), 3.25f, 0.01f, 40, Color::Rgb(255, 170, 40));
    plate.AddCylinder(MeshBuilder::TRS({0, 0.255f, 0}), 3.1f, 0.01f, 40, Color::Rgb(78, 84, 100));
    base->AddComponent<engine::MeshRenderer>(plate.Build("turntable"),
                                             engine::Material::Create(engine::ShaderKind::Lit));
    // Centred on y 0 and 0.5 high, the collider has its top at 0.25, within 0.01 of the highest
    // drawn disc. The box is square, 3.2 to each side, while the plate is round with radius 3.4.
    auto* floor = base->AddComponent<engine::BoxCollider>();
    floor->setSize({6.4f, 0.5f, 6.4f});
    floor->setCenter({0, 0.0f, 0});
}

// A rating bar: name on the left, the three images stretched from the left edge.
LevelBar* Bar(engine::Transform* parent, const gui::Layout& l, const char* name, Vector2 pos, float minLevel,
              float maxLevel, engine::TextMesh*& level) {
    GameObject* go = GameObject::Create(std::string("bar_") + name, parent);
    l.Place(go, pos.x, pos.y, 0);
    const float width = 3.6f;
    auto image = [&](const char* n, const Color& c, float h, int order) {
        GameObject* img = GameObject::Create(n, &go->transform());
        img->transform().setLocalPosition({0, -0.35f, 0});
        MeshBuilder b;
        // The rectangle is centred half a width to the right of its own origin, so it spans x 0 to
        // 3.6. Scaling the object in x then stretches it from the left edge without moving that
        // edge.
        gui::AddRect(b, {width / 2, 0}, {width, h}, c);
        gui::AddMesh(img, b, order);
        return &img->transform();
    };
    auto* bar = go->AddComponent<LevelBar>();
    // The three images share place and size, and the sorting order decides what covers what: the
    // faint full track at 20, the next level at 21, the current level at 22. Where the next level
    // reaches further, its end shows past the current fill.
    bar->_imgMaxLevel = image("max", Color(1, 1, 1, 0.16f), 0.26f, 20);
    bar->_imgNextLevel = image("next", Color(kAccent.r, kAccent.g, kAccent.b, 0.8f), 0.26f, 21);
    bar->_imgLevel = image("level", kAccentCool, 0.26f, 22);
    bar->_labelNombre =
        gui::Text(&go->transform(), "name", "", 0.3f, kText, engine::TextAnchor::MiddleLeft, {0, 0.02f}, 22);
    // Goes out through the reference parameter instead of into the bar, so the caller must keep
    // the pointer; BuildGarage stores it in the matching UpgradeRow.
    level =
        gui::Text(&go->transform(), "level", "", 0.24f, kCaption, engine::TextAnchor::MiddleRight, {3.0f, 0.02f}, 22);
    bar->_nombre = name;
    bar->_minLevel = minLevel;
    bar->_maxLevel = maxLevel;
    return bar;
}

// Used for the locked plates' frame and price, and handed to the screen as greyedColor so that
// both greys agree.
const Color kGreyed = Color::Rgb(128, 134, 150);
// The upgrade rows' locked plates take their height from this too, so a plate and the button it
// replaces stay equally tall.
const Vector2 kUpgradeSize(1.9f, 0.62f);

// An upgrade row: the bar's buy button with its price.
GameObject* UpgradeButton(engine::Transform* parent, const gui::Layout& l, const char* name, Vector2 pos,
                          engine::TextMesh*& price) {
    // With an empty label Button makes no text of its own. The price is added below, 0.18 right of
    // the centre, which leaves the left side to the plus sign at -0.62.
    GameObject* b = mk::Button(parent, l, name, "", pos, kUpgradeSize, mk::Style::Primary);
    MeshBuilder plus;
    gui::AddPlusIcon(plus, {-0.62f, 0}, 0.3f, Color::Rgb(24, 18, 8), -0.004f);
    mk::Art(&b->transform(), "plus", plus, 15);
    price = gui::Text(&b->transform(), "price", "", 0.27f, Color::Rgb(24, 18, 8), engine::TextAnchor::MiddleCenter,
                      {0.18f, 0}, 15);
    return b;
}

// In a button's place while its price is out of reach: a greyed plate, no collider, with the price
// and the coins missing.
GameObject* LockedPlate(engine::Transform* parent, const gui::Layout& l, const char* name, Vector2 pos, Vector2 size,
                        float em, engine::TextMesh*& price, engine::TextMesh*& missing) {
    // `price` is read before it is written, so the caller must pass either null or a label that
    // already exists. Null gives two lines, the price above and the shortfall below; an existing
    // label is left alone and the shortfall takes the centre at the full text size.
    GameObject* go = GameObject::Create(name, parent);
    l.Place(go, pos.x, pos.y);
    MeshBuilder b;
    gui::AddRoundedRect(b, {0, 0}, size, size.y * 0.3f, Color(1, 1, 1, 0.06f), 0.01f);
    gui::AddRoundedFrame(b, {0, 0}, size, size.y * 0.3f, 0.04f, Color(kGreyed.r, kGreyed.g, kGreyed.b, 0.6f), 0.008f);
    mk::Art(&go->transform(), "plate", b, 14);
    // A price already shown elsewhere (the car's tag) leaves the plate to the shortfall alone.
    if (!price) {
        // The offsets follow the plate's height: at 0.62 the price sits about 0.12 above the
        // centre and the shortfall about 0.15 below it.
        price = gui::Text(&go->transform(), "price", "", em, kGreyed, engine::TextAnchor::MiddleCenter,
                          {0, size.y * 0.19f}, 15);
        missing = gui::Text(&go->transform(), "missing", "", em * 0.86f, kCaption, engine::TextAnchor::MiddleCenter,
                            {0, -size.y * 0.24f}, 15);
    } else {
        missing =
            gui::Text(&go->transform(), "missing", "", em, kCaption, engine::TextAnchor::MiddleCenter, {0, 0}, 15);
    }
    // Starts hidden; the caller gets the object back so that it can be shown when the button has
    // to give way.
    go->SetActive(false);
    return go;
}

} // namespace

// The order of steps counts. The stage supplies the "Base" that is looked up near the end,
// ScreenRoot fills the layout that the later placements read, and the screen's component comes
// after the objects it points to.
void BuildGarage() {
    engine::BuildScope scope;
    EnsurePrefabsList();
    BuildStage();
    // False makes this camera clear depth only, so the showroom stays visible behind the GUI. The
    // default would paint over it with a solid colour.
    mk::BuildMenuCamera(false);
    gui::Layout l;
    GameObject* root = mk::ScreenRoot("GuiCarSelection", l);
    engine::Transform* t = &root->transform();
    mk::Title(t, l, "GARAGE");
    GameObject* back = mk::BackButton(t, l);

    // Coins, top right.
    GameObject* money = GameObject::Create("money", t);
    l.Place(money, l.Right(0.5f), l.halfH - 0.95f);
    MeshBuilder coin;
    gui::AddRoundedRect(coin, {-1.45f, 0}, {3.1f, 0.8f}, 0.3f, kPlate, 0.01f);
    gui::AddDisc(coin, {-2.65f, 0}, 0.26f, kAccent, 0.005f, 24);
    gui::AddDisc(coin, {-2.65f, 0}, 0.16f, Color::Rgb(200, 130, 20), 0.004f, 24);
    mk::Art(&money->transform(), "plate", coin, 18);
    // Anchored at its right end, so a longer amount grows left towards the coin and does not run
    // off the plate on the right.
    engine::TextMesh* labelMoney = gui::Text(&money->transform(), "LabelMoney", "0", 0.36f, kText,
                                             engine::TextAnchor::MiddleRight, {-0.25f, 0}, 20);

    // Rotation area behind everything: the car turns by dragging here.
    GameObject* area = GameObject::Create("area_rotation", t);
    // At z 2 it lies behind the buttons at z 0 as seen from the GUI camera at z -10, so a ray over
    // a button meets that button's collider first.
    l.Place(area, 0, 0, 2);
    area->AddComponent<engine::BoxCollider>()->setSize({l.halfW * 2, l.halfH * 2, 0.05f});

    // Car and paint browsing round the car.
    // On narrow screens the ratings need the room beside the car: the arrows go under it.
    const bool narrow = l.halfW < 8.f;
    // One offset is mirrored for both arrows: x 3.5 gives -3.5 and 3.5. With half the width under
    // 8 they move in to 2.0 and down to -2.5.
    const Vector2 arrow = narrow ? Vector2(2.0f, -2.5f) : Vector2(3.5f, -0.6f);
    GameObject* left = mk::Button(t, l, "btn_left", "", {-arrow.x, arrow.y}, {1.1f, 1.4f});
    GameObject* right = mk::Button(t, l, "btn_right", "", {arrow.x, arrow.y}, {1.1f, 1.4f});
    MeshBuilder chevL, chevR;
    gui::AddChevron(chevL, {0, 0}, 0.6f, 0.14f, -1, kText, -0.004f);
    gui::AddChevron(chevR, {0, 0}, 0.6f, 0.14f, 1, kText, -0.004f);
    mk::Art(&left->transform(), "icon", chevL, 15);
    mk::Art(&right->transform(), "icon", chevR, 15);
    GameObject* colorLeft = mk::Button(t, l, "btn_colorleft", "", {-1.25f, -3.95f}, {0.8f, 0.7f});
    GameObject* colorRight = mk::Button(t, l, "btn_colorright", "", {1.25f, -3.95f}, {0.8f, 0.7f});
    MeshBuilder cl, cr;
    gui::AddChevron(cl, {0, 0}, 0.34f, 0.09f, -1, kText, -0.004f);
    gui::AddChevron(cr, {0, 0}, 0.34f, 0.09f, 1, kText, -0.004f);
    mk::Art(&colorLeft->transform(), "icon", cl, 15);
    mk::Art(&colorRight->transform(), "icon", cr, 15);
    gui::Text(t, "paint", "PAINT", 0.3f, kCaption, engine::TextAnchor::MiddleCenter, {0, -3.95f}, 20);

    // Ratings and upgrades, left column.
    GameObject* stats = GameObject::Create("stats", t);
    l.Place(stats, l.Left(0.3f), 1.3f);
    // Multiplies the scale that is already there instead of setting a new one. Everything inside
    // the panel is given in its own units, so a row step of 1.4 shrinks to 1.12.
    stats->transform().setLocalScale(stats->transform().localScale() * 0.8f);
    MeshBuilder panel;
    gui::AddRoundedRect(panel, {2.8f, -1.55f}, {5.7f, 4.3f}, 0.3f, kPlate, 0.02f);
    mk::Art(&stats->transform(), "plate", panel, 5);
    // Positions inside the panel are relative to it, so they go through a layout of their own with
    // sx 1 and not through the screen's `l`. The buy group does the same with `plain`.
    gui::Layout inner;
    inner.sx = 1;
    GuiCarSelection::UpgradeRow engineRow, handlingRow, brakeRow;
    // A bar's images hang 0.35 below its origin, so the bar at y 0.2 is drawn at -0.15, level with
    // its buy button. Moving a row means changing the bar, the button and the locked plate
    // together.
    LevelBar* speed = Bar(&stats->transform(), inner, "SPEED", {0.3f, 0.2f}, 40, 95, engineRow.level);
    LevelBar* handling = Bar(&stats->transform(), inner, "HANDLING", {0.3f, -1.2f}, 6, 28, handlingRow.level);
    LevelBar* brake = Bar(&stats->transform(), inner, "BRAKES", {0.3f, -2.6f}, 10, 34, brakeRow.level);
    engine::TextMesh *enginePrice = nullptr, *handlingPrice = nullptr, *brakePrice = nullptr;
    GameObject* upEngine =
        UpgradeButton(&stats->transform(), inner, "btn_buyupgradeEngine", {4.6f, -0.15f}, enginePrice);
    GameObject* upHandling =
        UpgradeButton(&stats->transform(), inner, "btn_buyupgradeHandling", {4.6f, -1.55f}, handlingPrice);
    GameObject* upBrake = UpgradeButton(&stats->transform(), inner, "btn_buyupgradeBrake", {4.6f, -2.95f}, brakePrice);
    // Holds a pointer to a local row, so the loop writes the plate and its labels straight into
    // that row. This has to be done before the rows are copied to the screen.
    struct Locked {
        const char* name;
        float y;
        GuiCarSelection::UpgradeRow* row;
    };
    // Relies on a fresh row having a null lockedPrice; only then does LockedPlate create the price
    // line as well as the shortfall.
    for (const Locked& k : {Locked{"locked_engine", -0.15f, &engineRow},
                            Locked{"locked_handling", -1.55f, &handlingRow}, Locked{"locked_brake", -2.95f, &brakeRow}})
        k.row->locked = LockedPlate(&stats->transform(), inner, k.name, {4.5f, k.y}, {2.25f, kUpgradeSize.y}, 0.25f,
                                    k.row->lockedPrice, k.row->missing);

    // The shown car's name and line, over the turntable, on a plate that keeps them off the light strips.
    {
        GameObject* plate = GameObject::Create("name_plate", t);
        // Slightly behind the texts and lower in sorting order. The plate spans y 1.825 to 3.175
        // and so holds both the name at 2.75 and the line at 2.2.
        l.Place(plate, 0, 2.5f, 0.01f);
        MeshBuilder b;
        gui::AddRoundedRect(b, {0, 0}, {8.2f, 1.35f}, 0.35f, Color(kPlate.r, kPlate.g, kPlate.b, 0.9f), 0.01f);
        mk::Art(&plate->transform(), "plate", b, 18);
    }
    engine::TextMesh* carName =
        gui::ShadowedText(t, "LabelCarName", "", 0.56f, kText, engine::TextAnchor::MiddleCenter, {0, 2.75f}, 20);
    engine::TextMesh* carLine =
        gui::Text(t, "LabelCarLine", "", 0.27f, kCaption, engine::TextAnchor::MiddleCenter, {0, 2.2f}, 20, false);

    // A finished purchase, for a moment, in front of the turntable; on narrow screens, where the
    // arrows take that room and the ratings reach the car, over the car's line under its name.
    engine::TextMesh* notice = gui::Text(t, "LabelNotice", "", 0.34f, Color::Rgb(10, 30, 16),
                                         engine::TextAnchor::MiddleCenter, {0, narrow ? 2.08f : -2.85f}, 31);
    {
        // The pill is a child of the label, so switching the label on or off takes its plate
        // along. It is 0.64 high: centred at 2.08 on narrow screens it covers 1.76 to 2.4, which
        // hides the car's line at 2.2 and leaves the name at 2.75 readable.
        MeshBuilder pill;
        gui::AddRoundedRect(pill, {0, 0}, {6.4f, 0.64f}, 0.32f, kGas, 0.01f);
        mk::Art(&notice->transform(), "plate", pill, 30);
        notice->gameObject().SetActive(false);
    }

    // Buy group or play, bottom right.
    GameObject* buyGroup = GameObject::Create("Ob_buy", t);
    l.Place(buyGroup, l.Right(2.3f), -2.4f);
    MeshBuilder tag;
    gui::AddRoundedRect(tag, {0, 0.75f}, {3.6f, 0.8f}, 0.3f, kPlate, 0.01f);
    gui::AddDisc(tag, {-1.35f, 0.75f}, 0.22f, kAccent, 0.005f, 24);
    mk::Art(&buyGroup->transform(), "tag", tag, 18);
    engine::TextMesh* carPrice = gui::Text(&buyGroup->transform(), "LabelCarPrice", "", 0.38f, kAccent,
                                           engine::TextAnchor::MiddleCenter, {0.2f, 0.75f}, 20);
    gui::Layout plain;
    plain.sx = 1;
    GameObject* buy =
        mk::Button(&buyGroup->transform(), plain, "btn_buy", "BUY", {0, -0.45f}, {3.6f, 1.1f}, mk::Style::Primary);
    engine::TextMesh* carMissing = nullptr;
    // carPrice already points to the tag's label here, so the plate gets only the shortfall. The
    // tag's label therefore has to be made first.
    GameObject* buyLocked =
        LockedPlate(&buyGroup->transform(), plain, "buy_locked", {0, -0.45f}, {3.6f, 1.1f}, 0.3f, carPrice, carMissing);
    // Shares room with the buy group: this button spans y -4.05 to -2.95 and the buy button about
    // -3.4 to -2.3, so the two cannot sensibly be visible together.
    GameObject* play = mk::Button(t, l, "btn_play", "RACE", {l.Right(2.3f), -3.5f}, {3.6f, 1.1f}, mk::Style::Primary);

    // Comes after the last child, because the groups created directly above set no layer
    // themselves and the GUI camera draws only this one.
    root->SetLayerRecursively(kGuiLayer);
    auto* screen = root->AddComponent<GuiCarSelection>();
    // A bit mask, not the layer's index.
    screen->Layer = engine::Layers::Mask(kGuiLayer);
    screen->btn_play = play;
    screen->Ob_buy = buyGroup;
    screen->btn_buy = buy;
    screen->btn_engine = upEngine;
    screen->btn_handling = upHandling;
    screen->btn_brake = upBrake;
    // Looked up while the scene is being built, so RegisterGarageTemplates must already have run
    // on this engine.
    screen->_guiConfirmTemplate = engine::Engine::Current().templates().Get("GUIConfirm");
    screen->LabelMoney = labelMoney;
    screen->LabelCarPrice = carPrice;
    screen->LabelUpgradeEnginePrice = enginePrice;
    screen->LabelUpgradeBrakePrice = brakePrice;
    screen->LabelUpgradeHandlingPrice = handlingPrice;
    screen->_levelSpeed = speed;
    screen->_levelHandling = handling;
    screen->_levelBrake = brake;
    screen->LabelCarName = carName;
    screen->LabelCarLine = carLine;
    screen->Ob_buyLocked = buyLocked;
    screen->LabelCarMissing = carMissing;
    // Copies the rows with the labels and plates collected above; later changes to the local rows
    // would not reach the screen.
    screen->_engineRow = engineRow;
    screen->_handlingRow = handlingRow;
    screen->_brakeRow = brakeRow;
    screen->LabelNotice = notice;
    screen->priceColor = kAccent;
    screen->greyedColor = kGreyed;
    // Needs the turntable from BuildStage under exactly this name, as the result is used directly.
    screen->_base = &GameObject::Find("Base")->transform();
    screen->navHorizontal = false;
    // Focus stops are added in this order. The two car arrows and the left paint arrow are not
    // among them.
    for (GameObject* b : {play, buy, upEngine, upHandling, upBrake, colorRight, back})
        screen->navButtons.emplace_back(b);
    screen->highlight = mk::Highlight();
}

namespace {

// The dialog is a root of its own at z -3, nearer to the GUI camera than the garage. Its sorting
// orders start at 40, so it also draws over the garage's highest one, the notice at 31.
GameObject* BuildConfirm() {
    engine::BuildScope scope;
    gui::Layout l = hudstyle::ScreenLayout();
    GameObject* root = GameObject::Create("GUIConfirm");
    root->setLayer(kGuiLayer);
    root->transform().setPosition({0, 0, -3});
    GameObject* dim = GameObject::Create("confirm_backdrop", &root->transform());
    l.Place(dim, 0, 0, 0.1f);
    // The collider lies behind the dialog's buttons and in front of the garage, so a touch beside
    // the buttons ends here and does not reach the screen below.
    dim->AddComponent<engine::BoxCollider>()->setSize({DimSize(l).x, DimSize(l).y, 0.05f});
    MeshBuilder b;
    gui::AddRect(b, {0, 0}, DimSize(l), Color(0, 0, 0, 0.55f), 0.02f);
    // Centred at y 0.2 and 4.2 high, the card runs from -1.9 to 2.3; the texts and both buttons
    // are laid out inside that range.
    gui::AddRoundedRect(b, {0, 0.2f}, {8.4f, 4.2f}, 0.35f, Color(0.05f, 0.07f, 0.12f, 0.96f), 0.01f);
    gui::AddRoundedFrame(b, {0, 0.2f}, {8.4f, 4.2f}, 0.35f, 0.06f, kAccent, 0.005f);
    mk::Art(&dim->transform(), "card", b, 40);
    gui::ShadowedText(&dim->transform(), "title", "CONFIRM PURCHASE", 0.5f, kAccent, engine::TextAnchor::MiddleCenter,
                      {0, 1.45f}, 45);
    // The garage writes what is bought and its price here.
    gui::Text(&dim->transform(), GuiCarSelection::kConfirmItem, "", 0.44f, kText, engine::TextAnchor::MiddleCenter,
              {0, 0.62f}, 45);
    // Both label names are constants of GuiCarSelection, so the class that fills the labels and
    // the code that makes them share one spelling.
    gui::Text(&dim->transform(), GuiCarSelection::kConfirmPrice, "", 0.34f, kAccent, engine::TextAnchor::MiddleCenter,
              {0, -0.02f}, 45);
    // Order 50 puts the button plates above the card at 40 and the texts at 45; Button adds 4 more
    // for its labels.
    mk::Button(&root->transform(), l, "btn_confirm_yes", "YES", {1.7f, -0.85f}, {2.8f, 1.0f}, mk::Style::Primary, 0,
               50);
    mk::Button(&root->transform(), l, "btn_confirm_no", "NO", {-1.7f, -0.85f}, {2.8f, 1.0f}, mk::Style::Plain, 0, 50);
    root->SetLayerRecursively(kGuiLayer);
    return root;
}

} // namespace

// The name is the only link to BuildGarage, which asks for the same string. RegisterMenuTemplates
// calls this along with registering the menus' own popup.
void RegisterGarageTemplates(engine::Engine& engine) {
    engine.templates().Register("GUIConfirm", [] { return BuildConfirm(); });
}
