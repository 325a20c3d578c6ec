#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"

namespace engine {
class Camera;
}
namespace platform {
class AdBannerStrip;
}

// Keeps a GUI camera's picture out of the strip a banner ad covers: while a banner shows, the camera
// draws into the part of the window the banner leaves free, so every screen (its titles, coin
// balance, back button) lays out there and touches are read through the same smaller view. With no
// banner the camera has the whole window again. Sits on each screen's "GUI Camera".
class GuiSafeArea : public engine::Component {
public:
    // The camera rect (normalised, origin at the lower left) that leaves `banner` (screen pixels)
    // free on a screen `screenHeight` pixels high: the larger part above or below it.
    static engine::Rect FreeRect(const engine::Rect& banner, float screenHeight);

    void Awake() override;
    void LateUpdate() override;

private:
    void Fit();

    engine::Ref<engine::Camera> camera_; // found once: a component search every frame is not free
    engine::Ref<platform::AdBannerStrip> strip_;
    int lookAgainIn_ = 0; // frames until a banner that is not there yet is looked for again
};
