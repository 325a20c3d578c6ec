/*
 * Runs the bubble field through a chain of coroutines: Start hides the badge and waits for the
 * catalogue's switch, then SetUp finds a camera, scales the field, and builds the borders and play
 * area. FirstAd asks the catalogue for an ad; onNextAdReady turns it into a bubble just off the
 * corner, and DockBubble slides it in. Scale and cameraBounds must be set before any dock geometry
 * is read, because the dock point, spawn point and slide target all derive from them. _isDocking
 * blocks new ads during a slide, and activeBubbleCount_ drives the dimmed background and the info
 * button.
 */
#include "crosspromo/CrossPromotionController.h"

#include "ads/AdsConfig.h"
#include "crosspromo/AdBubbleEventHandler.h"
#include "crosspromo/AdBubbleUIController.h"
#include "crosspromo/BackgroundController.h"
#include "crosspromo/BubbleAnimator.h"
#include "crosspromo/BubbleController.h"
#include "crosspromo/Collider2D.h"
#include "crosspromo/CrossPromoRunLog.h"
#include "crosspromo/CrossPromotionAd.h"
#include "crosspromo/CrossPromotionManager.h"
#include "crosspromo/PromoSettings.h"
#include "crosspromo/UnscaledPhysicsObject.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/gui/NumberText.h"
#include "engine/net/UrlEncode.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

#include <cmath>

namespace KeloLib::KeloAds::CrossPromotion {

using engine::Vector3;

namespace {

// The text after the last slash; the whole text when there is none, and "" when it ends in one.
std::string LastPart(const std::string& text) {
    const std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// "{0}".."{9}" of `format` replaced by the values.
std::string FormatArgs(const std::string& format, const std::vector<std::string>& values) {
    // One pass over the format, so braces inside an inserted value are copied as they are and
    // never expanded again.
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A placeholder is exactly three characters and needs a value at its index. With seven
        // values "{6}" is replaced, while "{7}" and "{10}" stay in the text unchanged.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            format[i + 1] <= '9' && static_cast<std::size_t>(format[i + 1] - '0') < values.size()) {
            out += values[static_cast<std::size_t>(format[i + 1] - '0')];
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

// The ads server's scheme and host, for the default click endpoint.
std::string AdsServerOrigin() {
    // Trailing slashes go because kClickPath starts with one; joined as they are, the address
    // would get a double slash. An empty setting stays empty, and SetUp then builds no default
    // from it.
    std::string server = Marlo::KeloAds::AdsConfig::Current().adsServer;
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server;
}

} // namespace

// The real set-up is left to the coroutine, so after Start the field can exist for many frames
// with started_ still false; Update does nothing until then.
void CrossPromotionController::Start() {
    engine::DontDestroyOnLoad(&gameObject());
    // Nothing of the field shows until it is set up: the badge would sit, empty, mid-screen.
    if (popUp) popUp->gameObject().SetActive(false);
    // Kept for later: UpdateBackground switches this collider on with the fade-in, and
    // SwitchOffBackground switches it off again.
    if (background)
        if (auto* c = background->GetComponent<engine::Collider>()) _bgCollider = engine::Ref<engine::Collider>(c);
    StartCoroutine(WaitForSwitchThenStart());
}

// The catalogue's switch is decided once the ads library knows whether its ads are on; a field made
// before that (a menu shown before the launch finished) waits for it rather than guessing.
engine::Routine CrossPromotionController::WaitForSwitchThenStart() {
    // The catalogue is looked up afresh at each check, so no pointer is held across frames. The
    // wait also ends when there is no catalogue, and the field then turns itself off below.
    co_await engine::WaitUntil([] {
        CrossPromotionManager* c = CrossPromotionManager::GetInstance();
        return !c || c->bubbleSwitchSet();
    });
    CrossPromotionManager* catalogue = CrossPromotionManager::GetInstance();
    if (!catalogue || catalogue->DeactivateBubbleCP()) {
        gameObject().SetActive(false);
        co_return;
    }
    SetUp();
}

// Expects a living catalogue, which WaitForSwitchThenStart has just checked. The order matters:
// camera, then scale, then borders and cameraBounds, then whatever reads the dock geometry.
// started_ comes last so that Update cannot adjust a half-built field.
void CrossPromotionController::SetUp() {
    CrossPromotionManager* catalogue = CrossPromotionManager::GetInstance();
    // The camera is chosen in steps: the one set in the scene, then the one on the object called
    // cameraName, then a search through the cameras there are.
    if (!_guiCamera) {
        if (engine::GameObject* go = engine::GameObject::Find(cameraName))
            _guiCamera = engine::Ref<engine::Camera>(go->GetComponent<engine::Camera>());
    }
    if (!_guiCamera) {
        // The loop stops at the first orthographic camera. If there is none, the last camera of
        // the list remains chosen; an empty list leaves null and the field goes off.
        engine::Camera* chosen = nullptr;
        for (engine::Camera* cam : engine::Camera::allCameras()) {
            chosen = cam;
            if (cam->orthographic) break;
        }
        _guiCamera = engine::Ref<engine::Camera>(chosen);
    }
    if (!_guiCamera) {
        engine::Log::Error("CrossPromotion: the bubble field has no camera; it stays off");
        gameObject().SetActive(false);
        return;
    }
    // The click address has three sources: the cross_promo_icon_event_url setting wins, then the
    // configured click report, then the ads server's origin plus kClickPath.
    std::string defaultUrl = Marlo::KeloAds::AdsConfig::Current().crossPromotionClickReport;
    if (defaultUrl.empty() && !AdsServerOrigin().empty()) defaultUrl = AdsServerOrigin() + kClickPath;
    CrossPromotionIconEventURL = PromoSettings::GetString("cross_promo_icon_event_url", defaultUrl);
    crossPromoMode = PromoSettings::GetInt("cross_promo_mode", 0);

    _isDocking = false;
    _firstBubble = true;
    _aspect = _guiCamera->aspect();
    activeBubbleCount_ = 0;
    // With the count just set to 0 this also hides the info button and takes the catalogue out of
    // bubble mode.
    UpdateBackground();
    activeBubbles.clear();

    // Brings the field's world scale to orthographicSize / 5 whatever its parents' scale. With
    // size 10, a world scale of 4 and a local scale of 2, the new local scale is 2 / 4 * 2 = 1,
    // which gives a world scale of 2.
    const float o = _guiCamera->orthographicSize;
    const Vector3 world = transform().lossyScale();
    transform().setLocalScale(Vector3(o / 5) / world * transform().localScale());
    // Offers the list from its start again. Pictures already fetched are kept, since
    // _downloadIndex is not touched.
    if (resetAdList) catalogue->_currentIndex = 0;
    SpawnBorders();
    AdjustBorders();
    AdjustCameraBounds();

    // Started after the bounds are known, because an ad handed over is placed from cameraBounds
    // straight away.
    StartCoroutine(FirstAd());
    if (UnscaledPhysicsController* physics = UnscaledPhysicsController::instance()) physics->Init();
    if (auto* touch = gameObject().GetComponentInChildren<AdBubbleUIController>()) touch->Init();
    // _downloadIndex moves on only when a picture came, so it equals the number of ads ready to
    // show at this moment.
    pendingAds = catalogue->_downloadIndex;
    if (popUp) popUp->gameObject().SetActive(showPopup && pendingAds >= 1);
    CheckPopup();
    StartCoroutine(Badge());
    AdjustDocks();
    started_ = true;
}

// The first enabling does nothing, as disabledOnce_ is still false; SetUp does that reset itself.
// Later ones rewind the catalogue so a reopened field starts from the first ad.
void CrossPromotionController::OnEnable() {
    if (!disabledOnce_ || !resetAdList) return;
    if (CrossPromotionManager* catalogue = CrossPromotionManager::GetInstance()) catalogue->_currentIndex = 0;
}

void CrossPromotionController::OnDisable() { disabledOnce_ = true; }

// The catalogue may keep the callback for a long time while a picture loads, so it holds a Ref and
// checks it: the field can be gone by the time the ad arrives.
engine::Routine CrossPromotionController::FirstAd() {
    co_await engine::WaitUntil([] {
        CrossPromotionManager* c = CrossPromotionManager::GetInstance();
        return c && c->IsInitialized();
    });
    if (CrossPromotionManager* c = CrossPromotionManager::GetInstance())
        c->GetNextAd([self = engine::Ref<CrossPromotionController>(this)](const std::shared_ptr<CrossPromotionAd>& ad) {
            if (self) self->onNextAdReady(ad);
        });
}

// Refreshes the badge about every two seconds of real time, for as long as the coroutine lives.
engine::Routine CrossPromotionController::Badge() {
    float counter = 0;
    while (true) {
        co_await engine::NextFrame();
        counter += engine::Time::unscaledDeltaTime();
        if (counter >= 2) {
            counter = 0;
            CheckPopup();
        }
    }
}

void CrossPromotionController::setActiveBubbleCount(int value) {
    activeBubbleCount_ = value;
    UpdateBackground();
}

// Brings background, info button and the catalogue's bubble mode in line with the count. The
// isActive tests keep a fade from starting again when the background is already in the wanted
// state: going from 3 bubbles to 2 starts none.
void CrossPromotionController::UpdateBackground() {
    auto* bg = background ? background->GetComponent<BackgroundController>() : nullptr;
    CrossPromotionManager* catalogue = CrossPromotionManager::GetInstance();
    if (_guiInfoButton) _guiInfoButton->SetActive(activeBubbleCount_ > 0);
    if (activeBubbleCount_ <= 0) {
        if (bg && bg->isActive) bg->FadeOut(1);
        if (catalogue) catalogue->isInBubbleMode = false;
    } else {
        if (bg && !bg->isActive) {
            // The collider goes on together with the fade-in, so touches beside the bubbles can
            // land on the background.
            if (_bgCollider) _bgCollider->setEnabled(true);
            bg->FadeIn(1, backgroundAlpha);
        }
        if (catalogue) catalogue->isInBubbleMode = true;
    }
}

// Creates the four borders without size or place; AdjustBorders must follow. A former group is
// destroyed first, so a second call does not leave two sets. The order left, up, right, down is
// the one AdjustBorders counts on.
void CrossPromotionController::SpawnBorders() {
    if (engine::Transform* old = transform().Find("Borders")) engine::Destroy(&old->gameObject());
    engine::GameObject* group = engine::GameObject::Create("Borders", &transform());
    group->transform().setLocalPosition(Vector3(0));
    const char* names[4] = {"Left", "Up", "Right", "Down"};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* b = engine::GameObject::Create(names[i], &group->transform());
        // Out of every ray of the game: borders are for the bubbles' own probes only.
        b->setLayer(engine::Layers::IgnoreRaycast);
        if (is3D)
            b->AddComponent<engine::BoxCollider>();
        else
            b->AddComponent<BoxCollider2D>();
        b->AddComponent<UnscaledPhysicsObject>()->is3D = is3D;
        borders[static_cast<std::size_t>(i)] = engine::Ref<engine::GameObject>(b);
    }
}

void CrossPromotionController::AdjustBorders() {
    if (!_guiCamera) return;
    const float o = _guiCamera->orthographicSize, a = _guiCamera->aspect();
    // w and h are half sizes of the space between the borders. The side borders stand 20% beyond
    // the screen edge, while the height shrinks by boundOffset. With size 5, aspect 2 and
    // boundOffset 1, w is 12 against a half screen of 10, and h is 4.
    const float w = o * a * 1.2f, h = o - std::abs(boundOffset);
    const Vector3 centre = transform().position() - Vector3(0, 1, 0) * boundOffset;
    const Vector3 dirs[4] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* b = borders[static_cast<std::size_t>(i)].get();
        if (!b) continue;
        engine::Transform* parent = b->transform().parent();
        // Detached while it is sized, so that the local scale is the world scale; under the scaled
        // field the numbers would be multiplied by the parent's scale.
        b->transform().SetParent(nullptr, true);
        b->transform().setLocalScale({2 * w, 2 * h, 1});
        const float half = i % 2 == 0 ? w : h; // half the border's world width (sides) or height
        // The centre lies one inner half size plus one border half size away, so the inner face
        // meets the edge of the space. With w = 12 the left border is 24 wide and centred 24 to
        // the left, which puts its inner face at 12.
        b->transform().setPosition(centre + dirs[i] * ((i % 2 == 0 ? w : h) + half));
        b->transform().SetParent(parent, true);
    }
}

void CrossPromotionController::AdjustCameraBounds() {
    if (!_guiCamera) return;
    const float o = _guiCamera->orthographicSize, a = _guiCamera->aspect();
    const Vector3 cam = _guiCamera->transform().position();
    // Centre and half sizes of the visible area in world units. The centre moves down by
    // boundOffset and the half height shrinks by its absolute value: with size 5, offset 1 and the
    // camera at y 0, it spans y -5 to 3.
    cameraBounds = {{cam.x, cam.y - boundOffset, transform().position().z}, {o * a, o - std::abs(boundOffset), 0.5f}};
    if (UnscaledPhysicsController* physics = UnscaledPhysicsController::instance())
        physics->cameraBounds = cameraBounds;
    if (background) background->transform().setLocalScale({2 * o * a, o / transform().lossyScale().y, 1});
    PlaceInfoButton();
}

// The corner across the top from the dock, so the button never sits under the docked bubble.
void CrossPromotionController::PlaceInfoButton() {
    if (!_guiInfoButton) return;
    const Vector3 c = cameraBounds.center, e = cameraBounds.extents;
    // Centre docks do not count as left, so for them the button goes to the top left corner, as it
    // does for right docks.
    const bool dockOnLeft = dockPosition == DockPosition::TopLeft || dockPosition == DockPosition::MiddleLeft ||
                            dockPosition == DockPosition::BottomLeft;
    // The inset grows with the field: 0.75 at a world scale of 2 is 1.5 world units.
    const float inset = infoButtonInset * transform().lossyScale().y;
    const float x = dockOnLeft ? c.x + e.x - inset : c.x - e.x + inset;
    _guiInfoButton->transform().setPosition({x, c.y + e.y - inset, _guiInfoButton->transform().position().z});
}

// The direction from the play area outwards through the dock, one unit long on each axis it uses,
// times the field's scale. dockOffset is added in world units, unscaled. TopLeft at scale 2 with
// no dockOffset gives (-2, 2, 0).
Vector3 CrossPromotionController::GetDockOffset() const {
    Vector3 d;
    switch (dockPosition) {
    case DockPosition::TopLeft: d = {-1, 1, 0}; break;
    case DockPosition::TopCenter: d = {0, 1, 0}; break;
    case DockPosition::MiddleLeft: d = {-1, 0, 0}; break;
    case DockPosition::MiddleRight: d = {1, 0, 0}; break;
    case DockPosition::BottomLeft: d = {-1, -1, 0}; break;
    case DockPosition::BottomCenter: d = {0, -1, 0}; break;
    case DockPosition::BottomRight: d = {1, -1, 0}; break;
    // Top right, which GetDockPosition also takes as its default; the two switches must stay in
    // step.
    default: d = {1, 1, 0}; break;
    }
    return dockOffset + d * transform().lossyScale().y;
}

Vector3 CrossPromotionController::GetDockPosition() const {
    const Vector3 c = cameraBounds.center, e = cameraBounds.extents;
    float x = c.x + e.x, y = c.y + e.y;
    switch (dockPosition) {
    case DockPosition::TopLeft: x = c.x - e.x; break;
    case DockPosition::TopCenter: x = c.x; break;
    case DockPosition::MiddleLeft: x = c.x - e.x, y = c.y; break;
    case DockPosition::MiddleRight: y = c.y; break;
    case DockPosition::BottomLeft: x = c.x - e.x, y = c.y - e.y; break;
    case DockPosition::BottomCenter: x = c.x, y = c.y - e.y; break;
    case DockPosition::BottomRight: y = c.y - e.y; break;
    default: break;
    }
    // Half the outward offset is taken back, which moves the point inside the area. For TopLeft
    // with centre 0, extents (9, 5) and scale 1, the corner (-9, 5) becomes (-8.5, 4.5).
    return Vector3(x, y, transform().position().z) - 0.5f * GetDockOffset();
}

void CrossPromotionController::AdjustDocks() {
    if (!popUp) return;
    const Vector3 p = GetDockPosition();
    // One unit lower in z than the field, to keep the badge off the bubbles' plane.
    popUp->transform().setPosition({p.x, p.y, transform().position().z - 1});
}

void CrossPromotionController::Update() {
    // cameraBounds and _aspect mean nothing before SetUp has ended, and the camera can go away
    // with its scene.
    if (!started_ || !_guiCamera) return;
    const float aspect = _guiCamera->aspect();
    // An exact comparison is enough here: any change of the proportions counts, and an unchanged
    // screen costs nothing more.
    if (aspect == _aspect) return;
    _aspect = aspect;
    // The play area first: the badge's dock point is taken from it, and placed before it the badge
    // would stay at the old shape's corner.
    AdjustBorders();
    AdjustCameraBounds();
    AdjustDocks();
    // The docked bubble follows its dock into the new play area; left on the old dock point it would
    // sit off a narrower screen.
    if (BubbleController* last = _lastBubble.get(); last && last->docked() && !_isDocking)
        last->transform().setLocalPosition(
            transform().InverseTransformPoint(GetDockPosition() - 0.35f * GetDockOffset()));
}

// Puts all launched bubbles away. The count drops by one for each entry, also for one whose bubble
// is already gone, so three entries take it from 3 to 0 and the last step fades the background
// out.
void CrossPromotionController::OnBackgroundTouch() {
    for (engine::Ref<BubbleController>& b : activeBubbles) {
        if (b) b->FadeDestroy(1);
        setActiveBubbleCount(activeBubbleCount_ - 1);
    }
    InfoPanelActive(false);
    activeBubbles.clear();
}

void CrossPromotionController::OnBackgroundRelease() { StartCoroutine(SwitchOffBackground()); }

engine::Routine CrossPromotionController::SwitchOffBackground() {
    // The collider stays on until the frame ends, so whatever else handles this release in the
    // same frame still meets the background.
    co_await engine::WaitForEndOfFrame();
    if (_bgCollider) _bgCollider->setEnabled(false);
}

void CrossPromotionController::CloseBubble(BubbleController* bubble) {
    // Removed from the list before the fade, so a background touch during that second does not
    // fade and count the same bubble again.
    std::erase_if(activeBubbles, [bubble](const engine::Ref<BubbleController>& b) { return b.get() == bubble; });
    if (bubble) bubble->FadeDestroy(1);
    setActiveBubbleCount(activeBubbleCount_ - 1);
}

void CrossPromotionController::InfoPanelActive(bool value) {
    // Asking for the present state does nothing, so the run log counts real openings only.
    if (!_guiInfoAd || _guiInfoAd->activeSelf() == value) return;
    _guiInfoAd->SetActive(value);
    engine::Log::Info(value ? "CrossPromotion: info panel shown" : "CrossPromotion: info panel closed");
    if (value) CrossPromoRunLog::InfoPanelShown();
}

bool CrossPromotionController::InfoPanelShown() const { return _guiInfoAd && _guiInfoAd->activeSelf(); }

void CrossPromotionController::GetNextAd() {
    if (_isDocking) return;
    if (CrossPromotionManager* c = CrossPromotionManager::GetInstance())
        c->GetNextAd([self = engine::Ref<CrossPromotionController>(this)](const std::shared_ptr<CrossPromotionAd>& ad) {
            if (self) self->onNextAdReady(ad);
        });
}

void CrossPromotionController::GetNextAd(float seconds) { StartCoroutine(DelayedNextAd(seconds)); }

engine::Routine CrossPromotionController::DelayedNextAd(float seconds) {
    // A delay of zero or less asks at once, without waiting a frame. The docking test is made when
    // the delay ends, not when it was requested.
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await engine::NextFrame();
        elapsed += engine::Time::unscaledDeltaTime();
    }
    GetNextAd();
}

// Sets the number or hides the badge at zero. It does not switch a hidden badge on; SetUp does
// that.
void CrossPromotionController::CheckPopup() {
    if (!showPopup || !popUp) return;
    if (pendingAds >= 1)
        popUp->setText(engine::gui::NumberText::N0(pendingAds));
    else
        popUp->gameObject().SetActive(false);
}

void CrossPromotionController::onNextAdReady(const std::shared_ptr<CrossPromotionAd>& ad) {
    if (_isDocking || !ad || gameObject().destroyQueued()) return;
    // The former bubble gives up the dock first, so Update stops moving it there when the screen
    // changes shape.
    if (BubbleController* last = _lastBubble.get(); last && last->docked()) last->setDocked(false);
    const Vector3 p = GetDockPosition(), d = GetDockOffset();
    const engine::Template& tmpl = is3D ? bubbleTemplate : bubbleTemplate2D;
    // Made outside the corner and later slid in. With the dock point (-8.5, 4.5) and offset (-1,
    // 1) it starts at (-10.5, 6.5), beyond the corner (-9, 5), and comes to rest at (-8.15, 4.15).
    engine::GameObject* go = engine::Instantiate(tmpl, p + 2.f * d, engine::Quaternion(1, 0, 0, 0));
    if (!go) return;
    // The world position is kept while the parent changes; the scale is then set relative to the
    // field.
    go->transform().SetParent(&transform(), true);
    go->transform().setLocalScale(Vector3(bubbleInitialScale));
    go->SetLayerRecursively(gameObject().layer());
    auto* bubble = go->GetComponent<BubbleController>();
    if (!bubble) {
        engine::Log::Error("CrossPromotion: the bubble template has no BubbleController");
        engine::Destroy(go);
        return;
    }
    bubble->imageFileName = LastPart(ad->imageUrl());
    const std::string tail = LastPart(ad->url());
    const std::size_t id = tail.rfind("id=");
    // A link ending in "details?id=com.some.game" gives "com.some.game". Without an "id=" in the
    // last part, the picture's address stands in as the destination.
    bubble->destinationPackage = id == std::string::npos ? ad->imageUrl() : tail.substr(id + 3);
    bubble->setAdSprite(ad->sprite());
    bubble->setUrl(ad->url());
    bubble->setDocked(true);
    bubble->_rotate = false;
    bubble->finalScale = bubbleFinalScale;
    // Mode 1 shows the outside bubble at size 1.51, mode 2 hides it, and other modes show it at
    // the size it has.
    if (crossPromoMode == 1) {
        bubble->SetOutsideBubbleActive(true);
        bubble->SetOutsideBubbleSize(1.51f);
    } else {
        bubble->SetOutsideBubbleActive(crossPromoMode != 2);
    }
    if (BubbleAnimator* a = bubble->animator()) a->SetInteger(0);
    StartCoroutine(DockBubble(engine::Ref<BubbleController>(bubble), p - 0.35f * d, 1));
    _lastBubble = engine::Ref<BubbleController>(bubble);
    CrossPromoRunLog::BubbleCreated();
}

// Slides the bubble in a straight line at even speed, in the field's local space, so that it moves
// along with the field. The bubble must exist at the call; it may disappear during the slide.
engine::Routine CrossPromotionController::DockBubble(engine::Ref<BubbleController> bubble, Vector3 target, float time) {
    _isDocking = true;
    const Vector3 start = bubble->transform().localPosition();
    const Vector3 end = transform().InverseTransformPoint(target);
    float elapsed = 0, t = 0;
    while (t < 1) {
        co_await engine::NextFrame();
        // Checked after each wait, since the bubble can be destroyed between frames. The code
        // after the loop still runs then and clears _isDocking; left set, it would refuse every
        // later ad.
        if (!bubble || bubble->gameObject().destroyQueued()) break;
        elapsed += engine::Time::unscaledDeltaTime();
        // The clamp makes the last step land exactly on the target after a long frame. A time of
        // zero or less finishes in one step.
        t = std::clamp(time > 0 ? elapsed / time : 1.f, 0.f, 1.f);
        bubble->transform().setLocalPosition(start + (end - start) * t);
    }
    // The first bubble launches itself as if tapped. _isDocking is still true here, so a direct
    // GetNextAd() made from within OnClick has no effect.
    if (_firstBubble) {
        _firstBubble = false;
        if (bubble)
            if (auto* handler = bubble->GetComponent<AdBubbleEventHandler>()) handler->OnClick();
    }
    _isDocking = false;
}

std::string CrossPromotionController::ClickReportUrl(const BubbleController& bubble, int exp) const {
    // No report is wanted for exp 0; SendBubbleClicked takes the empty result as the sign to send
    // nothing.
    if (exp == 0) return {};
    // The values are encoded: a package or file name from outside must not change the request.
    return FormatArgs(OnClickMessageUrlFormat,
                      {CrossPromotionIconEventURL, engine::UrlEncode(engine::Application::identifier()),
                       engine::UrlEncode(bubble.destinationPackage), engine::UrlEncode(bubble.imageFileName),
                       std::to_string(crossPromoMode), "en", std::to_string(exp)});
}

// cross_promo_exp is 0 unless set, so without that setting no report goes out. A failed request is
// not repeated.
void CrossPromotionController::SendBubbleClicked(BubbleController* bubble) {
    if (!bubble) return;
    const std::string url = ClickReportUrl(*bubble, PromoSettings::GetInt("cross_promo_exp", 0));
    if (url.empty()) return;
    engine::WebRequestSystem* web = engine::WebRequestSystem::Current();
    if (!web) return;
    engine::Log::Info("Request Sent");
    CrossPromoRunLog::ClickReported();
    engine::WebRequestOptions options;
    options.timeoutSeconds = 10;
    // The answer comes after this method has returned, so the callback owns a copy of the address
    // and does not touch the field, which may be gone.
    web->requests().Get(url, options, [url](const engine::WebResponse& r) {
        engine::Log::Info("Request Response: " + r.text.substr(0, 200));
        engine::Log::Info("Request Response: " + url);
        if (r.ok) CrossPromoRunLog::ClickAnswered();
    });
}

} // namespace KeloLib::KeloAds::CrossPromotion
