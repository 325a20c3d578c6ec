/*
 * Turns a car type into a body mesh plus the layout numbers by which the rest of the car is
 * placed. DesignCar calls one function per type, and each of them sets the axles, lofts the lower
 * body and cabin from tables of cross-sections, adds boxes, wedges and pipes, and then builds the
 * mesh. The exhaust positions have to be in the layout before Common runs, because it draws the
 * pipes from them. Wheels and tail lamps are not part of the mesh; the layout just says where they
 * go.
 */
#include "content/cars/CarDesigns.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <vector>

namespace content {

using engine::Color;
using engine::Vector3;

namespace {

using Seg = CabinSegment;
// One-letter slots keep the tables below short. In a Seg the first slot is for the sides and the
// second for the top, so Seg{G, P} is a stretch of side windows under a painted roof. Capital P is
// the paint slot, while the lower-case p inside the functions holds the proportions.
constexpr CarSlot P = CarSlot::Paint;
constexpr CarSlot G = CarSlot::Glass;
constexpr CarSlot T = CarSlot::Trim;
constexpr CarSlot C = CarSlot::Chrome;
constexpr CarSlot L = CarSlot::Lamp;
constexpr CarSlot A = CarSlot::Accent;

// Collision box around the body from the bottom edge to the roof.
void FitCollider(CarLayout& layout, const BodyProportions& p, float length, float roof) {
    // With a bottom of 0.3 and a roof of 1.38 the box is centred at y = 0.84 and is 1.08 high. It
    // is centred on z = 0, which fits because the station tables reach equally far to nose and
    // tail. The length passed in has to match their span: 2.45 to -2.45 gives 4.9.
    layout.colliderCenter = Vector3(0, (p.bottom + roof) * 0.5f, 0);
    layout.colliderSize = Vector3(p.halfWidth * 2, roof - p.bottom, length);
}

// The track follows from the body width: a half width of 0.97 puts the wheel centres at 0.80, and
// the default wheel width of 0.28 then ends at 0.94, 0.03 inside the widest line. DesignCar may
// pull the wheels in further afterwards.
void Wheels(CarLayout& layout, const BodyProportions& p, float front, float rear) {
    layout.halfTrack = p.halfWidth - 0.17f;
    layout.frontAxleZ = front;
    layout.rearAxleZ = rear;
}

// Bumper, mirrors and the exhaust tips every car has.
void Common(CarBodyBuilder& b, const CarLayout& layout, float mirrorZ, float mirrorY, float halfWidth) {
    // The housing is 0.16 wide and centred 0.02 inside the half width, so it sticks out 0.06 past
    // the widest line. FitCollider works from the half width alone, so the mirrors do not widen
    // the collision box.
    b.Box({halfWidth - 0.02f, mirrorY, mirrorZ}, {0.16f, 0.08f, 0.12f}, P, {0, 0, 0}, true);
    // The stalk's top is at mirrorY - 0.03 and the housing's underside at mirrorY - 0.04, so the
    // two overlap by 0.01 and no gap shows between them.
    b.Box({halfWidth - 0.1f, mirrorY - 0.06f, mirrorZ + 0.02f}, {0.04f, 0.06f, 0.04f}, T, {0, 0, 0}, true);
    // The exhaust point lies near the rear end of the pipe: the chrome runs from 0.05 behind it to
    // 0.17 ahead of it, into the body.
    b.Pipe(layout.exhaust1 + Vector3(0, 0, 0.06f), 0.05f, 0.22f, C);
    b.Pipe(layout.exhaust2 + Vector3(0, 0, 0.06f), 0.05f, 0.22f, C);
    // The thinner dark pipe ends 0.095 behind the exhaust point, 0.045 further back than the
    // chrome one. If it were shorter it would vanish inside the chrome instead of showing as the
    // dark core of the tip.
    b.Pipe(layout.exhaust1 + Vector3(0, 0, 0.02f), 0.032f, 0.23f, T);
    b.Pipe(layout.exhaust2 + Vector3(0, 0, 0.02f), 0.032f, 0.23f, T);
}

// The other car functions follow the same steps as this one, so the notes on its tables hold for
// them too.
CarDesign Pontiac() {
    CarDesign d;
    const BodyProportions p{0.97f, 0.3f, 0.74f};
    CarLayout& l = d.layout;
    Wheels(l, p, 1.45f, -1.4f);
    CarBodyBuilder b;
    // Each row is z, top height and width factor, listed from nose to tail. A row without a third
    // number keeps the full width, so here just the two end rows are narrowed, to 0.97.
    b.Body(LowerBodyStations(p, {{2.45f, 0.86f, 0.97f},
                                 {2.3f, 0.94f},
                                 {1.4f, 0.97f},
                                 {0.45f, 1.0f},
                                 {-1.5f, 1.0f},
                                 {-2.3f, 0.98f},
                                 {-2.45f, 0.9f, 0.97f}}));
    // Each row is z, window-line height, roof height and the half widths at both. The first and
    // last rows have roof equal to base, so the cabin shrinks to a flat line there and the top of
    // the end segments becomes the sloping windscreen and rear window, hence Seg{P, G}. Six
    // stations need five segments; the Seg{P, P} in the middle is a painted pillar 0.15 long
    // between two side windows.
    b.Cabin({{0.45f, 1.0f, 1.0f, 0.84f, 0.84f},
             {-0.3f, 1.0f, 1.38f, 0.86f, 0.74f},
             {-0.95f, 1.0f, 1.38f, 0.86f, 0.74f},
             {-1.1f, 1.0f, 1.38f, 0.86f, 0.74f},
             {-1.45f, 1.0f, 1.36f, 0.86f, 0.74f},
             {-1.95f, 1.0f, 1.0f, 0.84f, 0.84f}},
            {Seg{P, G}, Seg{G, P}, Seg{P, P}, Seg{G, P}, Seg{P, G}});
    // Vinyl roof and a long hood bulge, the 70s way.
    b.Box({0, 1.385f, -0.87f}, {1.42f, 0.02f, 1.1f}, T);
    b.Box({0, 0.99f, 1.4f}, {0.72f, 0.06f, 1.6f}, P);
    b.Box({0, 0.42f, 2.48f}, {1.98f, 0.14f, 0.12f}, C);
    b.Box({0, 0.44f, -2.48f}, {1.98f, 0.14f, 0.12f}, C);
    // The front parts are stacked in depth so that no two faces share a plane and flicker: the
    // nose ends at 2.45, the dark panel at 2.47, and the chrome bar and lamps at 2.48.
    b.Box({0, 0.64f, 2.455f}, {1.24f, 0.2f, 0.03f}, T);
    b.Box({0, 0.64f, 2.46f}, {0.06f, 0.22f, 0.04f}, C);
    b.Box({0.74f, 0.65f, 2.46f}, {0.2f, 0.18f, 0.04f}, L, {0, 0, 0}, true);
    b.Box({0.5f, 0.65f, 2.46f}, {0.16f, 0.16f, 0.04f}, L, {0, 0, 0}, true);
    // The strip is 0.012 thick and centred 0.004 outside the half width, so 0.002 of it is sunk in
    // the side and 0.01 stands out. It sits at crease height, where the body is widest, and runs
    // from z = -2.05 to 2.25, within the rows of full width.
    b.Box({p.halfWidth + 0.004f, 0.74f, 0.1f}, {0.012f, 0.05f, 4.3f}, A, {0, 0, 0}, true);
    // One light stands for the two lamps on this side: x = 0.62 is midway between 0.5 and 0.74,
    // and z = 2.5 is just ahead of their faces at 2.48.
    l.headlight = {0.62f, 0.65f, 2.5f};
    // The lamp box is 0.04 deep, so it reaches from z = -2.44 to -2.48 and shows through the tail
    // at -2.45. When the tail station moves, this z has to move with it.
    l.taillight = {0.56f, 0.8f, -2.46f};
    l.taillightSize = {0.62f, 0.12f, 0.04f};
    // Unlike the lamps, the exhausts are written out for both sides, because Common and the car
    // template use the two points as they are.
    l.exhaust1 = {0.52f, 0.3f, -2.55f};
    l.exhaust2 = {-0.52f, 0.3f, -2.55f};
    Common(b, l, 0.25f, 1.08f, p.halfWidth);
    FitCollider(l, p, 4.9f, 1.38f);
    d.body = b.Build("CarPontiac");
    d.accentColor = Color(0.08f, 0.08f, 0.09f);
    return d;
}

CarDesign Shelby() {
    CarDesign d;
    const BodyProportions p{0.95f, 0.3f, 0.74f};
    CarLayout& l = d.layout;
    Wheels(l, p, 1.4f, -1.35f);
    CarBodyBuilder b;
    // The top climbs from 0.98 ahead of the cabin to 1.02 near the tail, which gives the base for
    // the spoiler lip added below.
    b.Body(LowerBodyStations(p, {{2.35f, 0.8f, 0.96f},
                                 {2.22f, 0.9f},
                                 {1.2f, 0.95f},
                                 {0.35f, 0.98f},
                                 {-1.8f, 1.0f},
                                 {-2.25f, 1.02f},
                                 {-2.35f, 0.95f, 0.97f}}));
    // Fastback: the roof runs in one line to the tail.
    b.Cabin({{0.35f, 0.98f, 0.98f, 0.82f, 0.82f},
             {-0.3f, 0.98f, 1.33f, 0.84f, 0.7f},
             {-0.75f, 0.98f, 1.33f, 0.84f, 0.7f},
             {-1.25f, 0.99f, 1.22f, 0.84f, 0.72f},
             {-2.15f, 1.0f, 1.02f, 0.84f, 0.78f}},
            {Seg{P, G}, Seg{G, P}, Seg{G, P}, Seg{P, G}});
    // A wedge is full height at +z, so the half turn puts the high edge at the rear. Its underside
    // is at 1.07 - 0.05 = 1.02, the height of the deck at z = -2.25.
    b.Wedge({0, 1.07f, -2.26f}, {1.7f, 0.1f, 0.22f}, P, {0, 180, 0});
    // Scoop and twin stripes over hood, roof and tail.
    b.Box({0, 1.0f, 1.05f}, {0.52f, 0.07f, 0.6f}, P);
    // The scoop box ends at z = 1.35 and this plate runs from 1.35 to 1.37, so it covers the
    // scoop's front face as a dark mouth.
    b.Box({0, 0.995f, 1.36f}, {0.36f, 0.05f, 0.02f}, T);
    // The tilt follows the hood, which falls from 0.98 at z = 0.35 to 0.9 at 2.22: 0.08 over 1.87
    // is about 2.45 degrees. If those stations change, the angle has to change too, or one end of
    // the stripe sinks into the hood.
    b.Box({0.17f, 0.955f, 1.28f}, {0.17f, 0.02f, 1.9f}, A, {2.45f, 0, 0}, true);
    // This stripe stays on the level part of the roof, between z = -0.3 and -0.75, and its top is
    // 0.017 above the roof at 1.33.
    b.Box({0.17f, 1.337f, -0.52f}, {0.17f, 0.02f, 0.46f}, A, {0, 0, 0}, true);
    b.Box({0.17f, 1.028f, -2.0f}, {0.17f, 0.02f, 0.32f}, A, {0, 0, 0}, true);
    b.Box({0, 0.62f, 2.355f}, {1.34f, 0.26f, 0.03f}, T);
    b.Box({0.6f, 0.64f, 2.365f}, {0.18f, 0.18f, 0.04f}, L, {0, 0, 0}, true);
    b.Box({0, 0.42f, 2.37f}, {1.9f, 0.1f, 0.1f}, C);
    b.Box({0, 0.46f, -2.37f}, {1.9f, 0.1f, 0.1f}, C);
    l.headlight = {0.6f, 0.64f, 2.4f};
    l.taillight = {0.52f, 0.82f, -2.36f};
    l.taillightSize = {0.56f, 0.14f, 0.04f};
    l.exhaust1 = {0.56f, 0.3f, -2.45f};
    l.exhaust2 = {-0.56f, 0.3f, -2.45f};
    Common(b, l, 0.18f, 1.06f, p.halfWidth);
    FitCollider(l, p, 4.7f, 1.33f);
    d.body = b.Build("CarShelby");
    return d;
}

CarDesign Mercedes() {
    CarDesign d;
    const BodyProportions p{0.94f, 0.3f, 0.7f};
    CarLayout& l = d.layout;
    Wheels(l, p, 1.42f, -1.38f);
    CarBodyBuilder b;
    // The nose is lower than the crease of 0.7: its top is 0.62. The table therefore relies on
    // LowerBodyStations holding the crease down to the top height.
    b.Body(LowerBodyStations(p, {{2.375f, 0.62f, 0.9f},
                                 {2.3f, 0.72f, 0.97f},
                                 {1.9f, 0.8f},
                                 {0.9f, 0.9f},
                                 {0.25f, 0.96f},
                                 {-1.6f, 0.98f},
                                 {-2.2f, 0.96f, 0.98f},
                                 {-2.375f, 0.86f, 0.94f}}));
    // Pillarless side glass under a round roof.
    b.Cabin({{0.25f, 0.96f, 0.96f, 0.8f, 0.8f},
             {-0.45f, 0.96f, 1.33f, 0.84f, 0.66f},
             {-0.95f, 0.96f, 1.35f, 0.84f, 0.66f},
             {-1.35f, 0.96f, 1.3f, 0.84f, 0.68f},
             {-2.0f, 0.98f, 0.99f, 0.82f, 0.78f}},
            {Seg{P, G}, Seg{G, P}, Seg{G, P}, Seg{P, G}});
    // Frame, dark insert and slat end at z = 2.4, 2.405 and 2.415. The insert is smaller than the
    // frame, which leaves a chrome border 0.05 wide at the sides and 0.03 above and below.
    b.Box({0, 0.55f, 2.385f}, {0.72f, 0.22f, 0.03f}, C);
    b.Box({0, 0.55f, 2.39f}, {0.62f, 0.16f, 0.03f}, T);
    b.Box({0, 0.55f, 2.4f}, {0.6f, 0.025f, 0.03f}, C);
    // The yaw of 22 degrees turns the lamp to follow the tapering corner of the nose, and the
    // mirrored copy is turned the opposite way.
    b.Box({0.62f, 0.63f, 2.27f}, {0.4f, 0.09f, 0.14f}, L, {4, 22, 0}, true);
    b.Box({0, 0.33f, 2.37f}, {1.5f, 0.12f, 0.08f}, T);
    b.Box({p.halfWidth - 0.005f, 0.6f, 0}, {0.012f, 0.03f, 3.7f}, C, {0, 0, 0}, true);
    b.Box({0, 0.38f, -2.36f}, {1.6f, 0.1f, 0.06f}, T);
    l.headlight = {0.62f, 0.63f, 2.36f};
    l.taillight = {0.56f, 0.85f, -2.36f};
    l.taillightSize = {0.5f, 0.09f, 0.04f};
    l.exhaust1 = {0.5f, 0.3f, -2.42f};
    l.exhaust2 = {-0.5f, 0.3f, -2.42f};
    Common(b, l, 0.1f, 1.03f, p.halfWidth);
    FitCollider(l, p, 4.75f, 1.35f);
    d.body = b.Build("CarMercedes");
    return d;
}

CarDesign McLaren() {
    CarDesign d;
    const BodyProportions p{1.0f, 0.26f, 0.66f};
    CarLayout& l = d.layout;
    Wheels(l, p, 1.38f, -1.3f);
    CarBodyBuilder b;
    // The deck rises behind the windscreen, from 0.74 at z = 0.85 to 0.92 at -1.7. The cabin bases
    // below rise with it and stay at or under that surface, so no gap opens under the windows.
    b.Body(LowerBodyStations(p, {{2.25f, 0.46f, 0.86f},
                                 {2.1f, 0.56f, 0.95f},
                                 {1.3f, 0.68f},
                                 {0.85f, 0.74f},
                                 {-0.4f, 0.84f},
                                 {-1.7f, 0.92f},
                                 {-2.15f, 0.92f},
                                 {-2.25f, 0.8f, 0.97f}}));
    // Cab forward; behind it the buttresses and the glass over the engine.
    b.Cabin({{0.85f, 0.74f, 0.74f, 0.78f, 0.78f},
             {-0.05f, 0.76f, 1.14f, 0.8f, 0.62f},
             {-0.6f, 0.82f, 1.14f, 0.82f, 0.62f},
             {-1.7f, 0.92f, 0.94f, 0.76f, 0.66f}},
            {Seg{P, G}, Seg{G, P}, Seg{P, G}});
    b.Box({0.93f, 0.55f, -0.85f}, {0.08f, 0.24f, 0.7f}, T, {0, 0, 0}, true);
    b.Box({0, 1.13f, -2.06f}, {1.84f, 0.04f, 0.34f}, T);
    // The struts span 0.92 to 1.12: they stand on the deck at 0.92 and end inside the wing plate,
    // which starts at 1.11.
    b.Box({0.55f, 1.02f, -2.0f}, {0.05f, 0.2f, 0.14f}, T, {0, 0, 0}, true);
    b.Box({0, 0.3f, 2.2f}, {1.7f, 0.05f, 0.3f}, T);
    b.Box({0, 0.4f, 2.25f}, {1.1f, 0.12f, 0.03f}, T);
    b.Box({0.66f, 0.52f, 2.12f}, {0.36f, 0.06f, 0.2f}, L, {10, 25, 0}, true);
    b.Box({0, 0.34f, -2.24f}, {1.5f, 0.14f, 0.1f}, T);
    l.headlight = {0.66f, 0.52f, 2.26f};
    l.taillight = {0.6f, 0.82f, -2.255f};
    l.taillightSize = {0.5f, 0.06f, 0.04f};
    l.exhaust1 = {0.13f, 0.56f, -2.3f};
    l.exhaust2 = {-0.13f, 0.56f, -2.3f};
    Common(b, l, 0.55f, 0.9f, p.halfWidth);
    FitCollider(l, p, 4.5f, 1.14f);
    d.body = b.Build("CarMcLaren");
    return d;
}

CarDesign Bugatti() {
    CarDesign d;
    const BodyProportions p{1.03f, 0.28f, 0.7f};
    CarLayout& l = d.layout;
    Wheels(l, p, 1.4f, -1.32f);
    CarBodyBuilder b;
    b.Body(LowerBodyStations(p, {{2.275f, 0.58f, 0.86f},
                                 {2.15f, 0.7f, 0.95f},
                                 {1.5f, 0.8f},
                                 {0.7f, 0.86f},
                                 {-0.5f, 0.92f},
                                 {-1.8f, 0.95f},
                                 {-2.2f, 0.9f, 0.98f},
                                 {-2.275f, 0.74f, 0.95f}}));
    // The last segment is paint on the sides and on top, so this car has no rear window.
    b.Cabin({{0.7f, 0.86f, 0.86f, 0.8f, 0.8f},
             {-0.15f, 0.88f, 1.17f, 0.82f, 0.6f},
             {-0.7f, 0.9f, 1.18f, 0.82f, 0.6f},
             {-1.65f, 0.95f, 0.96f, 0.78f, 0.7f}},
            {Seg{P, G}, Seg{G, P}, Seg{P, P}});
    // Horseshoe grille, the side "C" and the spine over the roof.
    b.Box({0, 0.52f, 2.285f}, {0.44f, 0.34f, 0.04f}, C);
    b.Box({0, 0.5f, 2.3f}, {0.34f, 0.26f, 0.03f}, T);
    // Three strips form the C. Two bars run from z = -0.5 to 0.8, the upright at 0.78 joins their
    // front ends, and the open side faces the rear. The upper bar is set further in because the
    // body narrows above the crease.
    b.Box({p.halfWidth - 0.005f, 0.62f, 0.15f}, {0.02f, 0.06f, 1.3f}, C, {0, 0, 0}, true);
    b.Box({p.halfWidth - 0.005f, 0.74f, 0.78f}, {0.02f, 0.3f, 0.06f}, C, {0, 0, 0}, true);
    b.Box({p.halfWidth - 0.04f, 0.86f, 0.15f}, {0.02f, 0.05f, 1.3f}, C, {0, 0, 0}, true);
    b.Box({0, 1.19f, -0.42f}, {0.05f, 0.05f, 1.4f}, C);
    b.Box({0, 0.33f, 2.22f}, {1.8f, 0.08f, 0.2f}, T);
    b.Box({0.68f, 0.63f, 2.2f}, {0.3f, 0.08f, 0.12f}, L, {6, 18, 0}, true);
    b.Box({0, 0.99f, -2.12f}, {1.76f, 0.04f, 0.3f}, T);
    b.Box({0, 0.4f, -2.26f}, {1.6f, 0.18f, 0.08f}, T);
    l.headlight = {0.68f, 0.63f, 2.3f};
    // Each lamp is 0.9 wide around x = 0.48, from 0.03 to 0.93, so the pair leaves a gap of just
    // 0.06 and reads as one bar across the tail.
    l.taillight = {0.48f, 0.86f, -2.28f};
    l.taillightSize = {0.9f, 0.05f, 0.04f};
    l.exhaust1 = {0.16f, 0.42f, -2.32f};
    l.exhaust2 = {-0.16f, 0.42f, -2.32f};
    Common(b, l, 0.5f, 1.0f, p.halfWidth);
    FitCollider(l, p, 4.55f, 1.18f);
    d.body = b.Build("CarBugatti");
    d.rimColor = Color(0.25f, 0.25f, 0.28f);
    return d;
}

CarDesign Camaro() {
    CarDesign d;
    const BodyProportions p{0.98f, 0.3f, 0.76f};
    CarLayout& l = d.layout;
    Wheels(l, p, 1.45f, -1.38f);
    CarBodyBuilder b;
    b.Body(LowerBodyStations(p, {{2.4f, 0.86f, 0.96f},
                                 {2.28f, 0.96f},
                                 {1.3f, 1.0f},
                                 {0.35f, 1.05f},
                                 {-1.6f, 1.06f},
                                 {-2.3f, 1.06f},
                                 {-2.4f, 0.98f, 0.97f}}));
    // High waist, chopped roof: slit windows.
    b.Cabin({{0.35f, 1.05f, 1.05f, 0.84f, 0.84f},
             {-0.25f, 1.05f, 1.35f, 0.86f, 0.7f},
             {-1.0f, 1.05f, 1.35f, 0.86f, 0.7f},
             {-1.55f, 1.06f, 1.06f, 0.86f, 0.8f}},
            {Seg{P, G}, Seg{G, P}, Seg{P, G}});
    b.Wedge({0, 1.1f, -2.3f}, {1.8f, 0.08f, 0.2f}, P, {0, 180, 0});
    b.Box({0, 1.04f, 1.25f}, {0.8f, 0.08f, 1.5f}, P);
    // The stripes sit on whatever is beneath them: this one on the hood bulge, whose top is 1.08,
    // the next 0.001 above the roof at 1.35, the last 0.005 above the deck at 1.06. Raising one of
    // those surfaces buries its stripe.
    b.Box({0.2f, 1.085f, 1.25f}, {0.16f, 0.01f, 1.5f}, A, {0, 0, 0}, true);
    b.Box({0.2f, 1.356f, -0.62f}, {0.16f, 0.01f, 0.72f}, A, {0, 0, 0}, true);
    b.Box({0.2f, 1.07f, -1.95f}, {0.16f, 0.01f, 0.6f}, A, {0, 0, 0}, true);
    b.Box({0, 0.78f, 2.405f}, {1.5f, 0.14f, 0.03f}, T);
    b.Box({0, 0.5f, 2.405f}, {1.3f, 0.18f, 0.03f}, T);
    b.Box({0.72f, 0.8f, 2.415f}, {0.28f, 0.07f, 0.03f}, L, {0, 0, 0}, true);
    b.Box({0.9f, 0.62f, -0.05f}, {0.14f, 0.14f, 0.3f}, T, {0, 0, 0}, true);
    b.Box({0, 0.42f, -2.4f}, {1.8f, 0.14f, 0.06f}, T);
    l.headlight = {0.72f, 0.8f, 2.45f};
    l.taillight = {0.6f, 0.92f, -2.405f};
    l.taillightSize = {0.42f, 0.12f, 0.04f};
    l.exhaust1 = {0.62f, 0.3f, -2.47f};
    l.exhaust2 = {-0.62f, 0.3f, -2.47f};
    Common(b, l, 0.18f, 1.13f, p.halfWidth);
    FitCollider(l, p, 4.8f, 1.35f);
    d.body = b.Build("CarCamaro");
    d.accentColor = Color(0.05f, 0.05f, 0.06f);
    d.rimColor = Color(0.2f, 0.2f, 0.22f);
    return d;
}

CarDesign TransAm() {
    CarDesign d;
    const BodyProportions p{0.97f, 0.3f, 0.74f};
    CarLayout& l = d.layout;
    Wheels(l, p, 1.5f, -1.4f);
    CarBodyBuilder b;
    b.Body(LowerBodyStations(p, {{2.5f, 0.78f, 0.8f},
                                 {2.35f, 0.9f, 0.94f},
                                 {1.6f, 0.96f},
                                 {0.5f, 1.0f},
                                 {-1.6f, 1.0f},
                                 {-2.38f, 1.0f},
                                 {-2.5f, 0.9f, 0.98f}}));
    // T-top: glass roof panels either side of a painted bar.
    b.Cabin({{0.5f, 1.0f, 1.0f, 0.84f, 0.84f},
             {-0.25f, 1.0f, 1.36f, 0.86f, 0.72f},
             {-0.75f, 1.0f, 1.37f, 0.86f, 0.72f},
             {-0.95f, 1.0f, 1.37f, 0.86f, 0.72f},
             {-1.3f, 1.0f, 1.35f, 0.86f, 0.72f},
             {-1.9f, 1.0f, 1.0f, 0.84f, 0.82f}},
            {Seg{P, G}, Seg{G, G}, Seg{P, P}, Seg{G, P}, Seg{P, G}});
    // A cabin segment has a single slot for its whole top, so the glass roof comes out as one
    // sheet. This bar covers the segment's full length, z = -0.25 to -0.75, and splits it into two
    // panels.
    b.Box({0, 1.372f, -0.5f}, {0.22f, 0.02f, 0.52f}, P);
    // Shaker scoop through the hood.
    b.Box({0, 1.08f, 0.95f}, {0.46f, 0.16f, 0.56f}, T);
    // Here the half turn puts the high edge against the scoop's front face and lets the ramp fall
    // towards the nose. The wedge starts at z = 1.22, 0.01 inside the scoop, so the joint is
    // closed.
    b.Wedge({0, 1.08f, 1.3f}, {0.46f, 0.16f, 0.16f}, T, {0, 180, 0});
    b.Wedge({0, 1.07f, -2.38f}, {1.85f, 0.12f, 0.3f}, P, {0, 180, 0});
    b.Box({0, 0.36f, 2.44f}, {1.7f, 0.14f, 0.14f}, T);
    b.Box({0.62f, 0.72f, 2.425f}, {0.4f, 0.13f, 0.03f}, T, {0, 0, 0}, true);
    b.Box({0.52f, 0.72f, 2.44f}, {0.13f, 0.1f, 0.02f}, L, {0, 0, 0}, true);
    b.Box({0.72f, 0.72f, 2.44f}, {0.13f, 0.1f, 0.02f}, L, {0, 0, 0}, true);
    b.Box({0.17f, 0.78f, 2.49f}, {0.22f, 0.12f, 0.03f}, T, {0, 0, 0}, true);
    b.Box({p.halfWidth + 0.004f, 0.8f, 0.1f}, {0.012f, 0.04f, 4.5f}, A, {0, 0, 0}, true);
    b.Box({0.3f, 1.005f, 1.6f}, {0.1f, 0.012f, 0.7f}, A, {0, 0, 0}, true);
    b.Box({0, 0.44f, -2.5f}, {1.9f, 0.14f, 0.08f}, T);
    l.headlight = {0.62f, 0.72f, 2.48f};
    l.taillight = {0.48f, 0.84f, -2.505f};
    l.taillightSize = {0.8f, 0.14f, 0.04f};
    l.exhaust1 = {0.6f, 0.3f, -2.56f};
    l.exhaust2 = {-0.6f, 0.3f, -2.56f};
    Common(b, l, 0.3f, 1.08f, p.halfWidth);
    FitCollider(l, p, 5.0f, 1.37f);
    d.body = b.Build("CarTransAm");
    d.accentColor = Color(0.85f, 0.66f, 0.2f);
    d.rimColor = Color(0.8f, 0.68f, 0.3f);
    return d;
}

CarDesign Aston() {
    CarDesign d;
    const BodyProportions p{0.97f, 0.3f, 0.72f};
    CarLayout& l = d.layout;
    Wheels(l, p, 1.45f, -1.35f);
    CarBodyBuilder b;
    b.Body(LowerBodyStations(p, {{2.35f, 0.66f, 0.88f},
                                 {2.22f, 0.76f, 0.96f},
                                 {1.4f, 0.86f},
                                 {0.45f, 0.94f},
                                 {-1.5f, 0.98f},
                                 {-2.2f, 0.98f, 0.98f},
                                 {-2.35f, 0.88f, 0.95f}}));
    // Long hood, the cabin set back, a fastback into a short lip.
    b.Cabin({{0.45f, 0.94f, 0.94f, 0.82f, 0.82f},
             {-0.25f, 0.95f, 1.29f, 0.84f, 0.66f},
             {-0.8f, 0.96f, 1.3f, 0.84f, 0.66f},
             {-2.05f, 0.98f, 1.0f, 0.8f, 0.76f}},
            {Seg{P, G}, Seg{G, P}, Seg{P, G}});
    b.Wedge({0, 1.01f, -2.2f}, {1.6f, 0.05f, 0.2f}, P, {0, 180, 0});
    b.Box({0, 0.5f, 2.36f}, {0.82f, 0.28f, 0.03f}, C);
    b.Box({0, 0.5f, 2.365f}, {0.72f, 0.21f, 0.03f}, T);
    // The vents are pitched to lie along the hood, which drops from 0.94 at z = 0.45 to 0.86 at
    // 1.4.
    b.Box({0.34f, 0.895f, 1.3f}, {0.12f, 0.02f, 0.42f}, T, {4, 0, 0}, true);
    b.Box({p.halfWidth - 0.01f, 0.64f, 1.55f}, {0.02f, 0.08f, 0.34f}, C, {0, 0, 0}, true);
    b.Box({0.66f, 0.68f, 2.24f}, {0.32f, 0.1f, 0.16f}, L, {5, 28, 0}, true);
    b.Box({0, 0.33f, 2.3f}, {1.6f, 0.08f, 0.12f}, T);
    b.Box({0, 0.38f, -2.34f}, {1.6f, 0.12f, 0.08f}, T);
    l.headlight = {0.66f, 0.68f, 2.33f};
    l.taillight = {0.62f, 0.9f, -2.355f};
    l.taillightSize = {0.42f, 0.07f, 0.04f};
    l.exhaust1 = {0.46f, 0.3f, -2.4f};
    l.exhaust2 = {-0.46f, 0.3f, -2.4f};
    Common(b, l, 0.2f, 1.02f, p.halfWidth);
    FitCollider(l, p, 4.7f, 1.3f);
    d.body = b.Build("CarAston");
    return d;
}

} // namespace

// A value outside the eight named types falls through to the Aston. Wheels with a radius above
// 0.35 then narrow the track by the excess: a radius of 0.38 turns a half track of 0.80 into 0.77,
// while 0.33 leaves it alone. This comes after the switch because the car functions do not know
// the radius.
CarDesign DesignCar(ePlayerCarType type, float wheelRadius) {
    CarDesign d;
    switch (type) {
    case ePlayerCarType::CarPontiac: d = Pontiac(); break;
    case ePlayerCarType::CarShelby: d = Shelby(); break;
    case ePlayerCarType::CarMercedes: d = Mercedes(); break;
    case ePlayerCarType::CarMcLaren: d = McLaren(); break;
    case ePlayerCarType::CarBugatti: d = Bugatti(); break;
    case ePlayerCarType::CarCamaro: d = Camaro(); break;
    case ePlayerCarType::CarTransAm: d = TransAm(); break;
    case ePlayerCarType::CarAston:
    default: d = Aston(); break;
    }
    // Bigger wheels sit a little further in, so the tyre never pokes through the arch line.
    d.layout.halfTrack -= std::max(0.f, wheelRadius - 0.35f);
    return d;
}

} // namespace content
