#pragma once
#include "content/roads/RoadSegment.h"
#include "content/roads/SceneryKit.h"

namespace roads {

// What a theme painter draws into: the scenery of one segment template, its plan (lamps, place names)
// and the road width. Painters fill a stretch [z0, z1) of the segment, road included.
struct Paint {
    SceneryKit& kit;
    SegmentPlan& plan;
    Rng& rng;
    float w; // road width: the road runs from x = 0 to w
};

enum class RoadStyle { Highway, Street, Bridge, Tunnel };

// Asphalt, lane markings and the road edge of a style.
void PaintRoad(Paint& p, RoadStyle style, float z0, float z1);
// The arch over the road at a checkpoint gate (pillars and beam; the banner and label belong to the gate).
void PaintCheckpointArch(Paint& p, float z, const engine::Color& color);
// Distant ridges on both sides, so the fog ends on a skyline instead of a flat edge.
void PaintDistantHills(Paint& p, float z0, float z1, const engine::Color& near, const engine::Color& far, float height);

// Props shared by several themes.
void PaintPine(Paint& p, const engine::Vector3& base, float height, bool detailed);
void PaintRoundTree(Paint& p, const engine::Vector3& base, float height);
// A tall lamp post on a pavement, its head lit at night; arm reaching over the road along `dir` (+1 / -1).
void PaintStreetLamp(Paint& p, const engine::Vector3& base, float dir);
// A row of shop windows on a facade plane at x between z0 and z1, facing `outward` along x.
void PaintShopFronts(Paint& p, float x, float z0, float z1, float outward, const engine::Color& color, Layer layer);

// rowBefore: how far the street's front rows run on unbroken before z0 (the city segment before ends
// where this one starts), 0 where the city begins.
void PaintTokyoCity(Paint& p, float z0, float z1, float rowBefore);
void PaintTokyoSuburbs(Paint& p, float z0, float z1);
// Bridge deck over the bay between deckZ0 and deckZ1; the rest of [z0, z1) is the city shore.
void PaintTokyoBridge(Paint& p, float z0, float z1, float deckZ0, float deckZ1);
void PaintForest(Paint& p, float z0, float z1);
void PaintAcker(Paint& p, float z0, float z1);
// variant 0: wide canyon with mesas, 1: narrow walls, 2: open desert with rock towers.
void PaintCanyon(Paint& p, float z0, float z1, int variant);
// The canyon road crossing a gorge on a steel arch between gorgeZ0 and gorgeZ1.
void PaintCanyonGorge(Paint& p, float z0, float z1, float gorgeZ0, float gorgeZ1);
// The mountain face with a tunnel portal at z; `style` picks the portal (0 concrete, 1 stone, 2 lit box).
void PaintTunnelPortal(Paint& p, float z, int style);
// Inside a tunnel; lamps of `lampColor` every lamp spacing.
void PaintTunnel(Paint& p, float z0, float z1, const engine::Color& wall, const engine::Color& lampColor);
void PaintCity(Paint& p, float z0, float z1);

} // namespace roads
