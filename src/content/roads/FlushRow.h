#pragma once
#include "content/roads/SceneryKit.h"

namespace roads {

// Buildings in a row along one side of the street: a building that starts where the one before it ends
// stands flush against it, and its front wall (towards oncoming traffic) can leave out what that one
// hides. Spans across the row are measured out from the pavement's edge; `dir` is the side's outward x
// (-1 left of the road, +1 right).
class FlushRow {
public:
    explicit FlushRow(float dir) : dir_(dir) {}

    // What the building before hides of the front wall of one starting at `z`, spanning [near, far] out
    // from the edge, in that building's own x (its centre halfway across the span). Nothing unless the
    // building before ends at `z`.
    WallCover Cover(float z, float near, float far) const;
    // The building just placed: where it ends along the road, its span, and the height up to which it
    // fills its whole footprint.
    void Placed(float end, float near, float far, float solidHeight);

private:
    float dir_;
    float prevEnd_ = 0, prevNear_ = 0, prevFar_ = 0, prevSolid_ = 0;
};

} // namespace roads
