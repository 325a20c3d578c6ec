#pragma once

namespace KeloLib::KeloAds::CrossPromotion {

// Where the bubble field docks new bubbles.
enum class DockPosition {
    TopLeft = 0,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

} // namespace KeloLib::KeloAds::CrossPromotion
