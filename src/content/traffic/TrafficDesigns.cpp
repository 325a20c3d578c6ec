/*
 * Describes each kind of traffic vehicle as data: a body mesh divided into colour slots, plus the
 * positions of wheels, lamps and collider that a car is later assembled from. Each builder
 * function sets names, colours and wheel sizes first, then places the parts, adds shapes to a
 * CarBodyBuilder, and finally takes the triangle count and the mesh. The order matters, because
 * the helpers read the wheel radius and lamp positions out of the half-filled design. The sedan,
 * taxi and police car share one shape and differ in the boxes added on top. Many measures appear
 * twice, in the shape and in the collider or lamps, and have to be changed together.
 */
#include "content/traffic/TrafficDesigns.h"

#include "content/cars/CarBodyBuilder.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <initializer_list>

namespace content {

using engine::Color;
using engine::Vector3;

namespace {

using Seg = CabinSegment;
constexpr CarSlot P = CarSlot::Paint;
constexpr CarSlot G = CarSlot::Glass;
constexpr CarSlot T = CarSlot::Trim;
constexpr CarSlot C = CarSlot::Chrome;
constexpr CarSlot L = CarSlot::Lamp;
constexpr CarSlot A = CarSlot::Accent;
// The body builder takes any slot number; the tail lamps get one of their own.
constexpr CarSlot TG = static_cast<CarSlot>(TrafficSlot::TailGlass);

// The box runs from the underside to the roof and leaves the ground clearance out. For the
// compact, 0.3 and 1.46 give a centre at y = 0.88 and a size of 1.68 by 1.16 by 3.8. Heights are
// measured from the road; the ride height is taken off when the car is assembled. Mirrors stick
// out of the box.
void Fit(TrafficDesign& d, float halfWidth, float bottom, float roof, float length) {
    d.colliderCenter = Vector3(0, (bottom + roof) * 0.5f, 0);
    d.colliderSize = Vector3(halfWidth * 2, roof - bottom, length);
}

// Reads d.wheelRadius, so that must be set first. Using the radius as the centre height puts the
// tyres exactly on the road at y = 0. The order is front right, front left, rear right, rear left.
void FourWheels(TrafficDesign& d, float halfTrack, float front, float rear) {
    const float r = d.wheelRadius;
    d.wheels = {{halfTrack, r, front}, {-halfTrack, r, front}, {halfTrack, r, rear}, {-halfTrack, r, rear}};
}

// Gives every slot a colour, indexed by TrafficSlot; only trim and accent vary between kinds.
// White in the paint slot is a placeholder that the chosen paint replaces.
std::vector<Color> Slots(const Color& trim, const Color& accent) {
    std::vector<Color> s(static_cast<size_t>(TrafficSlot::Count));
    s[static_cast<size_t>(TrafficSlot::Paint)] = Color::White();
    s[static_cast<size_t>(TrafficSlot::Glass)] = Color(0.09f, 0.12f, 0.17f);
    s[static_cast<size_t>(TrafficSlot::Trim)] = trim;
    s[static_cast<size_t>(TrafficSlot::Chrome)] = Color(0.74f, 0.75f, 0.78f);
    s[static_cast<size_t>(TrafficSlot::Lamp)] = Color(0.93f, 0.92f, 0.85f);
    s[static_cast<size_t>(TrafficSlot::Accent)] = accent;
    s[static_cast<size_t>(TrafficSlot::TailGlass)] = Color(0.42f, 0.05f, 0.05f);
    return s;
}

const Color kTrim(0.07f, 0.07f, 0.08f);

// Bumpers, grille and lamp glass at both ends of a car-sized body.
void Ends(CarBodyBuilder& b, const TrafficDesign& d, float front, float rear, float bumperY, float bumperWidth) {
    // The bumper is 0.1 deep and centred 0.02 beyond the body's end, so 0.03 of it is sunk in the
    // body and 0.07 sticks out.
    b.Box({0, bumperY, front + 0.02f}, {bumperWidth, 0.16f, 0.1f}, T);
    b.Box({0, bumperY + 0.02f, rear - 0.02f}, {bumperWidth, 0.16f, 0.1f}, T);
    // The glass is 0.02 wider and higher than the lamp and sits 0.03 further in. On the compact
    // the glass ends at z = 1.905 and the lamp at 1.91, so a lit lamp shows in front of its glass
    // with a thin rim around it. The tail line mirrors the same offsets.
    b.Box(d.head - Vector3(0, 0, 0.03f), d.headSize + Vector3(0.02f, 0.02f, 0.05f), L, {0, 0, 0}, true);
    b.Box(d.tail + Vector3(0, 0, 0.03f), d.tailSize + Vector3(0.02f, 0.02f, 0.05f), TG, {0, 0, 0}, true);
}

// The inner edge lies 0.05 inside the given half width, so the mirror joins the body without a
// gap. The width is a parameter because a cabin can be narrower than the body below it.
void Mirrors(CarBodyBuilder& b, float halfWidth, float y, float z) {
    b.Box({halfWidth + 0.02f, y, z}, {0.14f, 0.08f, 0.1f}, T, {0, 0, 0}, true);
}

TrafficDesign Compact() {
    TrafficDesign d;
    d.name = "IACarCompact";
    // One painted mesh is baked for each colour listed here, so a longer list costs memory, and
    // the list must not be empty.
    d.paints = {Color(0.78f, 0.12f, 0.1f), Color(0.35f, 0.6f, 0.85f), Color(0.55f, 0.75f, 0.2f),
                Color(0.9f, 0.9f, 0.88f), Color(0.95f, 0.5f, 0.12f)};
    d.slotColors = Slots(kTrim, Color(0.1f, 0.1f, 0.1f));
    d.wheelRadius = 0.3f;
    d.wheelWidth = 0.2f;
    const BodyProportions p{0.84f, 0.3f, 0.72f, 0.2f};
    // Has to follow the wheel radius set above.
    FourWheels(d, 0.71f, 1.2f, -1.2f);
    d.head = {0.58f, 0.68f, 1.9f};
    d.headSize = {0.3f, 0.12f, 0.02f};
    d.tail = {0.64f, 0.88f, -1.93f};
    d.tailSize = {0.2f, 0.2f, 0.02f};
    d.turnFront = {0.78f, 0.6f, 1.86f};
    d.turnRear = {0.64f, 0.7f, -1.93f};
    d.turnSize = {0.12f, 0.07f, 0.02f};
    CarBodyBuilder b;
    // Stations run from front to back. The first and last z, 1.9 and -1.9, are also the ends
    // passed to Ends and make up the length of 3.8 passed to Fit.
    b.Body(LowerBodyStations(
        p, {{1.9f, 0.7f, 0.94f}, {1.8f, 0.8f}, {1.2f, 0.9f}, {0.55f, 0.96f}, {-1.6f, 1.0f}, {-1.9f, 0.98f, 0.96f}}));
    // Each segment spans two neighbouring stations, so four stations take three segments. The
    // first station has the same z and height as a body station, 0.55 and 0.96, so the
    // windscreen's foot meets the bonnet.
    b.Cabin({{0.55f, 0.96f, 0.96f, 0.76f, 0.76f},
             {-0.15f, 0.96f, 1.46f, 0.78f, 0.68f},
             {-1.35f, 0.98f, 1.46f, 0.8f, 0.68f},
             {-1.88f, 0.99f, 1.3f, 0.8f, 0.72f}},
            {Seg{P, G}, Seg{G, P}, Seg{P, G}});
    b.Box({0, 0.58f, 1.91f}, {0.7f, 0.12f, 0.03f}, T);
    Ends(b, d, 1.9f, -1.9f, 0.38f, 1.62f);
    Mirrors(b, p.halfWidth, 1.02f, 0.4f);
    Fit(d, p.halfWidth, 0.3f, 1.46f, 3.8f);
    // Selects the sound resource "Sounds/Engine0". Several kinds share a clip and differ by pitch:
    // the van, truck and bus all use clip 1, at 0.8, 0.6 and 0.55.
    d.engineClip = 0;
    d.enginePitch = 1.25f;
    // The count and the build come after the last shape; a box added later would be missing from
    // both.
    d.triangles = b.triangleCount();
    d.body = b.Build(d.name);
    return d;
}

// Fills in the placement and geometry shared by the sedan, taxi and police car. The caller must
// have set the wheel radius, and afterwards adds its own boxes, sound, triangle count and the
// built mesh. Any change here alters all three kinds.
void SedanShape(CarBodyBuilder& b, TrafficDesign& d, const BodyProportions& p) {
    FourWheels(d, 0.76f, 1.42f, -1.4f);
    d.head = {0.6f, 0.66f, 2.3f};
    d.headSize = {0.36f, 0.12f, 0.02f};
    d.tail = {0.6f, 0.85f, -2.31f};
    d.tailSize = {0.42f, 0.13f, 0.02f};
    d.turnFront = {0.82f, 0.6f, 2.25f};
    d.turnRear = {0.62f, 0.7f, -2.31f};
    d.turnSize = {0.3f, 0.06f, 0.02f};
    b.Body(LowerBodyStations(p, {{2.3f, 0.7f, 0.94f},
                                 {2.2f, 0.8f},
                                 {1.35f, 0.9f},
                                 {0.55f, 0.95f},
                                 {-1.5f, 0.98f},
                                 {-2.2f, 0.96f},
                                 {-2.3f, 0.86f, 0.96f}}));
    // The last station has equal lower and upper heights, 0.97, so the rear window slopes down to
    // a boot; the compact's cabin stays high up to its tail instead.
    b.Cabin({{0.55f, 0.95f, 0.95f, 0.8f, 0.8f},
             {-0.2f, 0.95f, 1.42f, 0.82f, 0.7f},
             {-1.15f, 0.95f, 1.42f, 0.82f, 0.7f},
             {-1.75f, 0.97f, 0.97f, 0.8f, 0.8f}},
            {Seg{P, G}, Seg{G, P}, Seg{P, G}});
    b.Box({0, 0.6f, 2.31f}, {0.74f, 0.14f, 0.03f}, C);
    Ends(b, d, 2.3f, -2.3f, 0.4f, 1.72f);
    Mirrors(b, p.halfWidth, 1.02f, 0.35f);
    Fit(d, p.halfWidth, 0.3f, 1.42f, 4.6f);
}

TrafficDesign Sedan() {
    TrafficDesign d;
    d.name = "IACarSedan";
    d.paints = {Color(0.72f, 0.74f, 0.76f), Color(0.12f, 0.18f, 0.38f), Color(0.45f, 0.08f, 0.1f),
                Color(0.08f, 0.08f, 0.09f), Color(0.92f, 0.92f, 0.9f),  Color(0.75f, 0.68f, 0.55f)};
    d.slotColors = Slots(kTrim, Color(0.1f, 0.1f, 0.1f));
    d.wheelRadius = 0.32f;
    d.wheelWidth = 0.22f;
    const BodyProportions p{0.9f, 0.3f, 0.72f, 0.2f};
    CarBodyBuilder b;
    SedanShape(b, d, p);
    d.engineClip = 2;
    d.enginePitch = 0.95f;
    d.triangles = b.triangleCount();
    d.body = b.Build(d.name);
    return d;
}

TrafficDesign Taxi() {
    TrafficDesign d;
    d.name = "IACarTaxi";
    // With a single paint, all taxis come out the same colour.
    d.paints = {Color(0.98f, 0.76f, 0.06f)};
    d.slotColors = Slots(kTrim, Color(0.95f, 0.93f, 0.8f));
    d.wheelRadius = 0.32f;
    d.wheelWidth = 0.22f;
    const BodyProportions p{0.9f, 0.3f, 0.72f, 0.2f};
    CarBodyBuilder b;
    SedanShape(b, d, p);
    // Roof sign and the chequered band along both flanks.
    b.Box({0, 1.44f, -0.68f}, {0.5f, 0.05f, 0.2f}, T);
    // The sign spans y = 1.46 to 1.62 and so overlaps its base, which ends at 1.465. It rises
    // above the collider, which SedanShape fixed at the 1.42 roof.
    b.Box({0, 1.54f, -0.68f}, {0.66f, 0.16f, 0.24f}, A);
    // Even steps fill the upper row and odd steps the lower. The rows are 0.07 high and 0.07
    // apart, and the tiles are 0.26 long at steps of 0.26, so they meet at the corners: i = 0 sits
    // at z = 1.15, i = 1 at 0.89 and i = 11 at -1.71.
    for (int i = 0; i < 12; i += 2)
        b.Box({0.905f, 0.77f, 1.15f - i * 0.26f}, {0.012f, 0.07f, 0.26f}, T, {0, 0, 0}, true);
    for (int i = 1; i < 12; i += 2)
        b.Box({0.905f, 0.7f, 1.15f - i * 0.26f}, {0.012f, 0.07f, 0.26f}, T, {0, 0, 0}, true);
    d.engineClip = 2;
    d.enginePitch = 1.05f;
    d.triangles = b.triangleCount();
    d.body = b.Build(d.name);
    return d;
}

TrafficDesign Police() {
    TrafficDesign d;
    d.name = "IACarPolice";
    d.paints = {Color(0.06f, 0.06f, 0.07f)};
    d.slotColors = Slots(kTrim, Color(0.94f, 0.94f, 0.94f));
    d.wheelRadius = 0.32f;
    d.wheelWidth = 0.22f;
    const BodyProportions p{0.9f, 0.3f, 0.72f, 0.2f};
    CarBodyBuilder b;
    SedanShape(b, d, p);
    // White doors and roof, push bar, and the light bar's base (its lamps are separate objects).
    b.Box({0.905f, 0.66f, -0.35f}, {0.012f, 0.4f, 1.75f}, A, {0, 0, 0}, true);
    // The panel's top is at 1.431, just above the 1.42 roof, so the roof does not hide it.
    b.Box({0, 1.425f, -0.68f}, {1.3f, 0.012f, 0.9f}, A);
    b.Box({0, 0.55f, 2.42f}, {1.0f, 0.3f, 0.06f}, T);
    b.Box({0, 1.46f, -0.45f}, {1.3f, 0.06f, 0.28f}, T);
    d.police = true;
    // The lamps are 0.1 high, so centred at y = 1.54 they start at 1.49, exactly on top of the
    // base box above.
    d.lightBar = {0, 1.54f, -0.45f};
    d.engineClip = 5;
    d.enginePitch = 1.0f;
    d.triangles = b.triangleCount();
    d.body = b.Build(d.name);
    return d;
}

TrafficDesign Suv() {
    TrafficDesign d;
    d.name = "IACarSuv";
    d.paints = {Color(0.15f, 0.32f, 0.2f), Color(0.07f, 0.07f, 0.08f), Color(0.9f, 0.9f, 0.9f),
                Color(0.3f, 0.32f, 0.35f), Color(0.7f, 0.6f, 0.42f)};
    d.slotColors = Slots(kTrim, Color(0.1f, 0.1f, 0.1f));
    d.wheelRadius = 0.38f;
    d.wheelWidth = 0.26f;
    const BodyProportions p{0.96f, 0.42f, 0.85f, 0.2f};
    FourWheels(d, 0.8f, 1.45f, -1.45f);
    d.head = {0.64f, 0.88f, 2.37f};
    d.headSize = {0.36f, 0.13f, 0.02f};
    d.tail = {0.8f, 1.05f, -2.38f};
    d.tailSize = {0.16f, 0.34f, 0.02f};
    d.turnFront = {0.88f, 0.75f, 2.3f};
    d.turnRear = {0.8f, 0.8f, -2.38f};
    d.turnSize = {0.16f, 0.08f, 0.02f};
    CarBodyBuilder b;
    b.Body(LowerBodyStations(p, {{2.35f, 0.86f, 0.95f},
                                 {2.25f, 0.98f},
                                 {1.45f, 1.04f},
                                 {0.65f, 1.08f},
                                 {-2.2f, 1.12f},
                                 {-2.35f, 1.08f, 0.97f}}));
    // The cabin ends upright near the tail, so the rear window is added as a separate flat pane,
    // slightly behind the cabin's last station.
    b.Cabin({{0.65f, 1.08f, 1.08f, 0.86f, 0.86f}, {0.05f, 1.08f, 1.8f, 0.88f, 0.8f}, {-2.25f, 1.1f, 1.8f, 0.9f, 0.82f}},
            {Seg{P, G}, Seg{G, P}});
    b.Box({0, 1.46f, -2.26f}, {1.4f, 0.42f, 0.03f}, G);
    b.Box({0.62f, 1.83f, -0.95f}, {0.05f, 0.06f, 2.4f}, T, {0, 0, 0}, true);
    b.Box({0, 0.82f, 2.36f}, {0.92f, 0.2f, 0.03f}, C);
    // This body has its own deeper bumpers instead of those from Ends, and therefore repeats the
    // lamp glass with the same offsets.
    b.Box({0, 0.52f, 2.4f}, {1.86f, 0.22f, 0.14f}, T);
    b.Box({0, 0.56f, -2.4f}, {1.86f, 0.22f, 0.14f}, T);
    b.Box(d.head - Vector3(0, 0, 0.03f), d.headSize + Vector3(0.02f, 0.02f, 0.05f), L, {0, 0, 0}, true);
    b.Box(d.tail + Vector3(0, 0, 0.03f), d.tailSize + Vector3(0.02f, 0.02f, 0.05f), TG, {0, 0, 0}, true);
    // Black arch flares over the tall wheels.
    for (float z : {1.45f, -1.45f}) b.Box({0.95f, 0.76f, z}, {0.06f, 0.12f, 0.95f}, T, {0, 0, 0}, true);
    Mirrors(b, p.halfWidth, 1.24f, 0.5f);
    // The roof value is the top of the roof rails, 1.83 + 0.03 = 1.86, and not the cabin's 1.8.
    Fit(d, p.halfWidth, 0.42f, 1.86f, 4.7f);
    d.engineClip = 5;
    d.enginePitch = 0.8f;
    d.triangles = b.triangleCount();
    d.body = b.Build(d.name);
    return d;
}

TrafficDesign Van() {
    TrafficDesign d;
    d.name = "IACarVan";
    d.paints = {Color(0.93f, 0.93f, 0.92f), Color(0.72f, 0.73f, 0.74f), Color(0.13f, 0.22f, 0.45f),
                Color(0.7f, 0.1f, 0.08f)};
    d.slotColors = Slots(kTrim, Color(0.95f, 0.45f, 0.1f));
    d.wheelRadius = 0.36f;
    d.wheelWidth = 0.24f;
    const BodyProportions p{1.0f, 0.36f, 0.8f, 0.18f, 0.08f};
    FourWheels(d, 0.84f, 1.75f, -1.6f);
    d.head = {0.7f, 0.86f, 2.47f};
    d.headSize = {0.3f, 0.14f, 0.02f};
    d.tail = {0.87f, 1.0f, -2.51f};
    d.tailSize = {0.12f, 0.4f, 0.02f};
    d.turnFront = {0.9f, 0.72f, 2.42f};
    d.turnRear = {0.87f, 0.72f, -2.51f};
    d.turnSize = {0.12f, 0.1f, 0.02f};
    CarBodyBuilder b;
    b.Body(LowerBodyStations(
        p, {{2.5f, 0.85f, 0.94f}, {2.4f, 0.98f}, {1.75f, 1.05f}, {-2.4f, 1.08f}, {-2.5f, 1.05f, 0.98f}}));
    // The rear segment is all paint, which makes closed cargo sides; the windows are panes laid on
    // top of it.
    b.Cabin({{1.75f, 1.05f, 1.05f, 0.9f, 0.9f}, {1.1f, 1.05f, 2.2f, 0.94f, 0.88f}, {-2.48f, 1.08f, 2.25f, 0.97f, 0.9f}},
            {Seg{P, G}, Seg{P, P}});
    b.Box({0.93f, 1.58f, 0.72f}, {0.02f, 0.48f, 0.62f}, G, {0, 0, 0}, true);
    b.Box({0.94f, 1.28f, -0.7f}, {0.02f, 0.14f, 3.3f}, A, {0, 0, 0}, true);
    b.Box({0, 1.62f, -2.49f}, {0.025f, 1.05f, 0.02f}, T);
    b.Box({0.42f, 1.82f, -2.495f}, {0.55f, 0.34f, 0.02f}, G, {0, 0, 0}, true);
    b.Box({0, 0.66f, 2.51f}, {0.9f, 0.2f, 0.03f}, T);
    Ends(b, d, 2.5f, -2.5f, 0.46f, 1.96f);
    // Uses 0.95 and not the body's half width of 1.0, because the cabin is narrower at mirror
    // height.
    Mirrors(b, 0.95f, 1.6f, 1.15f);
    Fit(d, p.halfWidth, 0.36f, 2.25f, 5.0f);
    d.engineClip = 1;
    d.enginePitch = 0.8f;
    d.triangles = b.triangleCount();
    d.body = b.Build(d.name);
    return d;
}

TrafficDesign Truck() {
    TrafficDesign d;
    d.name = "IACarTruck";
    d.paints = {Color(0.72f, 0.1f, 0.08f), Color(0.15f, 0.3f, 0.62f), Color(0.9f, 0.9f, 0.88f),
                Color(0.2f, 0.45f, 0.25f)};
    d.slotColors = Slots(kTrim, Color(0.9f, 0.9f, 0.87f));
    d.wheelRadius = 0.5f;
    d.wheelWidth = 0.36f;
    const BodyProportions p{1.1f, 0.55f, 0.95f, 0.15f, 0.08f};
    FourWheels(d, 0.92f, 2.65f, -2.3f);
    d.head = {0.78f, 0.85f, 3.62f};
    d.headSize = {0.3f, 0.2f, 0.02f};
    d.tail = {1.0f, 0.85f, -3.64f};
    d.tailSize = {0.18f, 0.24f, 0.02f};
    d.turnFront = {1.02f, 1.1f, 3.55f};
    d.turnRear = {0.72f, 0.85f, -3.64f};
    d.turnSize = {0.14f, 0.14f, 0.02f};
    CarBodyBuilder b;
    // The lower body stops at z = 1.9 and covers only the cab; behind it the chassis and cargo box
    // make up the truck.
    b.Body(LowerBodyStations(p, {{3.6f, 1.0f, 0.96f}, {3.5f, 1.15f}, {1.9f, 1.2f}}));
    b.Cabin({{3.5f, 1.2f, 1.2f, 1.0f, 1.0f}, {3.2f, 1.2f, 2.55f, 1.04f, 1.0f}, {1.95f, 1.2f, 2.6f, 1.04f, 1.0f}},
            {Seg{P, G}, Seg{G, P}});
    // Chassis under everything, the cargo box, its rub rail and rear door seam.
    b.Box({0, 0.72f, -0.9f}, {1.6f, 0.3f, 5.4f}, T);
    // Spans y = 0.65 to 3.35 and is 2.4 wide, which gives Fit its roof of 3.35 and half width of
    // 1.2. The cab is narrower than that.
    b.Box({0, 2.0f, -0.93f}, {2.4f, 2.7f, 5.35f}, A);
    b.Box({0, 0.7f, -0.93f}, {2.42f, 0.14f, 5.37f}, T);
    b.Box({0, 2.0f, -3.61f}, {0.03f, 2.5f, 0.02f}, T);
    b.Box({0, 0.6f, 3.64f}, {2.2f, 0.3f, 0.16f}, T);
    b.Box({0, 0.98f, 3.61f}, {1.3f, 0.32f, 0.03f}, C);
    b.Box(d.head - Vector3(0, 0, 0.03f), d.headSize + Vector3(0.02f, 0.02f, 0.05f), L, {0, 0, 0}, true);
    b.Box(d.tail + Vector3(0, 0, 0.03f), d.tailSize + Vector3(0.02f, 0.02f, 0.05f), TG, {0, 0, 0}, true);
    // The wheels reach y = 1.0 and these strips start at 1.025, so a turning wheel does not touch
    // them.
    for (float z : {2.65f, -2.3f}) b.Box({1.0f, 1.05f, z}, {0.3f, 0.05f, 1.2f}, T, {0, 0, 0}, true);
    Mirrors(b, 1.12f, 2.0f, 3.3f);
    Fit(d, 1.2f, 0.45f, 3.35f, 7.25f);
    d.engineClip = 1;
    d.enginePitch = 0.6f;
    d.triangles = b.triangleCount();
    d.body = b.Build(d.name);
    return d;
}

TrafficDesign Bus() {
    TrafficDesign d;
    d.name = "IACarBus";
    d.paints = {Color(0.93f, 0.93f, 0.9f), Color(0.78f, 0.12f, 0.1f), Color(0.95f, 0.55f, 0.1f)};
    d.slotColors = Slots(kTrim, Color(0.1f, 0.35f, 0.75f));
    d.wheelRadius = 0.5f;
    d.wheelWidth = 0.36f;
    const BodyProportions p{1.25f, 0.4f, 1.0f, 0.08f, 0.04f};
    FourWheels(d, 1.03f, 3.6f, -3.1f);
    d.head = {0.9f, 0.85f, 5.51f};
    d.headSize = {0.34f, 0.18f, 0.02f};
    d.tail = {1.05f, 1.05f, -5.52f};
    d.tailSize = {0.2f, 0.42f, 0.02f};
    d.turnFront = {1.15f, 0.62f, 5.5f};
    d.turnRear = {1.05f, 0.72f, -5.52f};
    d.turnSize = {0.14f, 0.1f, 0.02f};
    CarBodyBuilder b;
    b.Body(LowerBodyStations(p, {{5.5f, 1.2f, 0.98f}, {5.35f, 1.25f}, {-5.35f, 1.25f}, {-5.5f, 1.2f, 0.98f}}));
    // One glass segment covers the whole length; the posts added below divide it into windows.
    b.Cabin({{5.45f, 1.25f, 2.95f, 1.2f, 1.16f}, {-5.45f, 1.25f, 2.95f, 1.2f, 1.16f}}, {Seg{G, P}});
    b.Box({0, 2.06f, 5.47f}, {2.2f, 1.3f, 0.04f}, G);
    // Reaches 0.005 further forward than the windscreen pane, so the pane does not cover it.
    b.Box({0, 2.82f, 5.475f}, {1.6f, 0.2f, 0.04f}, L);
    b.Box({0, 2.2f, -5.47f}, {2.0f, 0.8f, 0.04f}, G);
    // Nine posts at steps of 1.2, from z = 4.5 to -5.1.
    for (int i = 0; i < 9; ++i) b.Box({1.185f, 2.1f, 4.5f - i * 1.2f}, {0.04f, 1.4f, 0.14f}, P, {0, 0, 0}, true);
    // Not mirrored, so this pane is on the right side only.
    b.Box({1.2f, 1.72f, 4.45f}, {0.03f, 2.3f, 1.0f}, G);
    b.Box({1.255f, 0.95f, -0.4f}, {0.02f, 0.14f, 9.4f}, A, {0, 0, 0}, true);
    b.Box({0, 3.06f, -1.5f}, {1.4f, 0.22f, 2.2f}, T);
    b.Box({0, 0.55f, 5.52f}, {2.45f, 0.3f, 0.1f}, T);
    b.Box({0, 0.57f, -5.52f}, {2.45f, 0.3f, 0.1f}, T);
    b.Box(d.head - Vector3(0, 0, 0.03f), d.headSize + Vector3(0.02f, 0.02f, 0.05f), L, {0, 0, 0}, true);
    b.Box(d.tail + Vector3(0, 0, 0.03f), d.tailSize + Vector3(0.02f, 0.02f, 0.05f), TG, {0, 0, 0}, true);
    for (float z : {3.6f, -3.1f}) b.Box({1.26f, 1.06f, z}, {0.02f, 0.08f, 1.25f}, T, {0, 0, 0}, true);
    Mirrors(b, 1.25f, 2.4f, 5.4f);
    // The roof of 3.17 includes the unit on top, which is centred at 3.06 and 0.22 high.
    Fit(d, 1.25f, 0.4f, 3.17f, 11.05f);
    d.engineClip = 1;
    d.enginePitch = 0.55f;
    d.triangles = b.triangleCount();
    d.body = b.Build(d.name);
    return d;
}

} // namespace

// Each call builds a new mesh, so callers should keep the result and share it. The switch has no
// default case, which lets compilers that check enum switches warn when a new kind is not handled.
TrafficDesign DesignTraffic(TrafficKind kind) {
    switch (kind) {
    case TrafficKind::Compact: return Compact();
    case TrafficKind::Sedan: return Sedan();
    case TrafficKind::Taxi: return Taxi();
    case TrafficKind::Suv: return Suv();
    case TrafficKind::Van: return Van();
    case TrafficKind::Truck: return Truck();
    case TrafficKind::Bus: return Bus();
    case TrafficKind::Police: return Police();
    case TrafficKind::Count: break;
    }
    // Reached for Count or for a number outside the enum, so the caller still gets a usable
    // design.
    return Sedan();
}

} // namespace content
