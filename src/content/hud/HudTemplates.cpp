/*
 * Sets up the GUI side of a race: the camera that draws only the GUI layer, the panel templates
 * handed to its GUIController, and the countdown signs. BuildGuiCamera and BuildCountDown both
 * prepare the layer first, so neither depends on the other having run. The templates are
 * registered with the current Engine, and the controller receives its four handles from there.
 */
#include "content/hud/HudTemplates.h"

#include "content/hud/EndGamePanel.h"
#include "content/hud/HudStyle.h"
#include "content/hud/InGamePanel.h"
#include "content/hud/PausePanel.h"
#include "content/hud/RevivePanel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/GuiShapes.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "hud/CountDown.h"
#include "hud/GUIController.h"
#include "hud/HudPopIn.h"
#include "menus/GuiSafeArea.h"

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using namespace hudstyle;
namespace gui = engine::gui;

namespace {

// Panels sit at the world origin, where the road and parked traffic also are: the GUI layer must
// never touch anything, only be hit by the GUI camera's rays.
void PrepareGuiLayer() {
    engine::Layers::SetName(kGuiLayer, kGuiLayerName);
    // The GUI layer itself is among the 32, so GUI colliders also ignore one another.
    for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(kGuiLayer, layer, true);
}

// The countdown's signs sit below the place-name label, which names the landscape during the
// countdown: even at the start of its pop-in a sign stays clear of the name.
constexpr float kCountCentreY = 0.55f;
constexpr float kCountRadius = 1.3f;
// A sign scaled by 1.3 has radius 1.3 x 1.3 = 1.69, so around the centre at 0.55 its top reaches
// 2.24.
constexpr float kCountPopScale = 1.3f;

GameObject* CountStep(engine::Transform* parent, const char* name, const char* text, const Color& color) {
    GameObject* step = GameObject::Create(name, parent);
    MeshBuilder b;
    const float r = kCountRadius;
    gui::AddDisc(b, {0, 0}, r, Color(0.03f, 0.05f, 0.09f, 0.72f), 0, 48);
    gui::AddRing(b, {0, 0}, r * 0.916f, r, color, -0.001f, 0, 360, 48);
    gui::AddRing(b, {0, 0}, r * 0.806f, r * 0.839f, Color(color.r, color.g, color.b, 0.35f), -0.001f, 0, 360, 48);
    gui::MeshChild(&step->transform(), "disc", b, 30);
    // A second character marks "GO", which takes a smaller em to fit the disc; text must hold at
    // least one character, or text[1] lies past its end.
    const bool go = text[1] != '\0';
    gui::ShadowedText(&step->transform(), "digit", text, go ? 1.15f : 1.8f, color, engine::TextAnchor::MiddleCenter,
                      {0, go ? 0.02f : 0.08f}, 31);
    step->AddComponent<HudPopIn>()->startScale = kCountPopScale;
    return step;
}

} // namespace

void RegisterHudTemplates(GUIController& gui) {
    engine::Templates& templates = engine::Engine::Current().templates();
    templates.Register("GuiInGame", [] { return BuildInGamePanel(); });
    templates.Register("GuiInGameOptions", [] { return BuildPausePanel(); });
    templates.Register("GuiRevive", [] { return BuildRevivePanel(); });
    templates.Register("GuiEndGame", [] { return BuildEndGamePanel(); });
    // Get follows Register and must use the same names.
    gui.GuiInGameType = templates.Get("GuiInGame");
    gui.GuiInGameOptionsType = templates.Get("GuiInGameOptions");
    gui.GuiReviveType = templates.Get("GuiRevive");
    gui.GuiEndGameType = templates.Get("GuiEndGame");
}

engine::GameObject* BuildGuiCamera() {
    engine::BuildScope scope; // components wake once the object is complete, as in a scene file
    PrepareGuiLayer();
    GameObject* go = GameObject::Create("GUI Camera");
    go->setLayer(kGuiLayer);
    go->transform().setPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kOrthoSize;
    // From z = -10 the clip range 0.3 to 30 covers z from -9.7 to 20, where the panels' small
    // offsets around 0 fall.
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 30;
    cam->depth = kGuiCameraDepth;
    // Clearing depth alone keeps the race picture below, while its depth values cannot hide the
    // panels.
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->cullingMask = engine::Layers::Mask(kGuiLayer);
    go->AddComponent<GuiSafeArea>(); // out from under a banner ad
    auto* gui = go->AddComponent<GUIController>();
    RegisterHudTemplates(*gui);
    return go;
}

engine::GameObject* BuildCountDown() {
    // The scope lets the four _count fields be filled before CountDown wakes.
    engine::BuildScope scope;
    PrepareGuiLayer();
    GameObject* root = GameObject::Create("CountDown");
    root->transform().setPosition({0, kCountCentreY, -1});
    auto* countDown = root->AddComponent<CountDown>();
    countDown->_count_3 = CountStep(&root->transform(), "3", "3", Color::Rgb(255, 84, 72));
    countDown->_count_2 = CountStep(&root->transform(), "2", "2", Color::Rgb(255, 150, 40));
    countDown->_count_1 = CountStep(&root->transform(), "1", "1", Color::Rgb(255, 214, 50));
    countDown->_count_go = CountStep(&root->transform(), "GO", "GO", Color::Rgb(70, 230, 110));
    // Set last, since only objects already in the tree take the layer, and the GUI camera draws no
    // other.
    root->SetLayerRecursively(kGuiLayer);
    return root;
}
