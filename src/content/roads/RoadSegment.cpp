/*
 * Turns a finished SegmentPlan into live game objects: triggers, colliders, scenery renderers,
 * tunnel lamps and the optional place-name volume with its checkpoint gate. The plan is only read,
 * and its meshes are shared by each segment built from it, while the objects and components are
 * new on every call. Positions are local to the segment, with the road spanning x from 0 to
 * roadWidth and z from 0 to length. Renderers start with the material for the active scene, and
 * ChangeMaterial is given both where they differ.
 */
#include "content/roads/RoadSegment.h"

#include "content/roads/RoadMaterials.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "race/Checkpoint.h"
#include "race/PlaceDetector.h"
#include "world/ChangeMaterial.h"
#include "world/FogTable.h"
#include "world/RoadDestroyer.h"
#include "world/RoadSpawner.h"
#include "world/WorldTags.h"

namespace roads {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// Must stay in the order of the Layer values, because BuildSegment uses one index for the name,
// the mesh and the cast to Layer. A layer added without a name here would leave a null pointer,
// which must not be made into a std::string.
const char* kLayerNames[kLayerCount] = {"Plain", "OfficeFacade", "HouseFacade", "Windows", "Neon"};

// Makes the middle part of a renderer's name, so a fine Neon stretch of chunk 3 is called
// "Neon_fine_3" and one that is always drawn "Neon_3".
const char* ReachSuffix(ChunkReach reach) {
    switch (reach) {
    case ChunkReach::Fine: return "_fine_";
    case ChunkReach::Near: return "_near_";
    case ChunkReach::Far: return "_far_";
    case ChunkReach::Always: break;
    }
    return "_";
}

GameObject* Child(GameObject& parent, const std::string& name, const Vector3& localPosition = Vector3(0)) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    go->transform().setLocalPosition(localPosition);
    return go;
}

// Each call adds another collider, so an object can carry several boxes, as "Rails" does.
engine::BoxCollider* Box(GameObject& go, const Vector3& center, const Vector3& size, bool trigger) {
    auto* c = go.AddComponent<engine::BoxCollider>();
    c->setCenter(center);
    c->setSize(size);
    c->setIsTrigger(trigger);
    return c;
}

// The parent sits at the segment's origin, so checkpointZ counts from the start of the segment.
// The trigger stands on the road surface, 5 m high and 3 m deep, and reaches 2 m past both road
// edges.
void AddGate(GameObject& parent, const SegmentPlan& plan) {
    const float w = plan.roadWidth;
    GameObject* gate = Child(parent, "Checkpoint", Vector3(0, 0, plan.checkpointZ));
    Box(*gate, Vector3(w * 0.5f, 2.5f, 0), Vector3(w + 4, 5, 3), true);

    // The chequered banner hangs under the arch; race mode keeps it, checkpoints hide it.
    GameObject* banner = Child(*gate, "Cuadros", Vector3(w * 0.5f, 6.1f, -0.2f));
    {
        engine::MeshBuilder b;
        // The banner object is already centred on the road, so the quad runs from -hw to hw. A 17
        // m road gives hw = 9, half a metre more than the road on each side.
        const float hw = w * 0.5f + 0.5f;
        b.AddQuad({-hw, -0.7f, 0}, {-hw, 0.7f, 0}, {hw, 0.7f, 0}, {hw, -0.7f, 0}, Color::White());
        auto mesh = b.Build("Cuadros");
        // Six squares of 0.7 m per texture repeat across, two rows down.
        std::vector<engine::Vector2> uv = {{0, 0}, {0, 1}, {hw * 2 / 5.6f, 1}, {hw * 2 / 5.6f, 0}};
        // The UVs follow the order of the quad's corners. One repeat covers 5.6 m by 1.4 m, the
        // 4:1 shape of the texture, so the squares stay square; with hw = 9 the banner shows about
        // 3.2 repeats.
        mesh->SetUVs(uv);
        banner->AddComponent<engine::MeshRenderer>(mesh, RoadMaterials::Chequer());
    }
    GameObject* label = Child(*gate, "Texto", Vector3(w * 0.5f, 8.25f, -0.9f));
    auto* text = label->AddComponent<engine::TextMesh>();
    text->setAnchor(engine::TextAnchor::MiddleCenter);
    text->setAlignment(engine::TextAlignment::Center);
    text->setFontStyle(engine::FontStyle::Bold);
    text->setFontSize(16);
    text->setCharacterSize(1.f);
    text->color = Color(1, 0.95f, 0.3f);
    text->setText("CHECKPOINT");

    auto* cp = gate->AddComponent<Checkpoint>();
    cp->_cuadros = banner;
    cp->_texto = text;
}

} // namespace

// Without an engine, or in any scene but the day race, this is false, and callers then treat it as
// night.
bool DayScene() {
    auto* e = engine::Engine::CurrentOrNull();
    return e && e->scenes().activeSceneName() == FogTable::cDaySceneName;
}

GameObject* BuildSegment(const SegmentPlan& plan) {
    const float L = plan.length, w = plan.roadWidth;
    GameObject* root = GameObject::Create(plan.name);
    root->setTag(std::string(world::cRoadTag));

    // The successor is placed when the player's car enters any part of this segment.
    Box(*root, Vector3(w * 0.5f, 2.5f, L * 0.5f), Vector3(w + 6, 6, L), true);
    root->AddComponent<RoadSpawner>();
    GameObject* front = Child(*root, std::string(world::cFrontLimit), Vector3(0, 0, L));
    root->AddComponent<RoadDestroyer>()->_limit = front;

    // One ground box per segment: long boxes lose ray accuracy in the physics engine.
    GameObject* ground = Child(*root, "Ground");
    // The box is 1 m thick with its centre at -0.5, which puts its top at y = 0. It extends 7 m
    // past each road edge and so also lies under the rails.
    Box(*ground, Vector3(w * 0.5f, -0.5f, L * 0.5f), Vector3(w + 14, 1, L), false);
    GameObject* rails = Child(*root, "Rails");
    // The inner face of each rail is 0.7 m outside the road edge: 0.9 less half of the 0.4 m
    // thickness.
    Box(*rails, Vector3(-0.9f, 0.6f, L * 0.5f), Vector3(0.4f, 1.2f, L), false);
    Box(*rails, Vector3(w + 0.9f, 0.6f, L * 0.5f), Vector3(0.4f, 1.2f, L), false);

    const bool day = DayScene();
    GameObject* scenery = Child(*root, "Scenery");
    for (size_t i = 0; i < plan.chunks.size(); ++i) {
        const ChunkMeshes& ch = plan.chunks[i];
        for (int l = 0; l < kLayerCount; ++l) {
            const auto& mesh = ch.layers[static_cast<size_t>(l)];
            // A chunk has no mesh for a layer it doesn't use, and gets no object for it.
            if (!mesh) continue;
            const Layer layer = static_cast<Layer>(l);
            GameObject* go = Child(*scenery, std::string(kLayerNames[l]) + ReachSuffix(ch.reach) + std::to_string(i));
            go->setLayer(world::cRoadSceneryLayer);
            auto dayMat = RoadMaterials::Day(layer), nightMat = RoadMaterials::Night(layer);
            auto* r = go->AddComponent<engine::MeshRenderer>(mesh, day ? dayMat : nightMat);
            r->castShadows = false;
            if (ch.reach == ChunkReach::Fine) r->maxDrawDistance = plan.fineDistance;
            // Near and far stretches use the same distance, one as its maximum and the other as
            // its minimum, so the finely cut ground hands over to its twin there. Giving them
            // different values would leave a gap or draw both. Stretches marked Always get no
            // limit.
            if (ch.reach == ChunkReach::Near) r->maxDrawDistance = plan.groundCellDistance;
            if (ch.reach == ChunkReach::Far) r->minDrawDistance = plan.groundCellDistance;
            if (dayMat != nightMat) {
                auto* cm = go->AddComponent<ChangeMaterial>();
                cm->dia = dayMat;
                cm->noche = nightMat;
            }
        }
    }

    if (!plan.lamps.empty()) {
        GameObject* lights = Child(*root, "TunnelLights");
        for (const PointLamp& lamp : plan.lamps) {
            GameObject* go = Child(*lights, lamp.pointLight ? "Light" : "Lamp", lamp.position);
            // Each entry becomes either a flare or a point light, not both; a lamp that should
            // glow and also light the road needs two entries.
            if (!lamp.pointLight) {
                auto* flare = go->AddComponent<engine::LensFlare>();
                flare->color = lamp.color;
                flare->size = 1.6f;
                flare->brightness = 0.8f;
            } else {
                auto* l = go->AddComponent<engine::Light>(engine::LightType::Point);
                l->color = lamp.color;
                l->range = plan.lampRange;
                l->intensity = plan.lampIntensity;
            }
        }
    }

    // A checkpoint without a place name still needs this object, because the gate is attached to
    // it.
    if (!plan.placeName.empty() || plan.checkpoint) {
        GameObject* place = Child(*root, "PlaceName");
        const float z0 = plan.placeZ0, z1 = plan.placeZ1;
        // The depth is kept to at least 1 m, so an empty or reversed range can't give a flat or
        // negative box. A range of 150 to 210 gives a box 60 m deep centred on 180.
        Box(*place, Vector3(w * 0.5f, 2.5f, (z0 + z1) * 0.5f), Vector3(w + 2, 5, std::max(1.f, z1 - z0)), true);
        place->AddComponent<PlaceDetector>()->place = plan.placeName;
        if (plan.checkpoint) AddGate(*place, plan);
    }

    // Traffic batches will be started from here once traffic drives on the road.
    Child(*root, "TrafficSpawnTrigger", Vector3(w * 0.5f, 0, 0));
    return root;
}

} // namespace roads
