/*
 * Turns cross-sections along a car's length, plus boxes, wedges and pipes, into triangles tagged
 * with a slot number. LowerBodyStations fits proportions to a list of sections; Body and Cabin
 * turn sections into point rings; Loft joins neighbouring rings through Quad and Triangle, which
 * drop empty faces and pick the winding from an outward hint. Callers can therefore pass corners
 * in either direction, as long as they go round the edge. BuildWheelMesh stands apart, with a mesh
 * builder of its own.
 */
#include "content/cars/CarBodyBuilder.h"

#include <algorithm>
#include <cmath>

namespace content {

std::vector<BodyStation> LowerBodyStations(const BodyProportions& p, std::initializer_list<BodyStationSpec> list) {
    std::vector<BodyStation> out;
    out.reserve(list.size());
    for (const BodyStationSpec& s : list) {
        // Low sections squeeze the lines beneath them: with a crease of 0.6, a top of 0.5 pulls it
        // down to 0.43 and the bottom to 0.38 at most. The bottom must come second, as it uses the
        // limited crease.
        const float crease = std::min(p.crease, s.top - 0.07f);
        const float bottom = std::min(p.bottom, crease - 0.05f);
        out.push_back({s.z, bottom, crease, s.top, (p.halfWidth - p.bottomInset) * s.width, p.halfWidth * s.width,
                       (p.halfWidth - p.topInset) * s.width});
    }
    return out;
}

using engine::Color;
using engine::MeshBuilder;
using engine::Vector3;

namespace {

int S(CarSlot slot) { return static_cast<int>(slot); }

Vector3 Centroid(const std::vector<Vector3>& ring) {
    Vector3 c(0);
    for (const Vector3& p : ring) c += p;
    return ring.empty() ? c : c / static_cast<float>(ring.size());
}

} // namespace

void CarBodyBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                          const Vector3& outward, CarSlot slot) {
    // Skip slivers: a collapsed edge leaves a triangle, a collapsed quad nothing.
    const float area = glm::length(glm::cross(c - a, d - b));
    // The cross product of the diagonals is twice the area. Testing it first means the edge checks
    // below only see quads with one collapsed edge or none.
    if (area < 1e-6f) return;
    if (glm::length(b - a) < 1e-5f) return Triangle(a, c, d, outward, slot);
    if (glm::length(c - b) < 1e-5f) return Triangle(a, b, d, outward, slot);
    if (glm::length(d - c) < 1e-5f) return Triangle(a, b, c, outward, slot);
    if (glm::length(a - d) < 1e-5f) return Triangle(a, b, c, outward, slot);
    // Only the sign counts, so `outward` needs no unit length. Corners (0,0,0), (1,0,0), (1,1,0)
    // face +z; with an outward of -z the order is reversed to a, d, c, b. A zero hint keeps the
    // order given.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0)
        mesh_.AddQuad(a, d, c, b, Color::White(), S(slot));
    else
        mesh_.AddQuad(a, b, c, d, Color::White(), S(slot));
}

void CarBodyBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, CarSlot slot) {
    if (glm::length(glm::cross(b - a, c - a)) < 1e-6f) return;
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(b, c);
    mesh_.AddTriangle(a, b, c, Color::White(), S(slot));
}

void CarBodyBuilder::Loft(const std::vector<std::vector<Vector3>>& rings,
                          const std::vector<std::vector<CarSlot>>& slots, bool closed, bool capEnds, CarSlot capSlot) {
    // Rings need equal point counts in matching order, and `slots` a row per gap with an entry per
    // edge. Six points give six edges when closed, four give three when open.
    if (rings.size() < 2) return;
    const size_t n = rings.front().size();
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const std::vector<Vector3>& r0 = rings[i];
        const std::vector<Vector3>& r1 = rings[i + 1];
        // Outward is taken from the axis of the two sections, which suits the convex shapes of a car.
        const Vector3 axis = (Centroid(r0) + Centroid(r1)) * 0.5f;
        for (size_t j = 0; j < edges; ++j) {
            const size_t k = (j + 1) % n;
            const Vector3 mid = (r0[j] + r0[k] + r1[j] + r1[k]) * 0.25f;
            Vector3 out = mid - axis;
            out.z = 0;
            Quad(r0[j], r0[k], r1[k], r1[j], out, slots[i][j]);
        }
    }
    if (!capEnds) return;
    for (int end = 0; end < 2; ++end) {
        const std::vector<Vector3>& ring = end == 0 ? rings.front() : rings.back();
        const std::vector<Vector3>& next = end == 0 ? rings[1] : rings[rings.size() - 2];
        const Vector3 c = Centroid(ring);
        // Pointing away from the neighbouring section makes each cap face outward whichever way
        // the list runs along z.
        const Vector3 out = c - Centroid(next);
        for (size_t j = 0; j < n; ++j) Triangle(c, ring[j], ring[(j + 1) % n], out, capSlot);
    }
}

void CarBodyBuilder::Body(const std::vector<BodyStation>& stations, CarSlot slot) {
    std::vector<std::vector<Vector3>> rings;
    std::vector<std::vector<CarSlot>> slots;
    for (const BodyStation& s : stations) {
        // Points go up the +x side, across the top and down the -x side, so the sixth edge, from
        // last point back to first, is the underside.
        rings.push_back({{s.halfBottom, s.bottom, s.z},
                         {s.halfCrease, s.crease, s.z},
                         {s.halfTop, s.top, s.z},
                         {-s.halfTop, s.top, s.z},
                         {-s.halfCrease, s.crease, s.z},
                         {-s.halfBottom, s.bottom, s.z}});
        // Underside in trim: from a low camera the floor reads as shadow, not paint.
        slots.push_back({slot, slot, slot, slot, slot, CarSlot::Trim});
    }
    Loft(rings, slots, true, true, slot);
}

void CarBodyBuilder::Cabin(const std::vector<CabinStation>& stations, const std::vector<CabinSegment>& segments) {
    std::vector<std::vector<Vector3>> rings;
    std::vector<std::vector<CarSlot>> slots;
    for (size_t i = 0; i < stations.size(); ++i) {
        const CabinStation& s = stations[i];
        rings.push_back({{s.halfBase, s.base, s.z},
                         {s.halfRoof, s.roof, s.z},
                         {-s.halfRoof, s.roof, s.z},
                         {-s.halfBase, s.base, s.z}});
        // Segment i covers the gap between stations i and i + 1. There must be at least one
        // station and one segment, because the end code below reads the front and back of both
        // lists.
        if (i < segments.size()) slots.push_back({segments[i].sides, segments[i].top, segments[i].sides});
    }
    // Open at the bottom (it sits on the body); the ends close only where they have height.
    Loft(rings, slots, false, false, CarSlot::Paint);
    for (int end = 0; end < 2; ++end) {
        const CabinStation& s = end == 0 ? stations.front() : stations.back();
        if (s.roof - s.base < 0.01f) continue;
        // With stations running from z = 1 to z = -1 the first end faces +z and the last -z; a
        // list in the other direction swaps both.
        const float dir = (end == 0 ? 1.f : -1.f) * (stations.front().z > stations.back().z ? 1.f : -1.f);
        const CarSlot slot = end == 0 ? segments.front().top : segments.back().top;
        Quad({s.halfBase, s.base, s.z}, {s.halfRoof, s.roof, s.z}, {-s.halfRoof, s.roof, s.z},
             {-s.halfBase, s.base, s.z}, {0, 0, dir}, slot);
    }
}

void CarBodyBuilder::Box(const Vector3& center, const Vector3& size, CarSlot slot, const Vector3& euler,
                         bool mirrored) {
    // The mirrored copy negates x, yaw and roll but keeps pitch, which is a reflection across x =
    // 0. Turning the part instead of scaling it by -1 keeps its faces from ending up inside out.
    mesh_.AddBox(MeshBuilder::TRS(center, engine::math::Euler(euler)), size, Color::White(), S(slot));
    if (mirrored)
        mesh_.AddBox(
            MeshBuilder::TRS({-center.x, center.y, center.z}, engine::math::Euler(euler.x, -euler.y, -euler.z)), size,
            Color::White(), S(slot));
}

void CarBodyBuilder::Wedge(const Vector3& center, const Vector3& size, CarSlot slot, const Vector3& euler,
                           bool mirrored) {
    // As in Box, the copy is turned, not reflected, so it is a true mirror image only for a shape
    // symmetric across its own x.
    mesh_.AddWedge(MeshBuilder::TRS(center, engine::math::Euler(euler)), size, Color::White(), S(slot));
    if (mirrored)
        mesh_.AddWedge(
            MeshBuilder::TRS({-center.x, center.y, center.z}, engine::math::Euler(euler.x, -euler.y, -euler.z)), size,
            Color::White(), S(slot));
}

void CarBodyBuilder::Pipe(const Vector3& center, float radius, float length, CarSlot slot, bool mirrored,
                          int segments) {
    // A round pipe lying along z looks the same mirrored, so the copy needs only its x negated.
    const auto along = engine::math::Euler(90, 0, 0);
    mesh_.AddCylinder(MeshBuilder::TRS(center, along), radius, length, segments, Color::White(), false, S(slot));
    if (mirrored)
        mesh_.AddCylinder(MeshBuilder::TRS({-center.x, center.y, center.z}, along), radius, length, segments,
                          Color::White(), false, S(slot));
}

std::shared_ptr<engine::Mesh> BuildWheelMesh(float radius, float width) {
    MeshBuilder b;
    const auto axleX = engine::math::Euler(0, 0, 90);
    b.AddCylinder(MeshBuilder::TRS(Vector3(0), axleX), radius, width, 14, Color::White(), true, 0);
    // Rim stands a little proud of the tyre on both faces, with a hub cap on top.
    b.AddCylinder(MeshBuilder::TRS(Vector3(0), axleX), radius * 0.64f, width + 0.02f, 10, Color::White(), false, 1);
    // Widths grow in steps so that no faces share a plane: per side the rim stands out 0.01, the
    // spokes 0.0175 and the hub 0.025.
    b.AddCylinder(MeshBuilder::TRS(Vector3(0), axleX), radius * 0.2f, width + 0.05f, 6, Color(0.55f, 0.55f, 0.58f),
                  false, 1);
    // Spokes, so the spin reads.
    for (int i = 0; i < 5; ++i) {
        // Each box runs through the centre and makes two arms, so five boxes 72 degrees apart give
        // ten arms at 36. They reach 0.55 of the radius, inside the rim's 0.64.
        const float a = 72.f * i;
        b.AddBox(MeshBuilder::TRS(Vector3(0), engine::math::Euler(a, 0, 0)),
                 Vector3(width + 0.035f, radius * 1.1f, 0.05f), Color(0.7f, 0.7f, 0.73f), 1);
    }
    return b.Build("CarWheel");
}

} // namespace content
