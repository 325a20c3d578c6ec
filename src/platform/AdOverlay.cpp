/*
 * Shows a full-screen ad card with its own camera, counts down and reports the outcome through
 * callbacks. Open builds the card and makes it the current one; Update then runs the countdown,
 * calls onCompleted at zero and looks for a press on the close button. Every regular ending goes
 * through Close, which passes on whether the countdown was finished. OnDestroy covers a teardown
 * without Close, and closed_ keeps the two from both reporting.
 */
#include "platform/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiKit.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "platform/SystemOverlays.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace platform {
namespace {

// The one open card. A card clears this only while it still points to itself, so an older card
// destroyed late cannot wipe out its successor.
Ref<AdOverlay> openOverlay;
// Far from every scene and from the other overlays, seen only by this card's camera.
const Vector3 kOrigin(0, 9500, 0);
constexpr float kHalfHeight = gui::kOrthoSize;

const Color kBackdrop = Color::Rgb(8, 10, 18, 245);
const Color kCard = Color::Rgb(24, 92, 168);
const Color kCardEdge = Color::Rgb(255, 196, 40);
const Color kRoad = Color::Rgb(40, 44, 52);
const Color kStripe = Color::Rgb(250, 250, 250);
const Color kTitle = Color::Rgb(255, 255, 255);
const Color kTagline = Color::Rgb(214, 230, 250);
const Color kBadge = Color::Rgb(255, 196, 40);
const Color kBadgeText = Color::Rgb(20, 20, 20);
const Color kCountdown = Color::Rgb(255, 224, 140);
const Color kButton = Color::Rgb(230, 60, 60);

// Both rewarded formats share one rule: they may be closed early, at the price of the reward,
// while other formats hold the player until the countdown ends.
bool Rewarded(AdFormat f) { return f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial; }

} // namespace

AdOverlay* AdOverlay::Open(Options options) {
    // The previous card is closed first, so its onClosed has run before the new card exists.
    if (AdOverlay* open = Current()) open->Close();
    Layers::SetName(kLayer, "AdOverlay");
    GameObject* root = GameObject::Create("AdOverlay");
    DontDestroyOnLoad(root); // a scene load under the open card must not tear it down half way
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->options_ = std::move(options);
    // A negative countdown counts as 0. Such a card completes in its first Update, not here, so
    // onCompleted does not fire inside Open.
    overlay->remaining_ = std::max(0.f, overlay->options_.countdownSeconds);
    overlay->Build();
    // Has to follow Build, so that the layer reaches the children made there; the card's camera is
    // set up for this layer.
    root->SetLayerRecursively(kLayer);
    openOverlay = overlay;
    return overlay;
}

AdOverlay* AdOverlay::Current() { return openOverlay.get(); }

TextMesh* AdOverlay::AddText(const std::string& text, const Vector3& pos, float size, const Color& color, bool bold) {
    TextMesh* t = gui::Label(transform(), "text", text, pos, size, color, TextAnchor::MiddleCenter, bold);
    t->offsetZ = -0.01f;
    return t;
}

void AdOverlay::Build() {
    openedFrame_ = Time::frameCount();
    transform().setPosition(kOrigin);
    const float halfWidth = gui::HalfWidth(kHalfHeight);
    // Above the game's GUI and the games-service screens.
    camera_ = gui::OverlayCamera(transform(), "AdOverlayCamera", kLayer, 1100, kHalfHeight);

    // Depth sets what covers what: the backdrop at 3 is farthest, then the edge at 2, the card at
    // 1.9, the road at 1.8 and the texts at 1.7.
    gui::Quad(transform(), "backdrop", {0, 0, 3}, {halfWidth * 2 + 1, kHalfHeight * 2 + 1}, kBackdrop, true);

    // The house ad: our own game, a card with a stretch of road on it.
    const float cardW = std::min(halfWidth * 2 - 1.6f, 11.f), cardH = 7.2f;
    // Larger than the card by 0.16 and just behind it, so 0.08 shows on each side as a border.
    gui::Quad(transform(), "cardEdge", {0, 0, 2}, {cardW + 0.16f, cardH + 0.16f}, kCardEdge);
    gui::Quad(transform(), "card", {0, 0, 1.9f}, {cardW, cardH}, kCard);
    gui::Quad(transform(), "road", {0, -1.3f, 1.8f}, {cardW, 1.6f}, kRoad);
    // Seven stripes, one seventh of the card apart. On a card 11 wide the centres lie about 1.57
    // apart, from -4.71 to 4.71, which keeps the outer ones on the road.
    for (int i = -3; i <= 3; ++i)
        gui::Quad(transform(), "stripe", {i * cardW / 7, -1.3f, 1.7f}, {0.7f, 0.12f}, kStripe);
    gui::Quad(transform(), "badge", {-cardW / 2 + 0.55f, cardH / 2 - 0.4f, 1.8f}, {0.8f, 0.42f}, kBadge);
    AddText("AD", {-cardW / 2 + 0.55f, cardH / 2 - 0.4f, 1.7f}, 0.26f, kBadgeText, true);

    AddText("TARNWAY", {0, 2.1f, 1.7f}, 0.95f, kTitle, true);
    AddText(Rewarded(options_.format) ? "Watch to the end to earn your reward" : "Endless traffic, day and night",
            {0, 1.0f, 1.7f}, 0.36f, kTagline, false);
    countdown_ = AddText("", {0, -2.75f, 1.7f}, 0.42f, kCountdown, true);

    GameObject* button = GameObject::Create("btn_close_ad", &transform());
    button->transform().setLocalPosition({halfWidth - 0.8f, kHalfHeight - 0.8f, 0});
    // halfButton_ sizes both this face and CloseButtonRect, so the area that reacts is the one
    // that is seen.
    gui::Quad(button->transform(), "face", {0, 0, 1}, {halfButton_ * 2, halfButton_ * 2}, kButton);
    gui::Label(button->transform(), "x", "X", {0, 0, 0.9f}, 0.4f, Color::White());
    closeButton_ = button;
    Refresh();
}

bool AdOverlay::canClose() const { return !closed_ && (Rewarded(options_.format) || completed_); }

// Projects two opposite corners of the button to the screen, which gives a rect in the same pixels
// as the touches. Corners at (900, 500) and (960, 560) give a rect 60 by 60. Without a camera or
// button the rect is empty.
Rect AdOverlay::CloseButtonRect() const {
    Camera* cam = camera_.get();
    GameObject* button = closeButton_.get();
    if (!cam || !button) return {};
    Vector3 c = button->transform().position();
    Vector3 lo = cam->WorldToScreenPoint(c - Vector3(halfButton_, halfButton_, 0));
    Vector3 hi = cam->WorldToScreenPoint(c + Vector3(halfButton_, halfButton_, 0));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

const std::string& AdOverlay::countdownText() const {
    // The method returns a reference, so the empty text needs an object that outlives the call.
    static const std::string none;
    return countdown_ ? countdown_->text() : none;
}

void AdOverlay::Refresh() {
    // Rounded up, so 2.1 seconds left reads as 3 and 0 appears only when nothing is left.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    // Texts change once a second at most; no new string every frame.
    if (seconds == shownSeconds_ && completed_ == shownCompleted_) return;
    shownSeconds_ = seconds;
    // The seconds alone would miss a card that starts at 0: its number stays the same when the
    // first Update completes it, and only this flag shows that the text and button must change.
    shownCompleted_ = completed_;
    std::string text;
    if (Rewarded(options_.format))
        text = completed_ ? "Reward earned" : "Reward in " + std::to_string(seconds) + " s";
    else
        text = completed_ ? "" : "Close in " + std::to_string(seconds);
    if (countdown_ && countdown_->text() != text) countdown_->setText(text);
    // For formats without a reward this hides the button until the countdown has ended.
    if (GameObject* button = closeButton_.get(); button && button->activeSelf() != canClose())
        button->SetActive(canClose());
}

void AdOverlay::Update() {
    if (closed_) return;
    if (!completed_) {
        // Unscaled time lets the countdown run on while the game's own time is stopped.
        remaining_ = std::max(0.f, remaining_ - Time::unscaledDeltaTime());
        if (remaining_ <= 0) {
            // Set before the callback, so the callback already finds the card completed and the
            // block does not run a second time.
            completed_ = true;
            if (options_.onCompleted) options_.onCompleted();
        }
    }
    Refresh();
    if (options_.autoClose && completed_) {
        Close();
        return;
    }
    if (Time::frameCount() <= openedFrame_) return; // the touch that led here does not close the card
    // The back key, the mouse and the touches all feed one flag, so a click that also arrives as a
    // touch still makes a single press.
    bool press = Input::backPressed();
    const Rect button = CloseButtonRect();
    if (Input::GetMouseButtonDown(0)) {
        Vector3 m = Input::mousePosition();
        press |= button.Contains({m.x, m.y});
    }
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && button.Contains(t.position)) press = true;
    if (press) PressClose();
}

// A press obeys canClose. Close itself does not ask, because Open must be able to replace a card
// whose countdown is still running.
void AdOverlay::PressClose() {
    if (canClose()) Close();
}

void AdOverlay::Close() {
    if (closed_) return;
    // Set before anything else, so a repeated Close returns early and OnDestroy does not report
    // the end again.
    closed_ = true;
    if (openOverlay.get() == this) openOverlay.reset();
    NoteSystemOverlayClosed(*this);
    // Moved to a local and called last, when this card is no longer the current one; the callback
    // can then open another card. The option is set to null because a moved-from function has no
    // defined content.
    auto onClosed = std::move(options_.onClosed);
    options_.onClosed = nullptr;
    Destroy(&gameObject());
    // A rewarded card closed before its countdown ran out passes false here.
    if (onClosed) onClosed(completed_);
}

void AdOverlay::OnDestroy() {
    // Torn down without a close (the world went away): the network still hears that the ad is gone.
    if (!closed_) {
        closed_ = true;
        if (openOverlay.get() == this) openOverlay.reset();
        if (options_.onClosed) options_.onClosed(completed_);
    }
}

} // namespace platform
