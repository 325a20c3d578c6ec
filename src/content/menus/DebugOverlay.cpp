/*
 * Builds a developer overlay with a log text, a frame-rate plate, a "DBG" pill and a menu, and
 * reads from a JSON file whether it is wanted. CreateDebugOverlay makes one root far from the
 * scenes with its own orthographic camera and layer, or returns the overlay that already exists.
 * Button and BuildMenu supply the pieces, and DebugGui receives pointers to those it works with.
 * PlaceEdgePieces is handed over as a callback so the edge pieces can be placed again for another
 * screen shape. The data check answers false whenever the setting cannot be read.
 */
#include "content/menus/DebugOverlay.h"

#include "content/hud/HudStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/GuiShapes.h"
#include "engine/io/DataPaths.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TextMesh.h"
#include "menus/ButtonEffect.h"
#include "menus/DebugGui.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
using namespace hudstyle;
namespace gui = engine::gui;

namespace {

// A layer and a place of its own, far below every scene, so no other camera sees it and its short
// rays meet nothing else.
constexpr int kDebugLayer = 31;
const engine::Vector3 kOrigin(0, -15000, 0);
// The near plane is 0.3 further on, at z -0.5, so a ray of length 1 ends at 0.5. The pill's
// collider spans -0.15 to 0.05 and those in the menu -0.05 to 0.15, all within reach.
constexpr float kCameraZ = -0.8f; // rays of length 1 from the near plane reach the buttons
constexpr float kCameraDepth = 900;

const Color kLogColor = Color::Rgb(200, 255, 170);
const Color kFpsColor = Color::Rgb(120, 240, 120);
const Color kDebugAccent = Color::Rgb(255, 92, 160); // not a game colour: plainly a developer tool

GameObject* Button(Transform* parent, const char* name, const char* label, Vector2 pos, Vector2 size, const Color& edge,
                   int order) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition({pos.x, pos.y, -0.05f});
    go->AddComponent<engine::BoxCollider>()->setSize({size.x, size.y, 0.2f});
    MeshBuilder b;
    // Corner radius and label height follow the button's size: a 0.8 high button gets 0.24 and
    // 0.36, the 0.56 high pill 0.168 and about 0.25.
    const float r = std::min(size.x, size.y) * 0.3f;
    gui::AddRoundedRect(b, {0, 0}, size, r, Color(0.08f, 0.09f, 0.14f, 0.95f));
    gui::AddRoundedFrame(b, {0, 0}, size, r, 0.04f, edge, -0.001f);
    gui::MeshChild(&go->transform(), "plate", b, order);
    // Two orders above the plate, which callers must leave room for when they stack other pieces.
    gui::Text(&go->transform(), "label", label, std::min(0.36f, size.y * 0.45f), kText, TextAnchor::MiddleCenter,
              {0, 0}, order + 2);
    go->AddComponent<ButtonEffect>()->_scaleFactor = 0.04f;
    return go;
}

const Vector2 kPill(1.15f, 0.56f);

// The pieces at the screen's left edge, for its proportions now: the log grows upwards from above the
// bottom-left controls, so the newest lines stay in view; the menu pill and, beside it, the frame rate
// sit under the top-left read-outs of the race.
void PlaceEdgePieces(GameObject& text, GameObject& pill, GameObject& fps) {
    const gui::Layout l = hudstyle::ScreenLayout();
    // The text is anchored at its lower left, so this point stays put as lines are added. Its z is
    // kept, as is the pill's.
    text.transform().setLocalPosition({l.Left(0.35f), -l.halfH + 2.75f, text.transform().localPosition().z});
    const float pillX = l.Left(0.35f) + kPill.x * 0.5f, pillY = l.halfH - 2.25f;
    pill.transform().setLocalPosition({pillX, pillY, pill.transform().localPosition().z});
    // The frame rate starts 0.2 past the pill's right edge. Its plate begins 0.05 left of this
    // point, which leaves 0.15 between the two.
    fps.transform().setLocalPosition({pillX + kPill.x * 0.5f + 0.2f, pillY, -0.05f});
}

GameObject* BuildMenu(Transform* root) {
    GameObject* menu = GameObject::Create("DebugMenu", root);
    // Puts the menu behind the pill, whose order of 20 is also above everything in here. The pill
    // therefore stays visible and can be tapped to close the menu.
    menu->transform().setLocalPosition({0, 0, 0.1f});
    Transform* t = &menu->transform();
    const Vector2 card(5.6f, 6.9f);
    MeshBuilder b;
    // The shade behind the card reaches past the sides of the widest screen the layouts allow.
    gui::AddRect(b, {0, 0}, {2 * kOrthoSize * 4 + 2, 2 * kOrthoSize + 2}, Color(0, 0, 0, 0.7f), 0.05f);
    gui::AddRoundedRect(b, {0, 0}, card, 0.3f, Color(0.04f, 0.05f, 0.09f, 0.97f));
    gui::AddRoundedFrame(b, {0, 0}, card, 0.3f, 0.05f, kDebugAccent, -0.001f);
    // Order 10 lies above the log's 5, so the shade dims the log as well as the game.
    gui::MeshChild(t, "card", b, 10);
    gui::Text(t, "title", "DEBUG", 0.55f, kText, TextAnchor::MiddleCenter, {0, 2.95f}, 14);
    gui::Text(t, "caption", "The game is stopped while this is open", 0.22f, kCaption, TextAnchor::MiddleCenter,
              {0, 2.45f}, 14, false);
    // Two halves at x -1.2 and 1.2 span -2.3 to 2.3, the same width as a wide button, with 0.2
    // between them. Rows are 1.0 apart for buttons 0.8 high.
    const Vector2 wide(4.6f, 0.8f), half(2.2f, 0.8f);
    Button(t, "btnShow", "SHOW / HIDE LOG", {0, 1.6f}, wide, kAccentCool, 12);
    Button(t, "btnClear", "CLEAR LOG", {0, 0.6f}, wide, kAccentCool, 12);
    Button(t, "btnSize-", "TEXT  -", {-1.2f, -0.4f}, half, kAccentCool, 12);
    Button(t, "btnSize+", "TEXT  +", {1.2f, -0.4f}, half, kAccentCool, 12);
    Button(t, "btnCoins", "+500,000 COINS", {0, -1.4f}, wide, kAccent, 12);
    gui::Text(t, "hint", "Tap DBG again to close", 0.22f, kCaption, TextAnchor::MiddleCenter, {0, -2.35f}, 14, false);
    MeshBuilder coin;
    // Drawn in the menu's space and not as a child of the coins button, so it must be moved along
    // with that row. Order 15 puts it over the button's plate at 12 and label at 14.
    gui::AddDisc(coin, {-1.85f, -1.4f}, 0.22f, kAccent, -0.01f, 24);
    gui::MeshChild(t, "coin", coin, 15);
    return menu;
}

} // namespace

engine::GameObject* CreateDebugOverlay() {
    // A second call builds nothing and returns the object of the first overlay, so callers may ask
    // again after a scene change.
    if (DebugGui* existing = DebugGui::Instance()) return &existing->gameObject();
    engine::BuildScope scope; // the overlay wakes once it is complete
    engine::Layers::SetName(kDebugLayer, "Debug");
    // The loop includes the debug layer itself, so the buttons' colliders do not collide with one
    // another either.
    for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(kDebugLayer, layer, true);

    GameObject* root = GameObject::Create("DebugGui");
    root->transform().setPosition(kOrigin);

    GameObject* camGo = GameObject::Create("DebugCamera", &root->transform());
    camGo->transform().setLocalPosition({0, 0, kCameraZ});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kOrthoSize;
    cam->nearClipPlane = 0.3f;
    // The visible depth runs from z -0.5 to 1.2 relative to the root; pieces placed outside it
    // would be cut off.
    cam->farClipPlane = 2.f;
    cam->depth = kCameraDepth;
    // Clears depth but not colour, so the game's picture stays visible behind the overlay.
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->cullingMask = engine::Layers::Mask(kDebugLayer);

    engine::TextMesh* text =
        gui::ShadowedText(&root->transform(), "DebugText", "", 0.24f, kLogColor, TextAnchor::LowerLeft, {0, 0}, 5);
    // Goes through the children too, so that the shadow copy treats markup in a line the same way
    // as the text in front.
    for (engine::TextMesh* t : text->gameObject().GetComponentsInChildren<engine::TextMesh>(true))
        t->setRichText(false); // log lines are shown as written

    // The zero position is provisional; PlaceEdgePieces sets the real one at the end of the build.
    GameObject* pill = Button(&root->transform(), "btnMenu", "DBG", {0, 0}, kPill, kDebugAccent, 20);
    GameObject* fps = GameObject::Create("TextFPS", &root->transform());
    MeshBuilder fpsPlate;
    gui::AddRoundedRect(fpsPlate, {0.62f, 0}, {1.34f, 0.42f}, 0.12f, Color(0, 0, 0, 0.55f), 0.01f);
    gui::MeshChild(&fps->transform(), "plate", fpsPlate, 20);
    gui::Text(&fps->transform(), "label", "-- FPS", 0.26f, kFpsColor, TextAnchor::MiddleLeft, {0.1f, 0}, 22);

    GameObject* menu = BuildMenu(&root->transform());
    // Has to follow the last child, because the camera draws nothing but this layer.
    root->SetLayerRecursively(kDebugLayer);

    auto* gui = root->AddComponent<DebugGui>();
    gui->_camera = cam;
    gui->_text = text;
    gui->_textFPS = fps;
    gui->_menu = menu;
    // The overlay outlives the scene it was made in; a later one may have other proportions.
    gui->_placeEdges = [text = engine::Ref<GameObject>(&text->gameObject()), pill = engine::Ref<GameObject>(pill),
                        fps = engine::Ref<GameObject>(fps)] {
        // The callback holds Ref handles and tests them on each call. If one of the three objects
        // is gone, none of them is moved.
        if (text && pill && fps) PlaceEdgePieces(*text, *pill, *fps);
    };
    // The first placement, for the screen as it is now; without it the pieces would stay at the
    // root's centre.
    gui->_placeEdges();
    return root;
}

std::filesystem::path DebugOverlayDataPath() { return engine::DataPaths::GameFile("debug.json"); }

bool DebugOverlayEnabledInData() { return DebugOverlayEnabledInData(DebugOverlayDataPath()); }

bool DebugOverlayEnabledInData(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        engine::Log::Warning("DebugOverlay: " + file.string() + " cannot be read; the debug overlay stays off");
        return false;
    }
    try {
        const nlohmann::json root = nlohmann::json::parse(in);
        // A top-level value that is not an object, such as a list, is treated like a missing key
        // and ends in the same warning.
        const auto it = root.is_object() ? root.find("debug_overlay") : root.end();
        // Numbers and strings are not converted: 1 or "true" leaves the overlay off with a
        // warning, while a plain false does so silently.
        if (it == root.end() || !it->is_boolean()) {
            engine::Log::Warning("DebugOverlay: " + file.string() +
                                 " has no \"debug_overlay\": true or false; the debug overlay stays off");
            return false;
        }
        // Cannot throw a type error here, since the value was checked to be a boolean above.
        return it->get<bool>();
    } catch (const nlohmann::json::exception& e) {
        engine::Log::Warning("DebugOverlay: " + file.string() + " is not valid JSON (" + e.what() +
                             "); the debug overlay stays off");
        return false;
    }
}
