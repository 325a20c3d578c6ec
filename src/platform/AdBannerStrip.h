#pragma once
#include "engine/core/Component.h"
#include "engine/render/Rect.h"
#include "platform/IAdNetwork.h"

#include <memory>

namespace engine {
class Camera;
}

namespace platform {

// What the local ad network's banner view looks like: a house-ad strip across the top (or bottom) of
// the window, drawn by a camera of its own whose viewport is the strip. It follows its banner view each
// frame: on screen while the view is loaded and not hidden, gone once the view is destroyed.
class AdBannerStrip : public engine::Component {
public:
    // Main thread. The strip keeps only a weak reference to `view`.
    static AdBannerStrip* Create(std::weak_ptr<const IBannerView> view, AdSize size, AdPosition position);
    static constexpr int kLayer = 28;

    // Drawn this frame.
    bool shown() const { return shown_; }
    // The strip's viewport in screen pixels (origin at the lower left).
    engine::Rect ScreenRect() const;
    // The camera rect (normalised, origin at the lower left) that leaves `banner` (screen pixels)
    // free on a screen `screenHeight` pixels high: the larger part above or below it.
    static engine::Rect FreeRect(const engine::Rect& banner, float screenHeight);
    // The camera rect a screen keeps beside the strip on screen now: the whole window without one.
    // Never less than half the window, whatever a banner's size says.
    static engine::Rect FreeViewRect();

    void Update() override;

private:
    void Build();
    void Place();

    std::weak_ptr<const IBannerView> view_;
    AdSize size_;
    AdPosition position_ = AdPosition::Top;
    bool shown_ = false;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::GameObject> content_;
};

} // namespace platform
