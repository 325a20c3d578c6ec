#include "platform/GameServicesOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"
#include "platform/SystemOverlays.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace platform {
namespace {

Ref<GameServicesOverlay> openOverlay;
const Vector3 kOrigin(0, 9000, 0); // far from every scene, seen only by the overlay's camera
constexpr float kHalfHeight = 5;

const Color kBackdrop = Color::Rgb(16, 22, 34, 235);
const Color kCard = Color::Rgb(34, 46, 66);
const Color kTitle = Color::Rgb(255, 255, 255);
const Color kName = Color::Rgb(236, 240, 246);
const Color kUnlocked = Color::Rgb(116, 214, 118);
const Color kLocked = Color::Rgb(150, 160, 176);
const Color kScore = Color::Rgb(255, 206, 84);

std::string Percent(double p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f %%", std::clamp(p, 0.0, 100.0));
    return buf;
}

std::string Thousands(std::int64_t v) {
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

} // namespace

GameServicesOverlay* GameServicesOverlay::Show(const LocalGameServices& services, Kind kind) {
    if (openOverlay) DestroyImmediate(&openOverlay->gameObject());
    Layers::SetName(kLayer, "Overlay");
    GameObject* root = GameObject::Create("GameServicesOverlay");
    DontDestroyOnLoad(root); // a scene change under the open screen must not tear it half down
    auto* overlay = root->AddComponent<GameServicesOverlay>();
    overlay->kind_ = kind;
    overlay->Build(services);
    root->SetLayerRecursively(kLayer);
    openOverlay = overlay;
    return overlay;
}

void GameServicesOverlay::Attach(LocalGameServices& services) {
    services.OnShowAchievements = [&services] { Show(services, Kind::Achievements); };
    services.OnShowLeaderboard = [&services] { Show(services, Kind::Leaderboards); };
}

bool GameServicesOverlay::IsOpen() { return static_cast<bool>(openOverlay); }

void GameServicesOverlay::AddText(const std::string& text, const Vector3& pos, float size, const Color& color,
                                  bool bold, int anchor) {
    GameObject* go = GameObject::Create("text", &transform());
    go->transform().setLocalPosition(pos);
    auto* t = go->AddComponent<TextMesh>();
    t->setText(text);
    t->setCharacterSize(size);
    t->setFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    t->setAnchor(anchor < 0 ? TextAnchor::MiddleLeft : anchor > 0 ? TextAnchor::MiddleRight : TextAnchor::MiddleCenter);
    t->color = color;
}

void GameServicesOverlay::Build(const LocalGameServices& services) {
    openedFrame_ = Time::frameCount();
    transform().setPosition(kOrigin);
    const float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 16.f / 9;
    const float halfWidth = kHalfHeight * aspect;

    GameObject* camGo = GameObject::Create("OverlayCamera", &transform());
    camGo->transform().setLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kHalfHeight;
    cam->depth = 1000;
    cam->clearFlags = CameraClearFlags::Depth;
    cam->cullingMask = Layers::Mask(kLayer);

    GameObject* back = GameObject::Create("backdrop", &transform());
    back->transform().setLocalPosition({0, 0, 2});
    back->AddComponent<MeshRenderer>(MeshBuilder::Quad({halfWidth * 2 + 1, kHalfHeight * 2 + 1}),
                                     Material::Create(ShaderKind::UnlitTransparent, kBackdrop));

    const bool achievements = kind_ == Kind::Achievements;
    AddText(achievements ? "ACHIEVEMENTS" : "LEADERBOARDS", {0, kHalfHeight - 0.8f, 0}, 0.62f, kTitle, true, 0);

    const float cardWidth = std::min(halfWidth * 2 - 1.f, 11.f);
    const size_t count = achievements ? services.Achievements().size() : services.Leaderboards().size();
    const float rowHeight = std::min(1.15f, (kHalfHeight * 2 - 2.6f) / std::max<size_t>(count, 1));
    float y = kHalfHeight - 1.9f;
    for (size_t i = 0; i < count; ++i, y -= rowHeight) {
        GameObject* card = GameObject::Create("row", &transform());
        card->transform().setLocalPosition({0, y, 1});
        card->AddComponent<MeshRenderer>(MeshBuilder::Quad({cardWidth, rowHeight * 0.86f}),
                                         Material::Create(ShaderKind::Unlit, kCard));
        std::string name, state, how;
        Color stateColor = kLocked;
        if (achievements) {
            const auto& a = services.Achievements()[i];
            name = a.name;
            how = a.description; // what it takes, so a locked one says how to get it
            state = a.unlocked ? "Unlocked" : (a.progress > 0 ? "Locked  " + Percent(a.progress) : "Locked");
            if (a.unlocked) stateColor = kUnlocked;
        } else {
            const auto& l = services.Leaderboards()[i];
            name = l.name;
            state = l.hasScore ? "Best  " + Thousands(l.best) : "No score yet";
            if (l.hasScore) stateColor = kScore;
        }
        const float nameY = how.empty() ? y : y + rowHeight * 0.17f;
        AddText(name, {-cardWidth / 2 + 0.35f, nameY, 0}, 0.36f, kName, true, -1);
        if (!how.empty()) AddText(how, {-cardWidth / 2 + 0.35f, y - rowHeight * 0.2f, 0}, 0.26f, kLocked, false, -1);
        AddText(state, {cardWidth / 2 - 0.35f, y, 0}, 0.34f, stateColor, false, 1);
        rows_.push_back(name + " | " + (how.empty() ? "" : how + " | ") + state);
    }
    if (count == 0) AddText("Nothing here yet", {0, 0, 0}, 0.4f, kLocked, false, 0);
    AddText("Tap or press Back to close", {0, -kHalfHeight + 0.45f, 0}, 0.28f, kLocked, false, 0);
}

void GameServicesOverlay::Update() {
    if (Time::frameCount() <= openedFrame_) return; // the touch that opened it does not close it
    bool close = Input::backPressed() || Input::GetMouseButtonDown(0);
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) close = true;
    if (close) Close();
}

void GameServicesOverlay::Close() {
    NoteSystemOverlayClosed(*this);
    Destroy(&gameObject());
}

void GameServicesOverlay::OnDestroy() {
    if (openOverlay.get() == this) openOverlay.reset();
}

} // namespace platform
