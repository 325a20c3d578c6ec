/*
 * Fits the camera's viewport every frame to the part of the window a banner leaves free, or to the
 * whole window when no banner shows. Camera and strip are looked up once and kept while they
 * exist.
 */
#include "menus/GuiSafeArea.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "platform/AdBannerStrip.h"

namespace {
constexpr int kLookEvery = 30; // a banner appears seconds after a scene opens; no search every frame
}

engine::Rect GuiSafeArea::FreeRect(const engine::Rect& banner, float screenHeight) {
    return platform::AdBannerStrip::FreeRect(banner, screenHeight);
}

void GuiSafeArea::Awake() { Fit(); }

void GuiSafeArea::LateUpdate() { Fit(); }

void GuiSafeArea::Fit() {
    if (!camera_) camera_ = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
    engine::Camera* camera = camera_.get();
    if (!camera) return;
    // The counter runs only while there is no strip. It starts at 0, so the first call searches at
    // once and then every 30th call does.
    if (!strip_ && --lookAgainIn_ <= 0) {
        strip_ = engine::Ref<platform::AdBannerStrip>(engine::FindObjectOfType<platform::AdBannerStrip>(false));
        lookAgainIn_ = kLookEvery;
    }
    const platform::AdBannerStrip* strip = strip_.get();
    // A 100-pixel banner at the bottom of a 1000-pixel window gives y 0.1 and height 0.9. One of
    // 600 pixels would leave 0.4, under the limit below, and the camera keeps the rect it had.
    const engine::Rect free = strip && strip->shown()
                                  ? FreeRect(strip->ScreenRect(), static_cast<float>(engine::Screen::height()))
                                  : engine::Rect{0, 0, 1, 1};
    // Never squeezed to nothing, whatever a banner's size says.
    if (free.height >= 0.5f && camera->rect != free) camera->rect = free;
}
