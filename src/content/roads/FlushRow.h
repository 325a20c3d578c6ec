#pragma once
#include "content/roads/SceneryKit.h"

#include <span>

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

// Where the eyes of one camera on the road can be, seen from a row along one side: up to `height` above
// the ground, `nearest` to `farthest` metres across from the row's street face, seeing up to `reach`.
struct StreetEyes {
    float height = 0, nearest = 0, farthest = 0, reach = 0;
};

// A wall facing the street (or oncoming traffic) `setback` metres behind the street face of an unbroken
// row at least `rowHeight` tall: up to the returned height, every sight line from any of `eyes` to it
// passes through that row's street face below the row's top, so nobody sees it. 0 when nothing is hidden.
float HiddenBehindRow(float setback, float rowHeight, std::span<const StreetEyes> eyes);
// How far before such a wall along the road the row in front must run unbroken for that: sight lines
// from eyes further back cross the row's face before it.
float ShieldLength(float setback, std::span<const StreetEyes> eyes);

} // namespace roads
