/*
 * Describes the road designs as paint functions with a few settings and puts off painting until a
 * segment is first wanted. RegisterRoadTemplates hands the designs to Add, which puts a template
 * for each into the list of its road kind. Calling a template picks day or night from the active
 * scene, PlanOf makes the plan through MakePlan if its slot is empty, and BuildSegment turns the
 * plan into objects. Plans sit in one process-wide map keyed by template name, so lists filled
 * again later reuse them until ReleaseRoadPlans empties the slots.
 */
#include "content/roads/RoadTemplates.h"

#include "content/roads/RoadSegment.h"
#include "content/roads/Themes.h"
#include "content/roads/WorldTuning.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "world/PrefabsList.h"
#include "world/WorldTags.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using engine::Color;
using roads::Paint;
using roads::SegmentPlan;

using Painter = std::function<void(Paint&)>;

// Filled by position in the braces further down, so the order of the fields matters. paint can run
// several times (by day, by night, again after a release), so it must not use up what it captured.
struct Design {
    eRoadType kind;
    int variant;
    Painter paint;
    std::string placeKey; // place-name key of data/world.json
    float placeZ0 = 0, placeZ1 = 60;
    bool checkpoint = false;
};

// Plans are made on first use and shared by every copy of the template.
std::shared_ptr<const SegmentPlan> MakePlan(const Design& d, bool night) {
    const WorldTuning& t = WorldTuning::Get();
    auto plan = std::make_shared<SegmentPlan>();
    // Variant 0 gets no suffix here, while its key in AllPlans ends in "_0", so one name can't be
    // used to look up the other.
    plan->name = std::string("Road") + ToString(d.kind) + (d.variant ? "_" + std::to_string(d.variant) : "");
    plan->kind = d.kind;
    plan->length = t.segmentLength;
    plan->roadWidth = t.roadWidth;
    plan->lampRange = t.tunnelLights.range;
    plan->lampIntensity = t.tunnelLights.intensity;
    plan->placeName = d.placeKey.empty() ? std::string() : t.PlaceName(d.placeKey);
    plan->placeZ0 = d.placeZ0;
    plan->placeZ1 = d.placeZ1;
    plan->checkpoint = d.checkpoint;
    plan->checkpointZ = 60;

    // The segments' scenery renderers go on this layer (named once, for look-ups by name).
    engine::Layers::SetName(world::cRoadSceneryLayer, std::string(world::cRoadSceneryLayerName));
    roads::SceneryKit kit(t.segmentLength, t.sceneryChunks);
    kit.SetFineDetail(t.fineDetailSize, t.fineDetailChunks);
    // At night the street lamps light the ground through its vertices: cut it finely where they reach.
    if (night) {
        // Has to be set before painting, because Ground reads the cell size and the band on each
        // call. With an arm of 2 and a range of 14 the reach is 18, and a road 17 wide is cut
        // finely from x = -18 to 35.
        const float reach = t.streetLights.armReach + t.streetLights.range + 2;
        kit.SetGroundCell(t.nightGroundCell, -reach, t.roadWidth + reach);
    }
    // A fixed seed per kind and variant: the day and night plans, and a plan made again after a
    // release, start from the same one. Variants 0 to 2 add at most 26, less than the 97 between
    // kinds, so no two designs share a seed.
    roads::Rng rng(static_cast<std::uint32_t>(static_cast<int>(d.kind) * 97 + d.variant * 13 + 5));
    Paint p{kit, *plan, rng, t.roadWidth};
    d.paint(p);
    // Painted after the theme, so the flag can't shift the random numbers the theme draws. It
    // stands at the same z the plan gives for the gate.
    if (d.checkpoint) roads::PaintCheckpointArch(p, plan->checkpointZ, Color(0.85f, 0.86f, 0.88f));
    plan->chunks = kit.Build(plan->name);
    plan->fineDistance = t.fineDetailDistance;
    plan->groundCellDistance = t.nightGroundCellDistance;
    return plan;
}

using PlanPair = std::array<std::shared_ptr<const SegmentPlan>, 2>; // day, night

// Every design's plans, by template name, for the whole process (until ReleaseRoadPlans): every list
// of templates made later shares them.
struct Planned {
    std::shared_ptr<PlanPair> plans;
    std::shared_ptr<const Design> design;
};
std::map<std::string, Planned>& AllPlans() {
    static std::map<std::string, Planned> all;
    return all;
}

// Fills the day or night slot on first use. The pair is shared by all copies of this Planned, so a
// plan made through one template serves the others. The reference holds only until the slot is
// reset, and nothing here locks, so keep the calls on one thread.
const SegmentPlan& PlanOf(const Planned& p, bool night) {
    auto& plan = (*p.plans)[night ? 1 : 0];
    if (!plan) plan = MakePlan(*p.design, night);
    return *plan;
}

engine::Template MakeTemplate(Design design) {
    std::string name = std::string("Road") + ToString(design.kind) + "_" + std::to_string(design.variant);
    // The first design under a name stays: registering again finds the entry and drops the new
    // design. Two designs with the same kind and variant would therefore share the first one's
    // scenery.
    auto [it, added] = AllPlans().try_emplace(name);
    if (added) it->second = {std::make_shared<PlanPair>(), std::make_shared<const Design>(std::move(design))};
    Planned planned = it->second;
    return engine::Template{name, [planned]() { return roads::BuildSegment(PlanOf(planned, !roads::DayScene())); }};
}

float L() { return WorldTuning::Get().segmentLength; }

// A kind for which the prefabs give no list is skipped silently.
void Add(PrefabsList& prefabs, Design d) {
    if (PrefabsList::TemplateList* list = prefabs.getRoadList(d.kind)) list->push_back(MakeTemplate(std::move(d)));
}

// Two themes meeting in the middle of the segment; the place name of the second shows at the meeting.
Design Transition(eRoadType kind, const std::function<void(Paint&, float, float)>& first,
                  const std::function<void(Paint&, float, float)>& second, const char* placeKey) {
    // The length is read now for the place name and again when painting for the meeting point, so
    // it must not change in between. At 425 the themes meet at 212.5 and the name covers 212.5 to
    // 272.5.
    return {kind,
            0,
            [first, second](Paint& p) {
                const float half = L() * 0.5f;
                first(p, 0, half);
                second(p, half, L());
            },
            placeKey,
            L() * 0.5f,
            L() * 0.5f + 60};
}

} // namespace

void RegisterRoadTemplates(PrefabsList& prefabs) {
    using R = eRoadType;
    auto canyon = [](int v) { return [v](Paint& p, float a, float b) { roads::PaintCanyon(p, a, b, v); }; };
    const Color tunnelWall(0.42f, 0.42f, 0.44f), tunnelWall3(0.4f, 0.36f, 0.32f);
    const Color lampWhite(0.92f, 0.96f, 1.f), lampSodium(1.f, 0.66f, 0.28f), lampCool(0.7f, 0.85f, 1.f);

    // These paint functions ignore v: the variants differ only in name and random seed.
    for (int v = 0; v < 3; ++v) {
        // A city segment always follows another one (or the checkpoint, where the city begins).
        Add(prefabs, {R::TokyoCity, v, [](Paint& p) { roads::PaintTokyoCity(p, 0, L(), L()); }, "TokyoCity"});
        Add(prefabs, {R::Forest, v, [](Paint& p) { roads::PaintForest(p, 0, L()); }, "Forest"});
        Add(prefabs, {R::Acker, v, [](Paint& p) { roads::PaintAcker(p, 0, L()); }, "Acker"});
        Add(prefabs, {R::City, v, [](Paint& p) { roads::PaintCity(p, 0, L()); }, "City"});
    }
    for (int v = 0; v < 2; ++v) {
        Add(prefabs, {R::TokyoSuburbs, v, [](Paint& p) { roads::PaintTokyoSuburbs(p, 0, L()); }, "TokyoSuburbs"});
        Add(prefabs, {R::CanyonA, v, [c = canyon(0)](Paint& p) { c(p, 0, L()); }, "Canyon"});
        Add(prefabs, {R::CanyonB, v, [c = canyon(1)](Paint& p) { c(p, 0, L()); }, "Canyon"});
        Add(prefabs, {R::CanyonC, v, [c = canyon(2)](Paint& p) { c(p, 0, L()); }, "Canyon"});
    }
    Add(prefabs, {R::TokyoBridgeStart, 0, [](Paint& p) { roads::PaintTokyoBridge(p, 0, L(), 150, L()); }, "TokyoBridge",
                  150, 210});
    // Takes up where the start segment ends: that one passes 150 to the far end as its last range,
    // this one 0 to 280. Each place name begins at the inner end of its range.
    Add(prefabs,
        {R::TokyoBridgeEnd, 0, [](Paint& p) { roads::PaintTokyoBridge(p, 0, L(), 0, 280); }, "TokyoSuburbs", 280, 340});
    Add(prefabs, {R::CanyonBridge, 0, [](Paint& p) { roads::PaintCanyonGorge(p, 0, L(), 130, 300); }, "Canyon"});

    // Tunnels: the portal segments run through the canyon into the mountain; Tunnel kinds are all inside.
    struct TunnelLook {
        R in, inside;
        int portal;
        Color wall, lamp;
    };
    const TunnelLook looks[3] = {{R::CanyonTunnelIn, R::Tunnel, 0, tunnelWall, lampWhite},
                                 {R::CanyonTunnelIn2, R::Tunnel2, 1, tunnelWall, lampSodium},
                                 {R::CanyonTunnelIn3, R::Tunnel3, 2, tunnelWall3, lampCool}};
    for (const TunnelLook& look : looks) {
        const float portalZ = 270;
        // look is captured by value because the painter runs long after this loop and its array
        // are gone. At a length of 425 the canyon fills 0 to 270 and the tunnel 270 to 425.
        Add(prefabs, {look.in, 0,
                      [look, portalZ, c = canyon(1)](Paint& p) {
                          c(p, 0, portalZ);
                          roads::PaintTunnelPortal(p, portalZ, look.portal);
                          roads::PaintTunnel(p, portalZ, L(), look.wall, look.lamp);
                      },
                      "Tunnel", portalZ, portalZ + 60});
        Add(prefabs,
            {look.inside, 0, [look](Paint& p) { roads::PaintTunnel(p, 0, L(), look.wall, look.lamp); }, "Tunnel"});
    }

    Add(prefabs, Transition(R::ForestToCity, roads::PaintForest, roads::PaintCity, "City"));
    Add(prefabs, Transition(R::ForestToAcker, roads::PaintForest, roads::PaintAcker, "Acker"));
    Add(prefabs, Transition(R::AckerToFores, roads::PaintAcker, roads::PaintForest, "Forest"));
    Add(prefabs, Transition(R::AckerToCity, roads::PaintAcker, roads::PaintCity, "City"));
    Add(prefabs, Transition(R::CityToForest, roads::PaintCity, roads::PaintForest, "Forest"));
    Add(prefabs, Transition(R::CityToAcker, roads::PaintCity, roads::PaintAcker, "Acker"));

    // Keeps the default place range of 0 to 60, which ends where MakePlan puts the gate. The flag
    // is set afterwards because it comes behind the place range in the positional fields.
    auto check = [](R kind, const std::function<void(Paint&, float, float)>& paint, const char* key) {
        Design d{kind, 0, [paint](Paint& p) { paint(p, 0, L()); }, key};
        d.checkpoint = true;
        return d;
    };
    Add(prefabs,
        check(
            R::TokyoChekPoint, [](Paint& p, float a, float b) { roads::PaintTokyoCity(p, a, b, 0); }, "TokyoCity"));
    Add(prefabs, check(R::ForestCheckPoint, roads::PaintForest, "Forest"));
    Add(prefabs, check(R::AckerCheckPoint, roads::PaintAcker, "Acker"));
    Add(prefabs, check(R::CanyonCheckPoint, canyon(0), "Canyon"));
    Add(prefabs, check(R::CityCheckPoint, roads::PaintCity, "City"));
}

// Only the plans go; the designs stay in the map, so templates already handed out still work and
// paint again on their next use.
void ReleaseRoadPlans(bool night) {
    for (auto& [name, planned] : AllPlans()) (*planned.plans)[night ? 1 : 0].reset();
}
