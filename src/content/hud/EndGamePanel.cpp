#include "content/hud/EndGamePanel.h"

#include "content/hud/HudStyle.h"
#include "content/menus/MenuKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/GuiShapes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TextMesh.h"
#include "hud/GuiEndGame.h"
#include "hud/LabelsGuiEndGame.h"
#include "menus/ButtonEffect.h"

#include <cmath>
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

// Draw order among the panel's blended pieces. The keyboard focus glow of the menus sits at 9,
// between the card and the buttons.
constexpr int kOrderDim = 0;
constexpr int kOrderCard = 2;
constexpr int kOrderRow = 3;
constexpr int kOrderIcon = 4;
// A shadowed label puts its shadow at this order and its text one higher, so the card's labels
// reach 7 and stay under the focus glow at 9.
constexpr int kOrderText = 6;
// Buttons also use the orders above this one: icon 13, caption 14, sticker 15 and sticker text 16.
// A new layer has to stay below the popup's 20.
constexpr int kOrderButton = 10;
constexpr int kOrderPopup = 20;

// Panel depth, towards the camera as it goes negative.
constexpr float kDimZ = 0.5f;
// The table's group is placed at the default depth 0, between the card here and the buttons at
// -0.1.
constexpr float kCardZ = 0.2f;
constexpr float kButtonZ = -0.1f;
constexpr float kPopupZ = -0.3f;

// The card and what is on it, in world units (the screen is 10 high).
constexpr float kCardW = 10.4f, kCardH = 7.75f, kCardY = 0.425f;
constexpr float kLabelsY = 0.5f; // the table's height with the double-coins button under it
constexpr float kTableW = 9.4f;
constexpr float kNameX = -4.35f; // row captions, left aligned
constexpr float kValueX = 1.55f; // reached amounts, right aligned
constexpr float kMoneyX = 3.8f;  // coins, right aligned, the coin icon beyond
constexpr float kCoinX = 4.22f;
// Row centres come out at 1.1, 0.5, -0.1, -0.7 and -1.3; plates 0.5 high on a step of 0.6 leave a
// gap of 0.1 between them.
constexpr float kFirstRowY = 1.1f, kRowStep = 0.6f, kRowH = 0.5f;
// The card covers y from -3.45 to 4.3. This button, 0.92 high, covers -3.18 to -2.26 and so lies
// on the card's lower end.
constexpr float kAdsY = -2.72f;
// With buttons 1.0 high the bar covers -4.75 to -3.75, below the card's edge at -3.45 and above
// the screen's edge at -5.
constexpr float kBarY = -4.25f;
const Vector2 kBarButton(4.1f, 1.0f);

const Color kCard(0.05f, 0.07f, 0.12f, 0.97f);
const Color kCoin = kAccent;
const Color kCoinDark(0.78f, 0.46f, 0.05f, 1.f);
const Color kButtonText = Color::Rgb(24, 18, 8);

// Creates an empty object at a world position and cancels the root's x stretch on it, so its
// children can use plain world units. The parent should be the panel root: a group inside another
// group would have the stretch undone twice.
GameObject* Group(Transform* parent, const char* name, const Layout& l, float x, float y, float z = 0) {
    GameObject* go = GameObject::Create(name, parent);
    l.Place(go, x, y, z);
    return go;
}

// A gold coin: rim, face, a struck ring and a shine.
void AddCoin(MeshBuilder& b, Vector2 c, float r, float z = 0) {
    gui::AddDisc(b, c, r, kCoinDark, z, 28);
    gui::AddDisc(b, c, r * 0.84f, kCoin, z - 0.001f, 28);
    gui::AddRing(b, c, r * 0.52f, r * 0.62f, kCoinDark, z - 0.002f, 0, 360, 28);
    gui::AddRing(b, c, r * 0.64f, r * 0.76f, Color(1.f, 0.93f, 0.6f, 0.9f), z - 0.002f, 105, 70, 10);
}

// A video player: a screen with a play mark.
void AddVideoIcon(MeshBuilder& b, Vector2 c, float size, const Color& color, float z = 0) {
    const Vector2 screen(size, size * 0.72f);
    gui::AddRoundedFrame(b, c, screen, size * 0.14f, size * 0.08f, color, z);
    const float t = size * 0.2f;
    gui::AddPolygon(b, {c + Vector2(-t * 0.8f, -t), c + Vector2(t * 1.1f, 0), c + Vector2(-t * 0.8f, t)}, color, z);
}

// A circular arrow: most of a ring and a head at its start, turning clockwise.
void AddRestartIcon(MeshBuilder& b, Vector2 c, float size, const Color& color, float z = 0) {
    const float r = size * 0.36f, w = size * 0.09f;
    const float start = 60.f;
    gui::AddRing(b, c, r - w, r + w, color, z, start, 290, 36);
    const float a = start * engine::math::Deg2Rad;
    const Vector2 u(std::cos(a), std::sin(a)), t(std::sin(a), -std::cos(a));
    gui::AddPolygon(b, {c + u * (r + w * 2.6f), c + u * r + t * (w * 3.f), c + u * (r - w * 2.6f)}, color, z);
}

// A garage: a roof over a wide door with its slats.
void AddGarageIcon(MeshBuilder& b, Vector2 c, float size, const Color& color, const Color& slat, float z = 0) {
    const float h = size * 0.5f;
    gui::AddPolygon(b, {c + Vector2(-h, h * 0.15f), c + Vector2(0, h * 0.95f), c + Vector2(h, h * 0.15f)}, color, z);
    gui::AddRect(b, c + Vector2(0, -h * 0.38f), {size * 0.8f, h * 1.05f}, color, z);
    for (int i = 0; i < 3; ++i)
        gui::AddRect(b, c + Vector2(0, -h * 0.05f - i * h * 0.3f), {size * 0.56f, h * 0.12f}, slat, z - 0.001f);
}

// A big button of the panel: a coloured plate, an icon left of its caption, a collider and the
// menus' press feedback.
GameObject* ActionButton(Transform* parent, const char* name, const char* caption, Vector2 pos, Vector2 size,
                         const Color& plate, const Color& text, const MeshBuilder& icon, float z) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition({pos.x, pos.y, z});
    go->AddComponent<engine::BoxCollider>()->setSize({size.x, size.y, menukit::kButtonDepth});
    const float r = size.y * 0.3f;
    MeshBuilder b;
    gui::AddRoundedRect(b, {0, -0.07f}, size, r, Color(0, 0, 0, 0.45f), 0.01f);
    gui::AddRoundedRect(b, {0, 0}, size, r, plate);
    gui::AddRoundedRect(b, {0, size.y * 0.22f}, {size.x - 0.16f, size.y * 0.42f}, r * 0.7f, Color(1, 1, 1, 0.16f),
                        -0.002f);
    gui::MeshChild(&go->transform(), "plate", b, kOrderButton);
    // Icon and caption are centred together on the plate.
    engine::TextMesh* label =
        gui::Text(&go->transform(), "label", caption, 0.4f, text, TextAnchor::MiddleLeft, {0, 0}, kOrderButton + 4);
    const float iconW = 0.62f, gap = 0.22f;
    const float total = iconW + gap + label->width();
    const float x0 = -total * 0.5f;
    GameObject* i = gui::MeshChild(&go->transform(), "icon", icon, kOrderButton + 3);
    i->transform().setLocalPosition({x0 + iconW * 0.5f, 0, -0.01f});
    label->transform().setLocalPosition({x0 + iconW + gap, 0, -0.02f});
    go->AddComponent<ButtonEffect>()->_scaleFactor = 0.06f;
    return go;
}

struct Row {
    const char* caption; // null: the row's caption is a label of its own
    const Color* accent;
    engine::Ref<engine::TextMesh>* name; // LabelCheckPoint for the last row
    engine::Ref<engine::TextMesh>* value;
    engine::Ref<engine::TextMesh>* money;
};

void BuildTable(Transform* t, LabelsGuiEndGame& labels) {
    // Title, an accent line under it, the score.
    labels.LabelGameOver = gui::ShadowedText(t, "LabelGameOver", "Game Over", 0.92f, kAccent, TextAnchor::MiddleCenter,
                                             {0, 2.86f}, kOrderText);
    {
        MeshBuilder b;
        gui::AddRoundedRect(b, {0, 0}, {2.6f, 0.07f}, 0.035f, kAccent);
        GameObject* line = gui::MeshChild(t, "title_line", b, kOrderIcon);
        line->transform().setLocalPosition({0, 2.3f, -0.01f});
    }
    // The score and, beside it, the player's best (or the news that this race beat it).
    labels.LabelScore =
        gui::Text(t, "LabelScore", "score 0", 0.38f, kCaption, TextAnchor::MiddleRight, {-0.2f, 1.98f}, kOrderText);
    labels.LabelBest =
        gui::Text(t, "LabelBest", "", 0.38f, kCaption, TextAnchor::MiddleLeft, {0.2f, 1.98f}, kOrderText);
    labels.bestColor = kCaption;
    labels.newBestColor = kGas;
    {
        MeshBuilder b;
        gui::AddRect(b, {0, 0}, {0.04f, 0.34f}, Color(kCaption.r, kCaption.g, kCaption.b, 0.5f));
        GameObject* bar = gui::MeshChild(t, "score_divider", b, kOrderIcon);
        bar->transform().setLocalPosition({0, 1.98f, -0.01f});
    }

    // Column heads.
    gui::Text(t, "head_result", "RESULT", 0.2f, kCaption, TextAnchor::MiddleRight, {kValueX, 1.52f}, kOrderText);
    gui::Text(t, "head_coins", "COINS", 0.2f, kCaption, TextAnchor::MiddleRight, {kMoneyX, 1.52f}, kOrderText);

    const Color checkpointAccent = Color::Rgb(235, 235, 245);
    const Row rows[] = {
        {"DISTANCE", &kAccentCool, nullptr, &labels.InfoLabelDistance, &labels.MoneyLabelDistance},
        {"OPPOSITE DISTANCE", &kBrake, nullptr, &labels.InfoLabelOppositeDistance, &labels.MoneyLabelOppositeDistance},
        {"HIGH SPEED TIME", &kAccent, nullptr, &labels.InfoLabelHighSpeedTime, &labels.MoneyLabelHighSpeedTime},
        {"OVERTAKES", &kGas, nullptr, &labels.InfoLabelOverTakes, &labels.MoneyLabelOverTakes},
        {nullptr, &checkpointAccent, &labels.LabelCheckPoint, &labels.InfoLabelCheckpoints,
         &labels.MoneyLabelCheckpoints},
    };
    static const char* const kRowNames[] = {"row_distance", "row_opposite", "row_highspeed", "row_overtakes",
                                            "row_checkpoints"};
    for (int i = 0; i < 5; ++i) {
        const Row& row = rows[i];
        const float y = kFirstRowY - kRowStep * static_cast<float>(i);
        GameObject* r = GameObject::Create(kRowNames[i], t);
        r->transform().setLocalPosition({0, y, 0});
        Transform* rt = &r->transform();
        MeshBuilder b;
        gui::AddRoundedRect(b, {0, 0}, {kTableW, kRowH}, 0.12f, Color(1, 1, 1, i % 2 ? 0.035f : 0.07f));
        gui::AddRoundedRect(b, {-kTableW * 0.5f + 0.14f, 0}, {0.07f, kRowH - 0.18f}, 0.035f, *row.accent, -0.001f);
        AddCoin(b, {kCoinX, 0}, 0.15f, -0.002f);
        gui::MeshChild(rt, "plate", b, kOrderRow);
        engine::TextMesh* name =
            gui::Text(rt, row.caption ? "caption" : "LabelCheckPoint", row.caption ? row.caption : "CheckPoints", 0.3f,
                      kText, TextAnchor::MiddleLeft, {kNameX, 0}, kOrderText, false);
        if (row.name) *row.name = name;
        *row.value = gui::Text(rt, "value", "0", 0.32f, kText, TextAnchor::MiddleRight, {kValueX, 0}, kOrderText);
        *row.money = gui::Text(rt, "money", "0", 0.32f, kAccent, TextAnchor::MiddleRight, {kMoneyX, 0}, kOrderText);
    }
    // The names the table is read by, as the template's scene values call them.
    (*rows[0].value)->gameObject().setName("InfoLabelDistance");
    (*rows[0].money)->gameObject().setName("MoneyLabelDistance");
    (*rows[1].value)->gameObject().setName("InfoLabelOppositeDistance");
    (*rows[1].money)->gameObject().setName("MoneyLabelOppositeDistance");
    (*rows[2].value)->gameObject().setName("InfoLabelHighSpeedTime");
    (*rows[2].money)->gameObject().setName("MoneyLabelHighSpeedTime");
    (*rows[3].value)->gameObject().setName("InfoLabelOverTakes");
    (*rows[3].money)->gameObject().setName("MoneyLabelOverTakes");
    (*rows[4].value)->gameObject().setName("InfoLabelCheckpoints");
    (*rows[4].money)->gameObject().setName("MoneyLabelCheckpoints");

    // The total under a divider.
    {
        const float y = kFirstRowY - kRowStep * 5 - 0.02f;
        MeshBuilder b;
        gui::AddRect(b, {0, y + 0.2f}, {kTableW, 0.03f}, Color(1, 1, 1, 0.18f));
        AddCoin(b, {kCoinX, y - 0.2f}, 0.24f, -0.002f);
        gui::MeshChild(t, "total_plate", b, kOrderRow);
        gui::Text(t, "total_caption", "COINS EARNED", 0.28f, kCaption, TextAnchor::MiddleLeft, {kNameX, y - 0.2f},
                  kOrderText);
        labels.LabelMoney = gui::ShadowedText(t, "LabelMoney", "total 0", 0.52f, kAccent, TextAnchor::MiddleRight,
                                              {kMoneyX, y - 0.2f}, kOrderText);
    }
    // The race's own words (title, score, total, the last row's caption) are drawn in capitals, as
    // every screen's titles and captions are.
    for (engine::Ref<engine::TextMesh>* label :
         {&labels.LabelGameOver, &labels.LabelScore, &labels.LabelBest, &labels.LabelCheckPoint, &labels.LabelMoney})
        if (*label) (*label)->setCapitals(true);
}

GameObject* BuildPopup(Transform* parent, const Layout& l, GuiEndGame& screen) {
    GameObject* popup = Group(parent, "Popup_Reward", l, 0, 0.2f, kPopupZ);
    Transform* t = &popup->transform();
    const Vector2 size(7.2f, 4.9f);
    // The whole card takes the touch that closes it.
    GameObject* card = GameObject::Create("popup-reward", t);
    card->AddComponent<engine::BoxCollider>()->setSize({size.x, size.y, menukit::kButtonDepth});
    MeshBuilder b;
    gui::AddRoundedRect(b, {0, -0.08f}, size, 0.34f, Color(0, 0, 0, 0.4f), 0.01f);
    gui::AddRoundedRect(b, {0, 0}, size, 0.34f, kCard);
    gui::AddRoundedFrame(b, {0, 0}, size, 0.34f, 0.06f, Color(kGas.r, kGas.g, kGas.b, 0.85f), -0.001f);
    // A halo and thin rays behind the coin.
    const Vector2 coinAt(0, 0.62f);
    gui::AddDisc(b, coinAt, 0.9f, Color(kAccent.r, kAccent.g, kAccent.b, 0.10f), -0.002f, 40);
    gui::AddDisc(b, coinAt, 0.75f, Color(kAccent.r, kAccent.g, kAccent.b, 0.14f), -0.0025f, 40);
    for (int i = 0; i < 16; ++i) {
        const float a = (22.5f * i + 11.25f) * engine::math::Deg2Rad, da = 3.5f * engine::math::Deg2Rad;
        gui::AddPolygon(b,
                        {coinAt + 0.55f * Vector2(std::cos(a), std::sin(a)),
                         coinAt + 0.95f * Vector2(std::cos(a - da), std::sin(a - da)),
                         coinAt + 0.95f * Vector2(std::cos(a + da), std::sin(a + da))},
                        Color(kAccent.r, kAccent.g, kAccent.b, 0.45f), -0.0028f);
    }
    AddCoin(b, coinAt, 0.5f, -0.003f);
    // "Tap to continue" pill.
    gui::AddRoundedRect(b, {0, -1.78f}, {3.6f, 0.6f}, 0.3f, kGas, -0.002f);
    gui::MeshChild(&card->transform(), "plate", b, kOrderPopup);
    gui::ShadowedText(&card->transform(), "title", "COINS DOUBLED!", 0.5f, kGas, TextAnchor::MiddleCenter, {0, 1.92f},
                      kOrderPopup + 2);
    screen.Text_Popup_Reward = gui::ShadowedText(&card->transform(), "Text_Popup_Reward", "0", 0.86f, kAccent,
                                                 TextAnchor::MiddleCenter, {0, -0.38f}, kOrderPopup + 2);
    gui::Text(&card->transform(), "caption", "more coins for your garage", 0.26f, kCaption, TextAnchor::MiddleCenter,
              {0, -1.02f}, kOrderPopup + 4, false);
    gui::Text(&card->transform(), "continue", "TAP TO CONTINUE", 0.26f, kButtonText, TextAnchor::MiddleCenter,
              {0, -1.78f}, kOrderPopup + 4);
    return popup;
}

} // namespace

engine::GameObject* BuildEndGamePanel() {
    const Layout l = hudstyle::ScreenLayout();

    GameObject* root = GameObject::Create("GuiEndGame");
    Transform* rt = &root->transform();
    auto* screen = root->AddComponent<GuiEndGame>();
    screen->Layer = engine::Layers::Mask(kGuiLayer);
    screen->_TimerInvoke = 0.15f;

    // The race stays visible, dimmed, behind the card.
    {
        GameObject* dim = Group(rt, "dim", l, 0, 0, kDimZ);
        MeshBuilder b;
        gui::AddRect(b, {0, 0}, DimSize(l), Color(0.02f, 0.03f, 0.06f, 0.62f));
        gui::AddMesh(dim, b, kOrderDim);
    }

    // The result card.
    {
        GameObject* box = Group(rt, "GameOverBox", l, 0, kCardY, kCardZ);
        const Vector2 size(kCardW, kCardH);
        MeshBuilder b;
        gui::AddRoundedRect(b, {0, -0.1f}, size, 0.4f, Color(0, 0, 0, 0.35f), 0.01f);
        gui::AddRoundedRect(b, {0, 0}, size, 0.4f, kCard);
        gui::AddRoundedFrame(b, {0, 0}, size, 0.4f, 0.05f, Color(kAccent.r, kAccent.g, kAccent.b, 0.75f), -0.001f);
        gui::AddRoundedRect(b, {0, size.y * 0.5f - 0.05f}, {3.4f, 0.1f}, 0.05f, kAccent, -0.002f);
        gui::AddMesh(box, b, kOrderCard);
        screen->_gameOverBox = box;
    }

    // The result table; GuiEndGame centres it on the card when the double-coins offer is absent.
    {
        GameObject* table = Group(rt, "Labels", l, 0, kLabelsY);
        auto* labels = table->AddComponent<LabelsGuiEndGame>();
        labels->titleWinColor = kGas;
        labels->titleLoseColor = kBrake;
        labels->titleGameOverColor = kAccent;
        BuildTable(&table->transform(), *labels);
        screen->_Labels = table;
    }

    // Double the coins by a rewarded video.
    {
        MeshBuilder icon;
        AddVideoIcon(icon, {0, 0}, 0.6f, kText);
        GameObject* group = Group(rt, "AdsReward", l, 0, kAdsY, kButtonZ);
        GameObject* ads = ActionButton(&group->transform(), "btn_AdsReward", "DOUBLE COINS", {0, 0}, {5.2f, 0.92f},
                                       kGas, kText, icon, 0);
        // An "x2" sticker on the button's top-right corner.
        const Vector2 at(2.6f - 0.2f, 0.46f - 0.04f);
        MeshBuilder badge;
        gui::AddDisc(badge, at, 0.36f, Color(0.05f, 0.07f, 0.12f, 1.f), 0, 28);
        gui::AddDisc(badge, at, 0.3f, kAccent, -0.001f, 28);
        GameObject* sticker = gui::MeshChild(&ads->transform(), "badge", badge, kOrderButton + 5);
        sticker->transform().setLocalPosition({0, 0, -0.03f});
        gui::Text(&ads->transform(), "badge_text", "x2", 0.3f, kButtonText, TextAnchor::MiddleCenter, at,
                  kOrderButton + 6);
        screen->_btn_adsReward = ads;
    }

    // The button bar.
    GameObject* restart = nullptr;
    GameObject* garage = nullptr;
    {
        GameObject* bar = Group(rt, "Botonera", l, 0, kBarY, kButtonZ);
        const float x = kBarButton.x * 0.5f + 0.25f;
        MeshBuilder restartIcon;
        AddRestartIcon(restartIcon, {0, 0}, 0.62f, kButtonText);
        restart = ActionButton(&bar->transform(), "btn_restart", "RESTART", {-x, 0}, kBarButton, kAccent, kButtonText,
                               restartIcon, 0);
        MeshBuilder garageIcon;
        AddGarageIcon(garageIcon, {0, 0.02f}, 0.56f, kText, Color(0.05f, 0.07f, 0.12f, 1.f));
        garage = ActionButton(&bar->transform(), "btn_mainmenu", "GARAGE", {x, 0}, kBarButton,
                              Color(0.16f, 0.22f, 0.34f, 1.f), kText, garageIcon, 0);
        screen->_Botonera = bar;
    }

    screen->_Popup_Reward = BuildPopup(rt, l, *screen);

    // Keys and pads: the offer first, then the bar (Enter / A close the popup while it shows).
    for (GameObject* b : {screen->_btn_adsReward.get(), restart, garage}) screen->navButtons.emplace_back(b);
    screen->highlight = menukit::Highlight();

    root->SetLayerRecursively(kGuiLayer);
    return root;
}
