#include "engine/render/Screen.h"

#include <cstdint>

namespace engine {

void Screen::SetSize(int width, int height) {
    SetSurfaceSize(width, height);
    FillSurface();
}

void Screen::SetSurfaceSize(int width, int height) {
    // A minimised window reports 0x0; keep the last real size so camera maths never divide by zero.
    if (width <= 0 || height <= 0) return;
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    Fit();
}

void Screen::FillSurface() {
    keptWidth_ = surfaceWidth_;
    keptHeight_ = surfaceHeight_;
    Fit();
}

void Screen::Fit() {
    // Compared as whole-number cross products, so equal proportions never leave a bar from rounding.
    const std::int64_t wideness = std::int64_t(surfaceWidth_) * keptHeight_ - std::int64_t(surfaceHeight_) * keptWidth_;
    width_ = surfaceWidth_;
    height_ = surfaceHeight_;
    if (wideness > 0) // the surface is wider: bars left and right
        width_ = static_cast<int>((std::int64_t(surfaceHeight_) * keptWidth_ + keptHeight_ / 2) / keptHeight_);
    else if (wideness < 0) // the surface is taller: bars above and below
        height_ = static_cast<int>((std::int64_t(surfaceWidth_) * keptHeight_ + keptWidth_ / 2) / keptWidth_);
    if (width_ < 1) width_ = 1;
    if (height_ < 1) height_ = 1;
    x_ = (surfaceWidth_ - width_) / 2;
    y_ = (surfaceHeight_ - height_) / 2;
}

} // namespace engine
