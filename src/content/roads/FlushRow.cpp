#include "content/roads/FlushRow.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

float HiddenBehindRow(float setback, float rowHeight, std::span<const StreetEyes> eyes) {
    if (setback <= 0 || eyes.empty()) return 0;
    float hidden = std::numeric_limits<float>::max();
    for (const StreetEyes& e : eyes) {
        // An eye higher than the row looks over it; one in the road's plane sees along the face.
        if (rowHeight <= e.height || e.farthest <= 0) return 0;
        // A sight line from an eye d across from the face to a point s further out crosses the face a
        // fraction d / (d + s) of the way. It stays below the row's top up to this height at the point;
        // the camera's highest and farthest eye sees lowest.
        const float d = e.farthest;
        hidden = std::min(hidden, e.height + (rowHeight - e.height) * (d + setback) / d);
    }
    return hidden;
}

float ShieldLength(float setback, std::span<const StreetEyes> eyes) {
    // The nearest eye's sight lines cross the face furthest back: a fraction s / (d + s) of the way from
    // the wall towards the eye, at most `reach` away.
    float length = 0;
    for (const StreetEyes& e : eyes)
        length = std::max(length, e.reach * setback / (std::max(e.nearest, 0.f) + setback));
    return length;
}

} // namespace roads
