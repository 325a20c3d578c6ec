#pragma once
#include "content/roads/SceneryKit.h"
#include "race/Enums.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace roads {

// A lamp that lights the road (tunnel ceilings): a glow always, a point light on some of them.
struct PointLamp {
    engine::Vector3 position;
    engine::Color color;
    bool pointLight = false;
};

// Everything a road segment template builds, made once per template and shared by its copies: the
// merged scenery meshes, the lamps, the place-name volume and the checkpoint gate.
struct SegmentPlan {
    std::string name;
    eRoadType kind = eRoadType::TokyoCity;
    float length = 425;
    float roadWidth = 17;
    std::vector<ChunkMeshes> chunks;
    std::vector<PointLamp> lamps;
    float lampRange = 22, lampIntensity = 1;
    // Place-name volume over [placeZ0, placeZ1] (none when the name is empty).
    std::string placeName;
    float placeZ0 = 0, placeZ1 = 60;
    // Checkpoint gate (trigger, chequered banner, label) at checkpointZ.
    bool checkpoint = false;
    float checkpointZ = 60;
    float fineDistance = 110;      // beyond which the fine stretches are not drawn
    float groundCellDistance = 70; // near ground stretches up to it, their far twins beyond
};

// Builds a fresh segment from its plan: root tagged "Road" with the RoadSpawner and its trigger over the
// whole segment, the RoadDestroyer with "FrontLimit" at the far end as its limit, "Ground" (one box the
// cars drive on), "Rails" (guard-rail colliders at both edges), one renderer per scenery stretch and
// layer (day/night materials through ChangeMaterial), "TunnelLights", "PlaceName" (PlaceDetector, with
// the "Checkpoint" gate inside on checkpoint kinds) and the empty "TrafficSpawnTrigger" for traffic.
engine::GameObject* BuildSegment(const SegmentPlan& plan);

// Whether the active scene is the day race (its segments take the day materials).
bool DayScene();

} // namespace roads
