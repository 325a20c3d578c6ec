/*
 * Builds a modal card out of quads and labels far from the scenes, and turns touches, mouse clicks
 * and keys into a single yes or no. Show creates the object, Build lays it out and records a hit
 * rectangle per button, and Update then feeds input through ReadPointer and ReadKeys into Press.
 * Accept and Decline close the form before calling back, while the privacy link leaves it open.
 * The open form is held in one file-wide reference, which Close and OnDestroy clear.
 */
#include "platform/ConsentFormOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/WordWrap.h"
#include "engine/input/Input.h"
#include "engine/net/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "platform/SystemOverlays.h"

#include <algorithm>

using namespace engine;

namespace platform {
namespace {

Ref<ConsentFormOverlay> openForm;
// Far from every scene and from the game-services screens, seen only by the form's camera.
const Vector3 kOrigin(0, -9000, 0);
constexpr float kHalfHeight = gui::kOrthoSize;
constexpr int kMouseFinger = -100;

const Color kBackdrop = Color::Rgb(8, 12, 22, 225);
const Color kCard = Color::Rgb(30, 40, 58);
const Color kTitle = Color::Rgb(255, 255, 255);
const Color kBody = Color::Rgb(214, 222, 234);
const Color kAccept = Color::Rgb(46, 160, 90);
const Color kDecline = Color::Rgb(84, 94, 112);
const Color kFocus = Color::Rgb(255, 206, 84);
const Color kLink = Color::Rgb(128, 184, 255);

} // namespace

ConsentFormOverlay* ConsentFormOverlay::Show(const Texts& texts, std::string privacyUrl, Answer answer) {
    if (openForm) {
        // Close gives no answer by itself; dropping the callback here also releases what it
        // captured without waiting for the old form's destruction.
        openForm->answer_ = nullptr;
        openForm->Close();
    }
    Layers::SetName(kLayer, "ConsentForm");
    GameObject* root = GameObject::Create("ConsentForm");
    DontDestroyOnLoad(root); // the answer matters more than the scene underneath
    auto* form = root->AddComponent<ConsentFormOverlay>();
    form->answer_ = std::move(answer);
    form->privacyUrl_ = std::move(privacyUrl);
    form->Build(texts);
    // Must follow Build, so that the layer reaches the quads and labels created there and the
    // form's camera, set up for this layer, draws them.
    root->SetLayerRecursively(kLayer);
    openForm = form;
    return form;
}

bool ConsentFormOverlay::IsOpen() { return static_cast<bool>(openForm); }
ConsentFormOverlay* ConsentFormOverlay::Current() { return openForm.get(); }

// Draws one button and records its clickable area, so the visible size and the hit area come from
// the same numbers.
void ConsentFormOverlay::AddButton(Button button, const std::string& label, const Vector2& center, const Vector2& size,
                                   const Color& fill, const Color& textColor, bool bold) {
    // Indexed by the Button value, so the names must stay in the enum's order: Accept, Decline,
    // Privacy.
    static const char* names[] = {"btn_consent_accept", "btn_consent_decline", "btn_consent_privacy"};
    const char* name = names[static_cast<int>(button)];
    // A fully transparent fill gets no quad, just an empty object that carries the button's name;
    // the hit rectangle below still makes it clickable.
    if (fill.a > 0)
        gui::Quad(transform(), name, {center.x, center.y, 0.5f}, size, fill);
    else
        GameObject::Create(name, &transform())->transform().setLocalPosition({center.x, center.y, 0.5f});
    gui::Label(transform(), "text", label, {center.x, center.y, 0}, bold ? 0.4f : 0.3f, textColor,
               TextAnchor::MiddleCenter, bold);
    // Converts centre and size to a lower-left corner: the link at (0, -3.55) sized 3.6 by 0.6
    // starts at (-1.8, -3.85).
    hits_.push_back({button, Rect{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y}});
}

// Lays everything out around the local origin. Larger z lies further back: backdrop 3, card 2,
// focus ring 0.8, button fills 0.5, text 0.
void ConsentFormOverlay::Build(const Texts& texts) {
    openedFrame_ = Time::frameCount();
    transform().setPosition(kOrigin);
    const float halfWidth = gui::HalfWidth(kHalfHeight);
    // Above the game-services screens too.
    camera_ = gui::OverlayCamera(transform(), "ConsentFormCamera", kLayer, 1100, kHalfHeight);
    gui::Quad(transform(), "backdrop", {0, 0, 3}, {halfWidth * 2 + 1, kHalfHeight * 2 + 1}, kBackdrop, true);

    // Leaves at least half a unit free on each side of a narrow window and stops growing at 12
    // units.
    const float cardWidth = std::min(halfWidth * 2 - 1.f, 12.f);
    const float cardHeight = 8.4f;
    gui::Quad(transform(), "card", {0, 0, 2}, {cardWidth, cardHeight}, kCard);

    gui::Label(transform(), "text", texts.title, {0, 3.3f, 0}, 0.55f, kTitle);

    constexpr float bodySize = 0.3f;
    // Created empty first, because WrapWords takes the text mesh itself along with the width and
    // size. The wrapped lines are set on it afterwards.
    TextMesh* bodyText =
        gui::Label(transform(), "text", "", {0, 0, 0}, bodySize, kBody, TextAnchor::MiddleCenter, false);
    lines_ = gui::WrapWords(texts.message, cardWidth - 1.2f, bodySize, *bodyText);
    std::string joined;
    for (size_t i = 0; i < lines_.size(); ++i) joined += (i ? "\n" : "") + lines_[i];
    bodyText->setText(joined);
    bodyText->setLineSpacing(1.1f);
    // Anchored at its top edge, so a longer message grows downwards from y 2.5 instead of
    // spreading up into the title.
    bodyText->setAnchor(TextAnchor::UpperCenter);
    bodyText->transform().setLocalPosition({0, 2.5f, 0});

    // On a card 12 wide the buttons get the full 4.2; on one 8 wide they get 8 / 2 - 0.8 = 3.2.
    // The gap offset keeps 0.7 between the two, and in the narrow case 0.45 to the card's edges.
    const Vector2 buttonSize(std::min(4.2f, cardWidth / 2 - 0.8f), 1.1f);
    const float buttonY = -2.3f, gap = buttonSize.x / 2 + 0.35f;
    // Decline on the left, Accept on the right, as both are equal choices.
    AddButton(Button::Decline, texts.decline, {-gap, buttonY}, buttonSize, kDecline, kTitle, true);
    AddButton(Button::Accept, texts.accept, {gap, buttonY}, buttonSize, kAccept, kTitle, true);
    AddButton(Button::Privacy, texts.privacy, {0, -3.55f}, {3.6f, 0.6f}, Color(0, 0, 0, 0), kLink, false);

    // The ring shows 0.12 beyond the button on each side. Focus needs both the hit rectangles and
    // the ring, so it comes last.
    ringSize_ = {buttonSize.x + 0.24f, buttonSize.y + 0.24f};
    focusRing_ = &gui::Quad(transform(), "focus", {0, 0, 0}, ringSize_, kFocus)->gameObject();
    Focus(Button::Accept);
}

void ConsentFormOverlay::Focus(Button button) {
    focused_ = button;
    for (const Hit& h : hits_)
        if (h.button == button) {
            // The ring sits just behind the button; the link gets a thin bar under its text.
            const bool link = button == Button::Privacy;
            focusRing_->transform().setLocalPosition(
                {h.local.center().x, link ? h.local.y : h.local.center().y, link ? 0.5f : 0.8f});
            // The scale is relative to ringSize_, so dividing by it turns the ring into a bar as
            // wide as the link and 0.06 high. The other buttons go back to scale 1.
            focusRing_->transform().setLocalScale(link ? Vector3(h.local.width / ringSize_.x, 0.06f / ringSize_.y, 1)
                                                       : Vector3(1));
        }
}

// Maps the screen point through the form's camera and subtracts kOrigin, giving the coordinates in
// which AddButton stored the rectangles. The pointer stays valid as long as hits_ is not changed.
const ConsentFormOverlay::Hit* ConsentFormOverlay::HitAt(const Vector2& screen) const {
    if (!camera_) return nullptr;
    const Vector3 world = camera_->ScreenToWorldPoint({screen.x, screen.y, 10});
    const Vector2 local(world.x - kOrigin.x, world.y - kOrigin.y);
    for (const Hit& h : hits_)
        if (h.local.Contains(local)) return &h;
    return nullptr;
}

// The inverse of HitAt: projects two opposite corners to pixels. Gives an empty rectangle when the
// button or the camera is missing.
Rect ConsentFormOverlay::ButtonScreenRect(Button button) const {
    for (const Hit& h : hits_) {
        if (h.button != button || !camera_) continue;
        Vector3 a = camera_->WorldToScreenPoint(kOrigin + Vector3(h.local.x, h.local.y, 0));
        Vector3 b = camera_->WorldToScreenPoint(kOrigin + Vector3(h.local.xMax(), h.local.yMax(), 0));
        return Rect{a.x, a.y, b.x - a.x, b.y - a.y};
    }
    return {};
}

void ConsentFormOverlay::Press(Button button) {
    Focus(button);
    if (button == Button::Privacy) {
        if (!privacyUrl_.empty()) OpenUrl(privacyUrl_);
        return;
    }
    // The callback is moved out and the form closed before it is called, so a callback that opens
    // another form finds none open. A second press finds no callback left, which keeps the answer
    // to one call.
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    Close();
    if (answer) answer(button == Button::Accept);
}

// A press counts when the same finger goes down and up on the same button. Each finger is tracked
// by its id, so sliding off a button, or ending on another one, does nothing.
void ConsentFormOverlay::ReadPointer() {
    auto down = [this](int finger, const Vector2& at) {
        if (const Hit* h = HitAt(at)) pressed_.emplace_back(finger, h->button);
    };
    auto up = [this](int finger, const Vector2& at, bool canceled) {
        auto it = std::find_if(pressed_.begin(), pressed_.end(), [&](auto& p) { return p.first == finger; });
        if (it == pressed_.end()) return;
        const Button started = it->second;
        pressed_.erase(it);
        // A canceled touch is forgotten like a finished one but never presses.
        const Hit* h = canceled ? nullptr : HitAt(at);
        if (h && h->button == started) Press(started);
    };
    const auto touches = Input::touches();
    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began)
            down(t.fingerId, t.position);
        else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            up(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
        // Press may have closed this form, and its callback may have opened another; the remaining
        // touches must not act on a form already answered.
        if (!IsOpen() || openForm.get() != this) return;
    }
    // A mouse that is not turned into touch 0 still clicks.
    if (touches.empty()) {
        const Vector3 m = Input::mousePosition();
        if (Input::GetMouseButtonDown(0)) down(kMouseFinger, {m.x, m.y});
        if (Input::GetMouseButtonUp(0)) up(kMouseFinger, {m.x, m.y}, false);
    }
}

void ConsentFormOverlay::ReadKeys() {
    // The order of the highlight's movement, which differs from the enum's. Adding 2 modulo 3
    // steps back without going negative: from Decline (0) it reaches Privacy (2).
    static constexpr Button order[] = {Button::Decline, Button::Accept, Button::Privacy};
    int index = 0;
    for (int i = 0; i < 3; ++i)
        if (order[i] == focused_) index = i;
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::Tab) ||
        Input::GetKeyDown(KeyCode::DownArrow))
        Focus(order[(index + 1) % 3]);
    else if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::UpArrow))
        Focus(order[(index + 2) % 3]);
    else if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
             Input::GetKeyDown(KeyCode::Space))
        Press(focused_);
}

void ConsentFormOverlay::Update() {
    if (Time::frameCount() <= openedFrame_) return; // input of the frame that opened it is not an answer
    ReadPointer();
    // The pointer may have closed the form a moment ago, and a Return in the same frame must not
    // press again.
    if (openForm.get() == this && !gameObject().destroyQueued()) ReadKeys();
}

// Clears the shared reference at once, so IsOpen is false before the object itself is destroyed.
// The answer callback is not called.
void ConsentFormOverlay::Close() {
    if (openForm.get() == this) openForm.reset();
    NoteSystemOverlayClosed(*this);
    Destroy(&gameObject());
}

// Covers destruction that did not go through Close. The comparison keeps a replaced form,
// destroyed late, from clearing the reference to its successor.
void ConsentFormOverlay::OnDestroy() {
    if (openForm.get() == this) openForm.reset();
}

} // namespace platform
