/*
 * Builds the pause card and the options card as one object tree: a dimming backdrop, one shared
 * card, two alternative headers, one set of buttons and a consent panel in front. BuildPausePanel
 * assembles it with the helpers above it, which draw icons into a MeshBuilder or return finished
 * buttons, and at the end adds GuiInGameOptions and hands it the objects it works with. This code
 * does not choose between the roles: the parts of both exist side by side, some in the same spot.
 * Positions are world units from the card's centre, and a smaller z lies nearer the viewer.
 */
#include "content/hud/PausePanel.h"

#include "content/hud/HudIcons.h"
#include "content/hud/HudStyle.h"
#include "content/hud/SchemePictures.h"
#include "content/menus/MenuKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/GuiShapes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "hud/GuiInGameOptions.h"
#include "menus/BtnController.h"
#include "menus/ButtonEffect.h"
#include "menus/ControlSchemes.h"

#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::TextAnchor;
using engine::Vector2;
using namespace hudstyle;
namespace gui = engine::gui;
namespace mk = menukit;

namespace {

// The card, in world units; it fits a 4:3 screen (13.3 wide) with a margin.
constexpr float kCardW = 12.0f, kCardH = 9.2f;
// The three scheme cards span 2 * 3.85 + 3.6 = 11.3 of the card's 12, with 0.25 between
// neighbours. Their row ends at 1.15 - 1.275 = -0.125 and the switches start at -1.3 + 0.5 = -0.8,
// which leaves room for the AUDIO heading at -0.5. Moving one row means checking the rows next to
// it.
constexpr float kSchemeY = 1.15f, kSchemeW = 3.6f, kSchemeH = 2.55f, kSchemeGap = 3.85f;
constexpr float kToggleY = -1.3f, kToggleW = 5.6f, kToggleH = 1.0f;
// The race row covers -2.325 down to -3.375 and the link row, 0.62 high, -3.64 down to -4.26. The
// policy note at -4.41 still sits above the card's lower edge at -4.6.
constexpr float kRaceRowY = -2.85f, kRaceRowH = 1.05f;
constexpr float kLinkRowY = -3.95f;

const Color kCardFill = Color(0.05f, 0.07f, 0.12f, 0.97f);
const Color kSection = Color(0.55f, 0.62f, 0.74f, 1.f);
const Color kScreen = Color::Rgb(20, 24, 34);

// Replaces the alpha instead of scaling it, so any translucency the colour already had is lost.
Color Alpha(const Color& c, float a) { return Color(c.r, c.g, c.b, a); }

// The body ends at x = -0.12 and the cone starts at -0.13, an overlap that keeps a seam from
// showing. The outer arc reaches 0.06 + 0.3 = 0.36 from the centre, exactly the radius of the disc
// Toggle draws for the icon, so a larger arc would spill over it.
void AddSpeakerIcon(MeshBuilder& b, Vector2 c, const Color& color) {
    gui::AddRect(b, {c.x - 0.2f, c.y}, {0.16f, 0.2f}, color, 0.004f);
    gui::AddPolygon(
        b,
        {{c.x - 0.13f, c.y - 0.1f}, {c.x + 0.06f, c.y - 0.26f}, {c.x + 0.06f, c.y + 0.26f}, {c.x - 0.13f, c.y + 0.1f}},
        color, 0.004f);
    gui::AddRing(b, {c.x + 0.06f, c.y}, 0.13f, 0.18f, color, 0.004f, -45, 90, 12);
    gui::AddRing(b, {c.x + 0.06f, c.y}, 0.25f, 0.3f, color, 0.004f, -45, 90, 12);
}

// The stem's right edge, at 0.0075, falls just inside the right edge of the head, at -0.1 + 0.11 =
// 0.01, and its top at 0.26 meets the top corner of the flag. The three shapes have to be moved
// together.
void AddNoteIcon(MeshBuilder& b, Vector2 c, const Color& color) {
    gui::AddDisc(b, {c.x - 0.1f, c.y - 0.17f}, 0.11f, color, 0.004f, 16);
    gui::AddRect(b, {c.x - 0.015f, c.y + 0.04f}, {0.045f, 0.44f}, color, 0.004f);
    gui::AddPolygon(
        b,
        {{c.x - 0.04f, c.y + 0.26f}, {c.x + 0.2f, c.y + 0.14f}, {c.x + 0.2f, c.y + 0.03f}, {c.x - 0.04f, c.y + 0.14f}},
        color, 0.004f);
}

// The darker inner disc leaves a rim of 38% of the radius, so the coin keeps its look at any size.
void AddCoinIcon(MeshBuilder& b, Vector2 c, float r) {
    gui::AddDisc(b, c, r, kAccent, 0.005f, 24);
    gui::AddDisc(b, c, r * 0.62f, Color::Rgb(200, 130, 20), 0.004f, 24);
}

// A small round button with a cross, top right of the card.
GameObject* CloseButton(engine::Transform* parent, const gui::Layout& l, Vector2 pos) {
    GameObject* go = GameObject::Create("btn_cruz", parent);
    l.Place(go, pos.x, pos.y, 0);
    // The touch area is 1.1 wide against a drawn disc of 0.92, which makes the small button easier
    // to hit. Centred at x = 5.32, it reaches left to 4.77, and header content has to end before
    // that.
    go->AddComponent<engine::BoxCollider>()->setSize({1.1f, 1.1f, mk::kButtonDepth});
    MeshBuilder b;
    gui::AddDisc(b, {0, 0}, 0.46f, Color(0.09f, 0.11f, 0.17f, 1), 0, 36);
    gui::AddRing(b, {0, 0}, 0.41f, 0.46f, Alpha(kAccentCool, 0.7f), -0.001f, 0, 360, 36);
    for (float deg : {45.f, -45.f}) schemepictures::AddTurnedRect(b, {0, 0}, {0.46f, 0.09f}, deg, kText, -0.002f);
    mk::Art(&go->transform(), "plate", b, 12);
    go->AddComponent<ButtonEffect>();
    return go;
}

// The on-marker of a scheme card: an amber frame and a ticked disc in its corner.
GameObject* SchemeMarker(GameObject* button) {
    MeshBuilder mark;
    gui::AddRoundedFrame(mark, {0, 0}, {kSchemeW + 0.08f, kSchemeH + 0.08f}, 0.3f, 0.09f, kAccent, -0.004f);
    // Works out to (1.42, 0.895) from the button's centre; with a radius of 0.24 the disc stays
    // 0.14 inside the card's right and top edges.
    const Vector2 c(kSchemeW / 2 - 0.38f, kSchemeH / 2 - 0.38f);
    schemepictures::AddTickedDisc(mark, c, 0.24f, -0.004f);
    return mk::Art(&button->transform(), "on", mark, 16);
}

// A switch row: icon, label, and a pill that reads off (grey) or on (green, the on-marker).
BtnController* Toggle(engine::Transform* parent, const gui::Layout& l, const char* name, const char* label, Vector2 pos,
                      bool music, GameObject*& button) {
    // The caller gets two handles: the returned controller for the on/off state, and the button
    // object through the reference, which the focus list needs.
    button = mk::Button(parent, l, name, label, pos, {kToggleW, kToggleH});
    if (engine::Transform* text = button->transform().Find("label")) {
        // Moves the label to x = -2.8 + 1.05 = -1.75, just past the icon disc that ends at -1.84.
        // With the left anchor below, labels of different lengths start on the same line. If no
        // child is called "label", the button keeps its default text layout.
        text->setLocalPosition({-kToggleW / 2 + 1.05f, 0, -0.02f});
        if (auto* mesh = text->gameObject().GetComponent<engine::TextMesh>()) {
            mesh->setAnchor(TextAnchor::MiddleLeft);
            mesh->setAlignment(engine::TextAlignment::Left);
            mesh->setCharacterSize(0.4f);
        }
    }
    MeshBuilder icon;
    const Vector2 ic(-kToggleW / 2 + 0.6f, 0);
    gui::AddDisc(icon, ic, 0.36f, Alpha(kAccentCool, 0.18f), -0.002f, 28);
    if (music)
        AddNoteIcon(icon, ic, kAccentCool);
    else
        AddSpeakerIcon(icon, ic, kAccentCool);
    mk::Art(&button->transform(), "icon", icon, 14);
    const Vector2 pill(kToggleW / 2 - 0.85f, 0);
    MeshBuilder offB, onB;
    // The corner radius is half the height, so the pill has fully round ends. Its centre is at 2.8
    // - 0.85 = 1.95, and each knob sits 0.31 to one side, which leaves 0.06 between knob and pill
    // end.
    gui::AddRoundedRect(offB, pill, {1.2f, 0.58f}, 0.29f, Color::Rgb(60, 66, 80), -0.003f);
    gui::AddDisc(offB, {pill.x - 0.31f, 0}, 0.23f, Color::Rgb(170, 176, 190), -0.004f, 24);
    gui::AddRoundedRect(onB, pill, {1.2f, 0.58f}, 0.29f, kGas, -0.005f);
    gui::AddDisc(onB, {pill.x + 0.31f, 0}, 0.23f, kText, -0.006f, 24);
    // The off art is not handed to the controller, so nothing here arranges for it to be hidden.
    // The on art therefore has to cover it completely: same pill size, and a z of -0.005 in front
    // of even the off knob at -0.004.
    mk::Art(&button->transform(), "off", offB, 15);
    GameObject* on = mk::Art(&button->transform(), "on", onB, 16);
    auto* controller = button->AddComponent<BtnController>();
    controller->_btnOn = on;
    return controller;
}

// A quiet text button of the privacy row.
GameObject* LinkButton(engine::Transform* parent, const gui::Layout& l, const char* name, const char* label, float x) {
    GameObject* go = mk::Button(parent, l, name, label, {x, kLinkRowY}, {3.7f, 0.62f});
    if (auto* text = go->transform().Find("label"))
        if (auto* mesh = text->gameObject().GetComponent<engine::TextMesh>()) {
            // Smaller and dimmer than the other button labels, so the long captions fit the 3.7
            // width and stay secondary to the race row.
            mesh->setCharacterSize(0.27f);
            mesh->color = kCaption;
        }
    return go;
}

// The consent panel over the card: a blocker that swallows touches, a smaller card, two buttons.
GameObject* ConsentPanel(engine::Transform* parent, const gui::Layout& l, GameObject*& no, GameObject*& revoke) {
    GameObject* panel = GameObject::Create("panel_gdpr", parent);
    // Brings the whole panel in front of the card and its buttons. The blocker lies 0.1 further
    // back than KEEP and WITHDRAW, so it covers what is underneath without covering those two.
    panel->transform().setLocalPosition({0, 0, -0.6f});
    GameObject* blocker = GameObject::Create("gdpr_backdrop", &panel->transform());
    l.Place(blocker, 0, 0, 0.1f);
    blocker->AddComponent<engine::BoxCollider>()->setSize({DimSize(l).x, DimSize(l).y, 0.05f});
    MeshBuilder b;
    gui::AddRect(b, {0, 0}, DimSize(l), Color(0, 0, 0, 0.6f), 0.02f);
    // Takes the card colour with its alpha raised from 0.97 to 1, so the controls underneath do
    // not show through the consent text.
    gui::AddRoundedRect(b, {0, 0.2f}, {9.6f, 5.4f}, 0.4f, Color(kCardFill.r, kCardFill.g, kCardFill.b, 1), 0.01f);
    gui::AddRoundedFrame(b, {0, 0.2f}, {9.6f, 5.4f}, 0.4f, 0.06f, kAccent, 0.005f);
    // A shield with a tick: the consent mark.
    gui::AddPolygon(b, {{-0.55f, 2.35f}, {0.55f, 2.35f}, {0.55f, 1.75f}, {0, 1.3f}, {-0.55f, 1.75f}}, kAccentCool,
                    0.004f);
    // A smaller shield in the dark screen colour, laid over the first one, leaves only an outline
    // of about 0.1. The two turned bars after it form the long and the short stroke of the tick.
    gui::AddPolygon(b, {{-0.45f, 2.27f}, {0.45f, 2.27f}, {0.45f, 1.79f}, {0, 1.42f}, {-0.45f, 1.79f}}, kScreen, 0.003f);
    schemepictures::AddTurnedRect(b, {0.06f, 1.84f}, {0.42f, 0.09f}, 55, kAccentCool, 0.002f);
    schemepictures::AddTurnedRect(b, {-0.14f, 1.76f}, {0.2f, 0.09f}, -40, kAccentCool, 0.002f);
    mk::Art(&blocker->transform(), "card", b, 40);
    gui::ShadowedText(&blocker->transform(), "title", "PRIVACY CONSENT", 0.48f, kText, TextAnchor::MiddleCenter,
                      {0, 0.75f}, 45);
    gui::Text(&blocker->transform(), "line1", "You agreed to personalised ads.", 0.3f, kCaption,
              TextAnchor::MiddleCenter, {0, 0.05f}, 45, false);
    gui::Text(&blocker->transform(), "line2", "Withdraw it? The game closes and asks again next time.", 0.3f, kCaption,
              TextAnchor::MiddleCenter, {0, -0.45f}, 45, false);
    no = mk::Button(&panel->transform(), l, "btn_gdpr_no", "KEEP", {-2.1f, -1.55f}, {3.6f, 1.0f}, mk::Style::Plain, 0,
                    50);
    revoke = mk::Button(&panel->transform(), l, "btn_gdpr_revoke", "WITHDRAW", {2.1f, -1.55f}, {3.6f, 1.0f},
                        mk::Style::Primary, 0, 50);
    return panel;
}

} // namespace

engine::GameObject* BuildPausePanel() {
    engine::BuildScope scope; // the component wakes once its buttons are set
    mk::PrepareGuiLayer();
    gui::Layout l = hudstyle::ScreenLayout();
    GameObject* root = GameObject::Create("GuiInGameOptions");
    // The whole tree is stretched in x only. Children are placed through the same layout l, so
    // scale and layout have to come from one ScreenLayout call.
    root->transform().setLocalScale({l.sx, 1, 1});
    engine::Transform* rt = &root->transform();

    // Dims the race (or the menu backdrop) and catches touches that miss the card.
    GameObject* dim = GameObject::Create("pause_backdrop", rt);
    l.Place(dim, 0, 0, 0.6f);
    // The card gets no collider of its own, so this one also lies behind the gaps between the
    // buttons. At z 0.6 it is behind the buttons and does not cover them.
    dim->AddComponent<engine::BoxCollider>()->setSize({DimSize(l).x, DimSize(l).y, 0.05f});
    MeshBuilder dimB;
    gui::AddRect(dimB, {0, 0}, DimSize(l), Color(0.01f, 0.02f, 0.05f, 0.62f), 0.05f);
    mk::Art(&dim->transform(), "dim", dimB, 2);

    GameObject* card = GameObject::Create("card", rt);
    l.Place(card, 0, 0, 0.4f);
    MeshBuilder cardB;
    // The shadow is 0.1 larger and 0.08 lower than the card. It shows 0.05 at the sides and 0.13
    // below, while its top edge at 4.57 stays hidden behind the card's at 4.6.
    gui::AddRoundedRect(cardB, {0, -0.08f}, {kCardW + 0.1f, kCardH + 0.1f}, 0.5f, Color(0, 0, 0, 0.45f), 0.02f);
    gui::AddRoundedRect(cardB, {0, 0}, {kCardW, kCardH}, 0.45f, kCardFill, 0.01f);
    gui::AddRoundedFrame(cardB, {0, 0}, {kCardW, kCardH}, 0.45f, 0.05f, Alpha(kText, 0.14f), 0.008f);
    // Header band with the amber rule under it.
    gui::AddRoundedRect(cardB, {0, kCardH / 2 - 0.72f}, {kCardW - 0.1f, 1.34f}, 0.4f, Color(1, 1, 1, 0.04f), 0.006f);
    gui::AddRect(cardB, {0, kCardH / 2 - 1.42f}, {kCardW - 0.9f, 0.05f}, Alpha(kAccent, 0.8f), 0.005f);
    // Section rules.
    gui::AddRect(cardB, {0.9f, kSchemeY + kSchemeH / 2 + 0.33f}, {kCardW - 2.6f, 0.02f}, Alpha(kText, 0.1f), 0.005f);
    // Runs from x = -4.5 to 5.6, starting to the right of the AUDIO heading at -5.5. The rule
    // above it is shorter, from -3.8, because CONTROLS is a longer word; a longer heading needs
    // its rule moved.
    gui::AddRect(cardB, {0.55f, kToggleY + 0.8f}, {kCardW - 1.9f, 0.02f}, Alpha(kText, 0.1f), 0.005f);
    mk::Art(&card->transform(), "plate", cardB, 5);
    gui::Text(&card->transform(), "section_controls", "CONTROLS", 0.26f, kSection, TextAnchor::MiddleLeft,
              {-kCardW / 2 + 0.5f, kSchemeY + kSchemeH / 2 + 0.33f}, 8);
    gui::Text(&card->transform(), "section_audio", "AUDIO", 0.26f, kSection, TextAnchor::MiddleLeft,
              {-kCardW / 2 + 0.5f, kToggleY + 0.8f}, 8);

    // Titles of the two roles, and the coin line of the pause.
    const float headY = kCardH / 2 - 0.72f;
    // Both headers occupy the same band at the same depth, so only one may be visible at a time.
    // Each has its own root object so that a whole header can be switched at once.
    GameObject* pauseHead = GameObject::Create("head_pause", rt);
    l.Place(pauseHead, 0, 0, 0.3f);
    MeshBuilder pauseIcon;
    hudicons::AddPauseIcon(pauseIcon, {-kCardW / 2 + 0.85f, headY}, 0.62f, kAccent, 0);
    mk::Art(&pauseHead->transform(), "icon", pauseIcon, 8);
    gui::ShadowedText(&pauseHead->transform(), "title", "PAUSED", 0.62f, kText, TextAnchor::MiddleLeft,
                      {-kCardW / 2 + 1.45f, headY}, 8);
    MeshBuilder coins;
    // The box spans x = -1.4 to 3.5. The coin ends at -0.81, the race amount grows to the right
    // from -0.68 and the balance grows to the left from 3.3, so very large amounts would meet in
    // the middle.
    gui::AddRoundedRect(coins, {1.05f, headY}, {4.9f, 0.78f}, 0.3f, Color(0, 0, 0, 0.35f), 0.004f);
    AddCoinIcon(coins, {-1.05f, headY}, 0.24f);
    mk::Art(&pauseHead->transform(), "coins", coins, 8);
    gui::Text(&pauseHead->transform(), "race_caption", "THIS RACE", 0.2f, kCaption, TextAnchor::MiddleLeft,
              {-0.68f, headY + 0.17f}, 9);
    engine::TextMesh* raceCoins = gui::Text(&pauseHead->transform(), "race_coins", "+0", 0.34f, kAccent,
                                            TextAnchor::MiddleLeft, {-0.68f, headY - 0.12f}, 9);
    gui::Text(&pauseHead->transform(), "balance_caption", "BALANCE", 0.2f, kCaption, TextAnchor::MiddleRight,
              {3.3f, headY + 0.17f}, 9);
    engine::TextMesh* balance = gui::Text(&pauseHead->transform(), "balance", "0", 0.34f, kText,
                                          TextAnchor::MiddleRight, {3.3f, headY - 0.12f}, 9);

    GameObject* optionsHead = GameObject::Create("head_options", rt);
    l.Place(optionsHead, 0, 0, 0.3f);
    MeshBuilder gear;
    const Vector2 gc(-kCardW / 2 + 0.85f, headY);
    // Four bars through the centre, at 0, 45, 90 and 135 degrees, give eight teeth. Each reaches
    // 0.39 from the centre, so 0.1 stands out beyond the 0.29 disc.
    for (int i = 0; i < 4; ++i) schemepictures::AddTurnedRect(gear, gc, {0.78f, 0.17f}, i * 45.f, kAccent, 0.002f);
    gui::AddDisc(gear, gc, 0.29f, kAccent, 0.002f, 28);
    gui::AddDisc(gear, gc, 0.12f, Color::Rgb(22, 26, 36), 0.001f, 20);
    mk::Art(&optionsHead->transform(), "icon", gear, 8);
    gui::ShadowedText(&optionsHead->transform(), "title", "OPTIONS", 0.62f, kText, TextAnchor::MiddleLeft,
                      {-kCardW / 2 + 1.45f, headY}, 8);
    // Right-anchored at 6 - 1.35 = 4.65, just short of the close button's touch area at 4.77.
    gui::Text(&optionsHead->transform(), "caption", "Sound, music, controls and privacy", 0.26f, kCaption,
              TextAnchor::MiddleRight, {kCardW / 2 - 1.35f, headY}, 8, false);

    // This group stays at the root's origin without a Place call, because the buttons inside are
    // placed through l themselves.
    GameObject* buttons = GameObject::Create("buttons", rt);
    engine::Transform* bt = &buttons->transform();
    GameObject* cruz = CloseButton(bt, l, {kCardW / 2 - 0.68f, headY});

    // Control schemes.
    GameObject* schemes[3];
    BtnController* schemeOn[3];
    // The index i links the name, label, caption and picture of a scheme with its position, x =
    // -3.85, 0 or 3.85, and later with _btn_input1 to _btn_input3. A change of order has to be
    // made in all of them.
    for (int i = 0; i < 3; ++i) {
        schemes[i] = mk::Button(bt, l, controlschemes::kButtonNames[i], controlschemes::kLabels[i],
                                {(i - 1) * kSchemeGap, kSchemeY}, {kSchemeW, kSchemeH}, mk::Style::Card);
        if (engine::Transform* text = schemes[i]->transform().Find("label")) {
            text->setLocalPosition({0, -0.62f, -0.02f});
            if (auto* mesh = text->gameObject().GetComponent<engine::TextMesh>()) mesh->setCharacterSize(0.38f);
        }
        MeshBuilder pic;
        schemepictures::AddPicture(pic, i);
        GameObject* art = mk::Art(&schemes[i]->transform(), "picture", pic, 13);
        // The picture is shrunk to 62% and raised to leave the lower part of the card for the
        // label at -0.62 and the caption at -1.0; the card ends at -1.275.
        art->transform().setLocalPosition({0, 0.42f, -0.01f});
        art->transform().setLocalScale({0.62f, 0.62f, 1});
        gui::Text(&schemes[i]->transform(), "line", controlschemes::kCaptions[i], 0.2f, kCaption,
                  TextAnchor::MiddleCenter, {0, -1.0f}, 14, false);
        schemeOn[i] = schemes[i]->AddComponent<BtnController>();
        schemeOn[i]->_btnOn = SchemeMarker(schemes[i]);
    }

    GameObject* soundBtn = nullptr;
    GameObject* musicBtn = nullptr;
    // The switches are centred at x = -3 and 3, which leaves 0.4 between them and 0.2 to the
    // card's edges.
    BtnController* sound = Toggle(bt, l, "btn_sound", "SOUND", {-(kToggleW / 2 + 0.2f), kToggleY}, false, soundBtn);
    BtnController* music = Toggle(bt, l, "btn_music", "MUSIC", {kToggleW / 2 + 0.2f, kToggleY}, true, musicBtn);

    // The race row, or the way back in the options role.
    GameObject* mainMenu = mk::Button(bt, l, "btn_mainmenu", "GARAGE", {-kSchemeGap, kRaceRowY}, {kSchemeW, kRaceRowH});
    GameObject* restart = mk::Button(bt, l, "btn_restart", "RESTART", {0, kRaceRowY}, {kSchemeW, kRaceRowH});
    GameObject* resume =
        mk::Button(bt, l, "btn_resume", "RESUME", {kSchemeGap, kRaceRowY}, {kSchemeW, kRaceRowH}, mk::Style::Primary);
    // Has the same position and size as RESTART, so the two must not be active together.
    GameObject* back = mk::Button(bt, l, "btn_back", "BACK", {0, kRaceRowY}, {kSchemeW, kRaceRowH}, mk::Style::Primary);

    // Privacy row: the policy link moves to the middle when the consent button is hidden.
    GameObject* gdpr = LinkButton(bt, l, "btn_gdpr_show", "PRIVACY CONSENT", -2.05f);
    GameObject* policy = LinkButton(bt, l, "btn_privacy_policy", "PRIVACY POLICY", 2.05f);
    // In the consent button's place when the ad network's consent form applies here instead.
    GameObject* privacyOptions = LinkButton(bt, l, "btn_privacy_options", "PRIVACY OPTIONS", -2.05f);
    engine::TextMesh* policyNote = gui::Text(bt, "label_policy_note", "", 0.2f, kCaption, TextAnchor::MiddleCenter,
                                             {0, kLinkRowY - 0.46f}, 14, false);

    GameObject* no = nullptr;
    GameObject* revoke = nullptr;
    GameObject* consent = ConsentPanel(rt, l, no, revoke);

    // Keyboard and pad focus; the highlight sits in an unstretched group so it can be sized in world units.
    GameObject* focus = GameObject::Create("focus", rt);
    l.Place(focus, 0, 0, 0);
    GameObject* highlight = mk::Highlight();
    highlight->transform().SetParent(&focus->transform(), false);

    // Has to follow the creation of every child, the highlight included, since it sets the layer
    // on the tree as it stands now.
    root->SetLayerRecursively(kGuiLayer);
    // The component is added before its fields are filled, which works only because the BuildScope
    // opened at the top lasts until the return. Ending that scope earlier would wake it with empty
    // references.
    auto* panel = root->AddComponent<GuiInGameOptions>();
    // Uses the same layer the tree was just given; the two have to change together.
    panel->Layer = engine::Layers::Mask(kGuiLayer);
    panel->_btn_back = back;
    panel->_btn_mainmenu = mainMenu;
    panel->_btn_resume = resume;
    panel->_btn_restart = restart;
    panel->_btn_input1 = schemeOn[0];
    panel->_btn_input2 = schemeOn[1];
    panel->_btn_input3 = schemeOn[2];
    panel->_btn_sound = sound;
    panel->_btn_music = music;
    panel->_btn_gdpr = gdpr;
    panel->_panel_gdpr = consent;
    panel->_btn_privacy_policy = policy;
    panel->_btn_privacy_options = privacyOptions;
    panel->_labelPolicyNote = policyNote;
    panel->_inGameOnly.emplace_back(pauseHead);
    panel->_optionsOnly.emplace_back(optionsHead);
    panel->_labelRaceCoins = raceCoins;
    panel->_labelBalance = balance;
    panel->highlight = highlight;
    // Rows top to bottom, so up / down walk the card as it reads; the hidden role's buttons are skipped.
    for (GameObject* b : {schemes[0], schemes[1], schemes[2], soundBtn, musicBtn, resume, restart, mainMenu, back, gdpr,
                          privacyOptions, policy, cruz})
        panel->navButtons.emplace_back(b);
    // The consent buttons have their own list, so focus can stay within that panel while it covers
    // the card. KEEP comes first, ahead of WITHDRAW.
    panel->_gdprNavButtons = {engine::Ref<GameObject>(no), engine::Ref<GameObject>(revoke)};
    return root;
}
