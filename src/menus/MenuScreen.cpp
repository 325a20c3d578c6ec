/*
 * Turns a frame's input into calls on the concrete screen. Update checks in a fixed order: an
 * outside overlay, the back key, the touches, then keys and pad. A key press on the focused button
 * ends in the same OnTouchEnded as a finger, so a screen writes each action once. navIndex is the
 * shared focus state: ReadKeys moves it, Focused checks it and PlaceHighlight draws it.
 */
#include "menus/MenuScreen.h"

#include "crosspromo/AdBubbleUIController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "menus/GuiRay.h"
#include "platform/SystemOverlays.h"
#include "race/Configuration.h"

namespace {
constexpr float kDistance = 10.f;

// A button's own flag is not enough: it can be active itself and still be hidden by an inactive
// parent, and the focus must skip it then.
bool ActiveInHierarchy(const engine::GameObject* go) {
    for (const engine::Transform* t = &go->transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}
} // namespace

void MenuScreen::Awake() { ScaleScreen(); }

void MenuScreen::ScaleScreen() {
    Configuration* config = Configuration::Instance();
    transform().setLocalScale({config->getScaleXFactor(), config->getScaleYFactor(), 1.f});
}

void MenuScreen::LoadScene(const char* name) {
    if (auto* engine = engine::Engine::CurrentOrNull()) engine->scenes().LoadScene(name);
}

void MenuScreen::Update() {
    // An outside service's screen over the game takes the input.
    if (platform::SystemOverlayHasInput()) return;
    if (engine::Input::backPressed()) {
        // Back may have closed something or asked for another scene, so the frame's touches and
        // keys are left unread.
        Back();
        return;
    }
    for (const engine::Touch& touch : engine::Input::touches()) {
        // A touch on the cross-promotion's bubbles (or their dimmed background) is theirs alone.
        if (KeloLib::KeloAds::CrossPromotion::AdBubbleUIController::ClaimsTouch(touch)) continue;
        switch (touch.phase) {
        case engine::TouchPhase::Began:
            // The handler is called even when the ray hits nothing, with a null object, so each
            // screen has to check for that.
            OnTouchBegan(GuiRay::HitAny(touch.position, kDistance, layerOnBegan ? Layer : GuiRay::kNoMask),
                         touch.position);
            break;
        case engine::TouchPhase::Moved:
            OnTouchMoved(GuiRay::HitAny(touch.position, kDistance, layerOnMoved ? Layer : GuiRay::kNoMask),
                         touch.position);
            break;
        case engine::TouchPhase::Ended:
            OnTouchEnded(GuiRay::HitAny(touch.position, kDistance, layerOnEnded ? Layer : GuiRay::kNoMask),
                         touch.position);
            break;
        default: break;
        }
        // A handler may have switched this screen off or queued its destruction; the remaining
        // touches and the keys must not act on it then.
        if (!gameObject().activeSelf() || gameObject().destroyQueued()) return;
    }
    ReadKeys();
}

// Null stands for an index out of range, a button that no longer exists and one that is hidden, so
// callers need a single check.
engine::GameObject* MenuScreen::Focused() const {
    if (navIndex < 0 || navIndex >= static_cast<int>(navButtons.size())) return nullptr;
    engine::GameObject* go = navButtons[static_cast<size_t>(navIndex)].get();
    return go && ActiveInHierarchy(go) ? go : nullptr;
}

void MenuScreen::ReadKeys() {
    if (navButtons.empty() || KeysBlocked()) {
        if (highlight) highlight->SetActive(false);
        return;
    }
    int step = 0;
    using engine::Input;
    using engine::KeyCode;
    if ((navHorizontal && Input::GetKeyDown(KeyCode::RightArrow)) || Input::GetKeyDown(KeyCode::DownArrow)) step = 1;
    if ((navHorizontal && Input::GetKeyDown(KeyCode::LeftArrow)) || Input::GetKeyDown(KeyCode::UpArrow)) step = -1;
    // The stick steps once per push past half its travel.
    const float axis = (navHorizontal ? Input::GetAxisRaw("Horizontal") : 0.f) - Input::GetAxisRaw("Vertical");
    // Pushing the stick right or down makes the axis positive, like the matching arrows. Going
    // from 0.3 to 0.7 steps once; held at 0.7 it does not step again until it has dropped to 0.5
    // or less.
    if (step == 0 && axis > 0.5f && lastAxis_ <= 0.5f) step = 1;
    if (step == 0 && axis < -0.5f && lastAxis_ >= -0.5f) step = -1;
    lastAxis_ = axis;

    const int n = static_cast<int>(navButtons.size());
    if (!Focused() || step != 0) {
        for (int i = 0; i < n; ++i) {
            // Adding n before the second remainder keeps the index positive: with three buttons,
            // index 0 and step -1 give 2, the last one. Hidden buttons are passed over, and n
            // tries end the search if all are hidden. Without a step the search goes forward from
            // the current index.
            navIndex = ((navIndex + (step == 0 ? (i ? 1 : 0) : step)) % n + n) % n;
            if (Focused()) break;
        }
    }
    PlaceHighlight();
    engine::GameObject* focused = Focused();
    // The position passed on is a dummy, so OnTouchEnded has to decide by the object and not by
    // the coordinates.
    if (focused && (Input::GetKeyDown(KeyCode::Return) || Input::GetButtonDown(engine::ControllerButton::A)))
        OnTouchEnded(focused, {0, 0});
}

void MenuScreen::PlaceHighlight() {
    if (!highlight) return;
    engine::GameObject* focused = Focused();
    highlight->SetActive(focused != nullptr);
    if (!focused) return;
    engine::Vector3 p = focused->transform().position();
    // A larger z is farther from the camera, which puts the frame behind the button.
    p.z += 0.05f;
    highlight->transform().setPosition(p);
    // The highlight is a unit frame at the top of the scene, stretched round the focused box.
    if (auto* box = focused->GetComponent<engine::BoxCollider>()) {
        // The world scale includes that of the parents. A 2 by 1 box at scale 1.5 gets a frame of
        // 3.2 by 1.7, which is 0.1 more on each side.
        const engine::Vector3 s = focused->transform().lossyScale();
        highlight->transform().setLocalScale({box->size().x * s.x + 0.2f, box->size().y * s.y + 0.2f, 1.f});
    }
}
