#pragma once
#include "engine/core/Math.h"
#include "engine/render/MeshBuilder.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace content {

// Material slots of a car body mesh. Slot 0 is the paint: the paint of the car is set on it.
enum class CarSlot : int { Paint = 0, Glass = 1, Trim = 2, Chrome = 3, Lamp = 4, Accent = 5, Count = 6 };

// A cross-section of the lower body at one z: bottom edge, the widest line (crease) and the top
// (hood, deck), each with its height and half width.
struct BodyStation {
    float z;
    float bottom, crease, top;
    float halfBottom, halfCrease, halfTop;
};

// Lower-body proportions shared by the stations of one vehicle: half width at the widest line, the
// heights of the bottom edge and of the crease, and how far the bottom and the top are drawn in.
struct BodyProportions {
    float halfWidth;
    float bottom;
    float crease;
    float bottomInset = 0.24f;
    float topInset = 0.1f;
};

// One station of the lower body as a designer gives it: z, the hood/deck height there and a width
// factor (noses and tails narrow a little).
struct BodyStationSpec {
    float z, top, width = 1;
};

// Full cross-sections from proportions and station specs; the crease and bottom never rise above the top.
std::vector<BodyStation> LowerBodyStations(const BodyProportions& p, std::initializer_list<BodyStationSpec> list);

// A cross-section of the greenhouse: the window line and the roof line.
struct CabinStation {
    float z;
    float base, roof;
    float halfBase, halfRoof;
};

// What the faces of one cabin segment (between two stations) are made of.
struct CabinSegment {
    CarSlot sides;
    CarSlot top;
};

// Low-poly car bodies from cross-sections: the lower body and the greenhouse are lofted through
// their stations (front to back or back to front, either works) and closed at the ends; details are
// boxes, wedges and cylinders. Everything is mirrored about x = 0 where a call says so.
class CarBodyBuilder {
public:
    void Body(const std::vector<BodyStation>& stations, CarSlot slot = CarSlot::Paint);
    // segments.size() must be stations.size() - 1.
    void Cabin(const std::vector<CabinStation>& stations, const std::vector<CabinSegment>& segments);
    void Box(const engine::Vector3& center, const engine::Vector3& size, CarSlot slot,
             const engine::Vector3& eulerDegrees = engine::Vector3(0), bool mirrored = false);
    // Ramp: full height at +z, none at -z.
    void Wedge(const engine::Vector3& center, const engine::Vector3& size, CarSlot slot,
               const engine::Vector3& eulerDegrees = engine::Vector3(0), bool mirrored = false);
    // Axis along z (exhaust pipes) unless rotated.
    void Pipe(const engine::Vector3& center, float radius, float length, CarSlot slot, bool mirrored = false,
              int segments = 8);
    void Quad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c, const engine::Vector3& d,
              const engine::Vector3& outward, CarSlot slot);

    std::shared_ptr<engine::Mesh> Build(const char* name) const { return mesh_.Build(name); }
    int triangleCount() const { return mesh_.triangleCount(); }

private:
    void Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, const engine::Vector3& outward,
                  CarSlot slot);
    void Loft(const std::vector<std::vector<engine::Vector3>>& rings, const std::vector<std::vector<CarSlot>>& slots,
              bool closed, bool capEnds, CarSlot capSlot);

    engine::MeshBuilder mesh_;
};

// A wheel with its axle along x: tyre and rim (slots 0 and 1), centred on the origin.
std::shared_ptr<engine::Mesh> BuildWheelMesh(float radius, float width);

} // namespace content
