/*
 * Builds simple titled cards for pause, revive and race end through one shared helper, with name,
 * texts and accent colour as the differences. The helper stretches the root to the screen, places
 * a dimmer, a plate and two texts on an unstretched card, and sets the GUI layer once the tree is
 * complete.
 */
#include "content/hud/PlaceholderPanels.h"

#include "content/hud/HudKit.h"
#include "content/hud/HudShapes.h"
#include "content/hud/HudStyle.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "race/Configuration.h"

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::TextAnchor;
using namespace hudstyle;
namespace hs = hudshapes;

namespace {

GameObject* TitledPanel(const char* name, const char* title, const char* subtitle, const Color& accent) {
    const hudkit::Layout l = hudkit::Layout::Current();
    GameObject* root = GameObject::Create(name);
    // Panels scale like every screen root; the card undoes it to keep its shape.
    Configuration* config = Configuration::Instance();
    root->transform().setLocalScale({config->getScaleXFactor(), config->getScaleYFactor(), 1.f});

    GameObject* card = GameObject::Create("card", &root->transform());
    l.Place(card, 0, 0.3f, -0.5f);
    MeshBuilder dim;
    // The card sits 0.3 above the centre, so the dimmer is drawn 0.3 lower to stay centred on the
    // screen; change both together.
    hs::AddRect(dim, {0, -0.3f}, {2 * l.halfW + 1, 2 * l.halfH + 1}, Color(0.02f, 0.03f, 0.06f, 0.55f), 0.3f);
    hudkit::MeshChild(&card->transform(), "dim", dim, 20);
    const engine::Vector2 size(7.f, 2.7f);
    MeshBuilder plate;
    hs::AddRoundedRect(plate, {0, 0}, size, 0.3f, Color(0.05f, 0.07f, 0.12f, 0.92f));
    hs::AddRoundedFrame(plate, {0, 0}, size, 0.3f, 0.05f, Color(accent.r, accent.g, accent.b, 0.8f), -0.001f);
    hs::AddRoundedRect(plate, {0, -0.05f}, {2.2f, 0.07f}, 0.03f, accent, -0.002f);
    hudkit::MeshChild(&card->transform(), "plate", plate, 21);
    // The title stands on its lower edge at 0.08 and the subtitle hangs from its upper edge at
    // -0.25, so larger text grows away from the accent bar at -0.05.
    hudkit::ShadowedText(&card->transform(), "title", title, 0.95f, kText, TextAnchor::LowerCenter, {0, 0.08f}, 22);
    hudkit::Text(&card->transform(), "subtitle", subtitle, 0.3f, kCaption, TextAnchor::UpperCenter, {0, -0.25f}, 23,
                 false);
    root->SetLayerRecursively(kGuiLayer);
    return root;
}

} // namespace

// Uses the same root name as BuildPausePanel, so lookups by name see either one alike.
engine::GameObject* BuildPausePlaceholder() {
    return TitledPanel("GuiInGameOptions", "PAUSED", "The race is on hold", kAccent);
}

engine::GameObject* BuildRevivePlaceholder() {
    return TitledPanel("GuiRevive", "CONTINUE?", "Keep your score and drive on", kGas);
}

engine::GameObject* BuildEndGamePlaceholder() {
    return TitledPanel("GuiEndGame", "RACE OVER", "Your results are in", kBrake);
}
