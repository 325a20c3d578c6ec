#include "platform/AdBannerStrip.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/gui/GuiKit.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/TextMesh.h"

#include <algorithm>

using namespace engine;

namespace platform {
namespace {

// Away from the scenes and from the full-screen card, seen only by the strip's camera.
const Vector3 kOrigin(0, 9800, 0);
const Color kStrip = Color::Rgb(24, 92, 168);
const Color kEdge = Color::Rgb(255, 196, 40);
const Color kText = Color::Rgb(255, 255, 255);
const Color kBadge = Color::Rgb(255, 196, 40);
const Color kBadgeText = Color::Rgb(20, 20, 20);

} // namespace

AdBannerStrip* AdBannerStrip::Create(std::weak_ptr<const IBannerView> view, AdSize size, AdPosition position) {
    Layers::SetName(kLayer, "AdBanner");
    GameObject* root = GameObject::Create("AdBanner");
    DontDestroyOnLoad(root); // a banner stays up across scene loads, as the network's view does
    auto* strip = root->AddComponent<AdBannerStrip>();
    strip->view_ = std::move(view);
    strip->size_ = size;
    strip->position_ = position;
    strip->Build();
    root->SetLayerRecursively(kLayer);
    strip->Update();
    return strip;
}

void AdBannerStrip::Build() {
    transform().setPosition(kOrigin);
    // Above the game, below a full-screen ad; the strip is one unit high, whatever its pixel height.
    Camera* cam = gui::OverlayCamera(transform(), "AdBannerCamera", kLayer, 1050, 0.5f);
    camera_ = cam;

    // Wide enough for any window shape; the camera's viewport crops it.
    GameObject* content = GameObject::Create("content", &transform());
    gui::Quad(content->transform(), "quad", {0, 0, 2}, {80, 1}, kStrip);
    gui::Quad(content->transform(), "quad", {0, position_ == AdPosition::Top ? -0.47f : 0.47f, 1.9f}, {80, 0.06f},
              kEdge);
    TextMesh* line = gui::Label(content->transform(), "text", "TARNWAY  -  new cars waiting in the garage",
                                {0.5f, 0, 1.7f}, 0.3f, kText);
    // The badge just left of the line, whatever its length in this font.
    const float badgeX = 0.5f - line->LocalSize().x / 2 - 0.6f;
    gui::Quad(content->transform(), "quad", {badgeX, 0, 1.8f}, {0.6f, 0.42f}, kBadge);
    gui::Label(content->transform(), "text", "AD", {badgeX, 0, 1.7f}, 0.25f, kBadgeText);
    content_ = content;
    // Nothing on screen until the view has loaded.
    cam->setEnabled(false);
    content->SetActive(false);
    Place();
}

Rect AdBannerStrip::ScreenRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float stripH = std::min(static_cast<float>(size_.height), h);
    return {0, position_ == AdPosition::Top ? h - stripH : 0, w, stripH};
}

Rect AdBannerStrip::FreeRect(const Rect& banner, float screenHeight) {
    if (screenHeight <= 0 || banner.height <= 0) return {0, 0, 1, 1};
    const float below = std::clamp(banner.y / screenHeight, 0.f, 1.f);
    const float above = std::clamp(1.f - banner.yMax() / screenHeight, 0.f, 1.f);
    if (above >= below) return {0, 1.f - above, 1, above};
    return {0, 0, 1, below};
}

Rect AdBannerStrip::FreeViewRect() {
    Engine* engine = Engine::CurrentOrNull();
    const AdBannerStrip* strip = engine ? engine->world().FindObjectOfType<AdBannerStrip>(false) : nullptr;
    if (!strip || !strip->shown()) return {0, 0, 1, 1};
    const Rect free = FreeRect(strip->ScreenRect(), static_cast<float>(Screen::height()));
    return free.height >= 0.5f ? free : Rect{0, 0, 1, 1};
}

void AdBannerStrip::Place() {
    Camera* cam = camera_.get();
    if (!cam || Screen::height() <= 0 || Screen::width() <= 0) return;
    const Rect r = ScreenRect();
    const float h = static_cast<float>(Screen::height());
    cam->rect = {0, r.y / h, 1, r.height / h};
}

void AdBannerStrip::Update() {
    std::shared_ptr<const IBannerView> view = view_.lock();
    if (!view || view->IsDestroyed()) {
        shown_ = false;
        Destroy(&gameObject());
        return;
    }
    const bool show = view->IsVisible();
    if (show != shown_) {
        shown_ = show;
        if (Camera* cam = camera_.get()) cam->setEnabled(show);
        if (GameObject* content = content_.get()) content->SetActive(show);
    }
    if (shown_) Place(); // the window may have been resized
}

} // namespace platform
