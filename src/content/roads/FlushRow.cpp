#include "content/roads/FlushRow.h"

#include <algorithm>
#include <cmath>

namespace roads {

WallCover FlushRow::Cover(float z, float near, float far) const {
    const float from = std::max(near, prevNear_), to = std::min(far, prevFar_);
    // A gap of a centimetre would already show: the wall behind it must be whole.
    if (prevSolid_ <= 0 || std::fabs(z - prevEnd_) > 1e-3f || to <= from) return {};
    const float centre = (near + far) * 0.5f;
    const float a = dir_ * (from - centre), b = dir_ * (to - centre);
    return {std::min(a, b), std::max(a, b), prevSolid_};
}

void FlushRow::Placed(float end, float near, float far, float solidHeight) {
    prevEnd_ = end;
    prevNear_ = near;
    prevFar_ = far;
    prevSolid_ = solidHeight;
}

} // namespace roads
