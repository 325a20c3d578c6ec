/*
 * Draws a full-window list of achievements or leaderboards from the local game services and closes
 * on a tap, a click or the back key. Attach hooks Show to the services' callbacks; Show replaces
 * any open screen, and Build reads the data once, so later changes do not appear until it is
 * opened again. Update keeps the camera clear of the ad banner and watches for the closing input.
 * The open screen is held in one file-wide reference, cleared in OnDestroy.
 */
#include "platform/GameServicesOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/NumberText.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "platform/AdBannerStrip.h"
#include "platform/SystemOverlays.h"

#include <algorithm>

using namespace engine;

namespace platform {
namespace {

Ref<GameServicesOverlay> openOverlay;
const Vector3 kOrigin(0, 9000, 0); // far from every scene, seen only by the overlay's camera
constexpr float kHalfHeight = gui::kOrthoSize;

const Color kBackdrop = Color::Rgb(16, 22, 34, 235);
const Color kCard = Color::Rgb(34, 46, 66);
const Color kTitle = Color::Rgb(255, 255, 255);
const Color kName = Color::Rgb(236, 240, 246);
const Color kUnlocked = Color::Rgb(116, 214, 118);
const Color kLocked = Color::Rgb(150, 160, 176);
const Color kScore = Color::Rgb(255, 206, 84);

// Clamped first, so a progress of 130 is shown as 100.
std::string Percent(double p) { return gui::NumberText::N0(std::clamp(p, 0.0, 100.0)) + " %"; }

} // namespace

GameServicesOverlay* GameServicesOverlay::Show(const LocalGameServices& services, Kind kind) {
    // Destroyed immediately rather than queued, so the old screen is gone before the new one is
    // built on the same spot and layer.
    if (openOverlay) DestroyImmediate(&openOverlay->gameObject());
    Layers::SetName(kLayer, "Overlay");
    GameObject* root = GameObject::Create("GameServicesOverlay");
    DontDestroyOnLoad(root); // a scene change under the open screen must not tear it half down
    auto* overlay = root->AddComponent<GameServicesOverlay>();
    overlay->kind_ = kind;
    overlay->Build(services);
    // Must follow Build, so that the rows and labels created there get the layer the overlay's
    // camera is set up for.
    root->SetLayerRecursively(kLayer);
    openOverlay = overlay;
    return overlay;
}

// The callbacks keep a reference to the services object, not a copy, so it must still exist
// whenever they are called.
void GameServicesOverlay::Attach(LocalGameServices& services) {
    services.OnShowAchievements = [&services] { Show(services, Kind::Achievements); };
    services.OnShowLeaderboard = [&services] { Show(services, Kind::Leaderboards); };
}

bool GameServicesOverlay::IsOpen() { return static_cast<bool>(openOverlay); }

void GameServicesOverlay::Build(const LocalGameServices& services) {
    openedFrame_ = Time::frameCount();
    transform().setPosition(kOrigin);
    const float halfWidth = gui::HalfWidth(kHalfHeight);
    camera_ = gui::OverlayCamera(transform(), "OverlayCamera", kLayer, 1000, kHalfHeight);
    // Done here as well as in Update, so the camera has the right area before the first Update
    // runs.
    FitBesideBanner();
    // Twice the window: beside a banner the camera's view is wider than the window's proportions.
    gui::Quad(transform(), "backdrop", {0, 0, 2}, {halfWidth * 4, kHalfHeight * 4}, kBackdrop, true);

    const bool achievements = kind_ == Kind::Achievements;
    gui::Label(transform(), "text", achievements ? "ACHIEVEMENTS" : "LEADERBOARDS", {0, kHalfHeight - 0.8f, 0}, 0.62f,
               kTitle);

    const float cardWidth = std::min(halfWidth * 2 - 1.f, 11.f);
    const size_t count = achievements ? services.Achievements().size() : services.Leaderboards().size();
    // Rows are at most 1.15 high and shrink when many must share the height left after 2.6 units
    // for title and footer. The lower bound of 1 avoids dividing by zero on an empty list.
    const float rowHeight = std::min(1.15f, (kHalfHeight * 2 - 2.6f) / std::max<size_t>(count, 1));
    float y = kHalfHeight - 1.9f;
    for (size_t i = 0; i < count; ++i, y -= rowHeight) {
        // The card fills 86% of its row, and the rest is the gap to the next: a 1.15 row holds a
        // card about 0.99 high.
        gui::Quad(transform(), "row", {0, y, 1}, {cardWidth, rowHeight * 0.86f}, kCard);
        std::string name, state, how;
        Color stateColor = kLocked;
        if (achievements) {
            const auto& a = services.Achievements()[i];
            name = a.name;
            how = a.description; // what it takes, so a locked one says how to get it
            // A locked entry shows its percentage once there is some progress; with none it reads
            // just "Locked".
            state = a.unlocked ? "Unlocked" : (a.progress > 0 ? "Locked  " + Percent(a.progress) : "Locked");
            if (a.unlocked) stateColor = kUnlocked;
        } else {
            const auto& l = services.Leaderboards()[i];
            name = l.name;
            state = l.hasScore ? "Best  " + gui::NumberText::N0(static_cast<double>(l.best)) +
                                     (l.unit.empty() ? "" : " " + l.unit)
                               : "No score yet";
            if (l.hasScore) stateColor = kScore;
        }
        // With a description below it the name moves up by 17% of the row; leaderboards have none,
        // so their names stay centred.
        const float nameY = how.empty() ? y : y + rowHeight * 0.17f;
        gui::Label(transform(), "text", name, {-cardWidth / 2 + 0.35f, nameY, 0}, 0.36f, kName, TextAnchor::MiddleLeft);
        if (!how.empty())
            gui::Label(transform(), "text", how, {-cardWidth / 2 + 0.35f, y - rowHeight * 0.2f, 0}, 0.26f, kLocked,
                       TextAnchor::MiddleLeft, false);
        gui::Label(transform(), "text", state, {cardWidth / 2 - 0.35f, y, 0}, 0.34f, stateColor,
                   TextAnchor::MiddleRight, false);
        // Keeps each row as plain text, "name | description | state", leaving out the middle part
        // when there is no description.
        rows_.push_back(name + " | " + (how.empty() ? "" : how + " | ") + state);
    }
    if (count == 0)
        gui::Label(transform(), "text", "Nothing here yet", {0, 0, 0}, 0.4f, kLocked, TextAnchor::MiddleCenter, false);
    gui::Label(transform(), "text", "Tap or press Back to close", {0, -kHalfHeight + 0.45f, 0}, 0.28f, kLocked,
               TextAnchor::MiddleCenter, false);
}

void GameServicesOverlay::FitBesideBanner() {
    if (Camera* cam = camera_.get()) cam->rect = AdBannerStrip::FreeViewRect();
}

// The fit comes before the early return, so the view follows the banner from the first frame on.
void GameServicesOverlay::Update() {
    FitBesideBanner();
    if (Time::frameCount() <= openedFrame_) return; // the touch that opened it does not close it
    // A press anywhere closes the screen, as nothing on it can be pressed by itself.
    bool close = Input::backPressed() || Input::GetMouseButtonDown(0);
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) close = true;
    if (close) Close();
}

// Unlike the shared reference's reset in OnDestroy, this runs at once; the reference stays set
// until the object is really destroyed.
void GameServicesOverlay::Close() {
    NoteSystemOverlayClosed(*this);
    Destroy(&gameObject());
}

void GameServicesOverlay::OnDestroy() {
    // The comparison makes sure that a screen clears the reference to itself and not one to
    // another screen.
    if (openOverlay.get() == this) openOverlay.reset();
}

} // namespace platform
