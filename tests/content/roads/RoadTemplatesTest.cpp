/*
 * Builds road segments from the prefab lists of a test world and checks what the game relies on in
 * them: the components and named children, the draw distances and triangle counts of the scenery,
 * the ground under the car and the day and night materials. Most checks instantiate a template,
 * search the object tree by name or component type and compare with WorldTuning, the source of the
 * expected lengths and distances. The last test needs no world: it loads the tuning file into a
 * local object.
 */
#include "world/WorldTestSupport.h"

#include "content/roads/WorldTuning.h"
#include "engine/core/Templates.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "race/Checkpoint.h"
#include "race/PlaceDetector.h"
#include "world/ChangeMaterial.h"
#include "world/RoadDestroyer.h"
#include "world/RoadSpawner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::Vector3;

// Counts the triangles of the whole tree below root; a renderer without a mesh adds nothing.
int Triangles(GameObject& root) {
    int n = 0;
    for (auto* r : root.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->mesh) n += r->mesh->triangleCount();
    return n;
}

// Relies on the order of the enum: TokyoChekPoint and every kind after it count as checkpoints. A
// plain road kind added behind it would be expected to have a gate.
bool IsCheckpointKind(eRoadType k) { return static_cast<int>(k) >= static_cast<int>(eRoadType::TokyoChekPoint); }

class RoadTemplatesTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each TEST_F, so each test starts with its own
    // world.
    worldtest::WorldFixture world;
};

TEST_F(RoadTemplatesTest, EverySegmentIsARoadWithItsSpawnerLimitGroundAndRails) {
    const WorldTuning& t = WorldTuning::Get();
    // Casting the index to the enum needs kinds numbered from 0 without gaps; a kind with an empty
    // list fails at once.
    for (int k = 0; k < kRoadTypeCount; ++k) {
        const eRoadType kind = static_cast<eRoadType>(k);
        const PrefabsList::TemplateList* list = world.prefabs->getRoadList(kind);
        ASSERT_FALSE(list->empty()) << ToString(kind);
        for (const engine::Template& tmpl : *list) {
            SCOPED_TRACE(tmpl.name);
            // Placed away from the origin, so that a child which does not follow its road shows up
            // in the world positions checked below.
            GameObject* road = engine::Instantiate(tmpl, Vector3(0, 0, 1000), engine::math::Identity());
            ASSERT_NE(road, nullptr);
            EXPECT_EQ(road->tag(), "Road");
            auto* trigger = road->GetComponent<engine::BoxCollider>();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->isTrigger());
            EXPECT_GE(trigger->size().z, t.segmentLength - 1);
            ASSERT_NE(road->GetComponent<RoadSpawner>(), nullptr);
            engine::Transform* front = road->transform().Find("FrontLimit");
            ASSERT_NE(front, nullptr);
            EXPECT_FLOAT_EQ(front->position().z, 1000 + t.segmentLength);
            auto* destroyer = road->GetComponent<RoadDestroyer>();
            ASSERT_NE(destroyer, nullptr);
            // The limit has to be the FrontLimit of this very instance. A reference still pointing
            // into the template, or at another segment, fails here.
            EXPECT_EQ(destroyer->_limit.get(), &front->gameObject());
            ASSERT_NE(road->transform().Find("TrafficSpawnTrigger"), nullptr);
            engine::Transform* rails = road->transform().Find("Rails");
            ASSERT_NE(rails, nullptr);
            EXPECT_EQ(rails->gameObject().GetComponents<engine::BoxCollider>().size(), 2u);

            // Static scenery merged: a few renderers, and well inside the budget for two segments in view.
            const int tris = Triangles(*road);
            EXPECT_GT(tris, 500);
            EXPECT_LT(tris, 30000);
            // Small detail apart, in fine stretches drawn only near the camera; lamp-lit ground (at
            // night) in cells near the camera, its plain twin beyond.
            size_t main = 0, fine = 0, nearGround = 0, farGround = 0;
            // The part of the name between underscores decides which distances a renderer must
            // have. A name with none of the three marks counts as main scenery, which has to be
            // drawn at every distance.
            for (engine::MeshRenderer* r : road->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                const std::string& name = r->gameObject().name();
                if (name.find("_fine_") != std::string::npos) {
                    ++fine;
                    EXPECT_FLOAT_EQ(r->maxDrawDistance, t.fineDetailDistance);
                } else if (name.find("_near_") != std::string::npos) {
                    ++nearGround;
                    EXPECT_FLOAT_EQ(r->maxDrawDistance, t.nightGroundCellDistance);
                } else if (name.find("_far_") != std::string::npos) {
                    ++farGround;
                    // The far ground starts at the distance where the near ground ends, so the two
                    // take turns without a gap or a stretch drawn twice.
                    EXPECT_FLOAT_EQ(r->minDrawDistance, t.nightGroundCellDistance);
                    EXPECT_TRUE(std::isinf(r->maxDrawDistance)) << name;
                } else {
                    ++main;
                    EXPECT_TRUE(std::isinf(r->maxDrawDistance)) << name;
                    EXPECT_EQ(r->minDrawDistance, 0) << name;
                }
            }
            EXPECT_LE(main, 20u);
            EXPECT_LE(fine, static_cast<size_t>(t.fineDetailChunks));
            // Only the counts are compared, so a segment with neither kind passes too.
            EXPECT_EQ(nearGround, farGround);

            GameObject* place =
                road->transform().Find("PlaceName") ? &road->transform().Find("PlaceName")->gameObject() : nullptr;
            ASSERT_NE(place, nullptr);
            ASSERT_NE(place->GetComponent<PlaceDetector>(), nullptr);
            EXPECT_FALSE(place->GetComponent<PlaceDetector>()->place.empty());
            engine::Transform* gate = road->transform().FindDeep("Checkpoint");
            // Works both ways: a checkpoint kind without a gate fails, and so does any other kind
            // that has one.
            EXPECT_EQ(gate != nullptr, IsCheckpointKind(kind));
            if (gate) {
                auto* cp = gate->gameObject().GetComponent<Checkpoint>();
                ASSERT_NE(cp, nullptr);
                ASSERT_TRUE(cp->_cuadros);
                ASSERT_TRUE(cp->_texto);
                EXPECT_EQ(cp->_texto->text(), "CHECKPOINT");
                // Searching upwards from the gate must reach the detector on PlaceName, which ties
                // the gate to the place name of its own segment.
                EXPECT_EQ(gate->gameObject().GetComponentInParent<PlaceDetector>(),
                          place->GetComponent<PlaceDetector>());
                // Near the start of the segment, so the first gate lies about the race distance away.
                EXPECT_NEAR(gate->position().z - 1000, 60, 1);
            }
            // Removed at once, because the next template is put at the same position.
            engine::DestroyImmediate(road);
        }
    }
}

TEST_F(RoadTemplatesTest, TheCarDrivesOnOneGroundBoxPerSegmentAcrossTheWholeRoad) {
    const WorldTuning& t = WorldTuning::Get();
    const eRoadType kinds[] = {eRoadType::TokyoCity, eRoadType::TokyoBridgeStart, eRoadType::CanyonBridge,
                               eRoadType::Tunnel, eRoadType::Acker};
    float z0 = 0;
    for (eRoadType kind : kinds) {
        engine::Instantiate(world.prefabs->getRandomRoad(kind), Vector3(0, 0, z0), engine::math::Identity());
        // Each segment starts where the one before ends, so the five kinds form one unbroken road
        // from 0 to z0.
        z0 += t.segmentLength;
    }
    world.Frame();
    auto* physics = engine::PhysicsWorld::Current();
    ASSERT_NE(physics, nullptr);
    // The step of 37 m is unrelated to the segment ends, and x runs from 0.2 to 16.8, just inside
    // both edges of the 17 m road.
    for (float z = 1; z < z0; z += 37.f)
        for (float x : {0.2f, 2.f, 8.5f, 15.f, 16.8f}) {
            engine::RaycastHit hit;
            // The ray starts 3 m up and points down. Anything solid between there and the road
            // would be hit first and fail the height or the name check.
            ASSERT_TRUE(physics->Raycast({x, 3, z}, {0, -1, 0}, hit, 10, engine::Layers::AllMask, false))
                << x << " " << z;
            EXPECT_NEAR(hit.point.y, 0, 1e-3f) << x << " " << z;
            EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
        }
}

TEST_F(RoadTemplatesTest, NightAndDayMaterialsAreBothSetOnSceneryThatChangesLook) {
    GameObject* road =
        engine::Instantiate(world.prefabs->getRandomRoad(eRoadType::TokyoCity), Vector3(0), engine::math::Identity());
    int changing = 0;
    for (auto* cm : road->GetComponentsInChildren<ChangeMaterial>(true)) {
        ++changing;
        ASSERT_TRUE(cm->dia);
        ASSERT_TRUE(cm->noche);
        EXPECT_NE(cm->dia, cm->noche);
        EXPECT_FALSE(cm->noche->lit()); // windows and signs glow at night
    }
    // Without this the test would pass on a road that has no ChangeMaterial at all, since the loop
    // would check nothing.
    EXPECT_GT(changing, 0);
}

TEST_F(RoadTemplatesTest, TokyoExpresswayBoardsCarryLettering) {
    const float w = WorldTuning::Get().roadWidth;
    const PrefabsList::TemplateList* list = world.prefabs->getRoadList(eRoadType::TokyoCity);
    ASSERT_FALSE(list->empty());
    for (const engine::Template& tmpl : *list) {
        SCOPED_TRACE(tmpl.name);
        GameObject* road = engine::Instantiate(tmpl, Vector3(0), engine::math::Identity());
        // Faces towards the driver on the boards' area over the road, inside their edges.
        int lettering = 0;
        for (auto* r : road->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            if (!r->mesh) continue;
            const auto& v = r->mesh->vertices();
            const auto& n = r->mesh->normals();
            const auto& t = r->mesh->triangles();
            // Triangles are index triples, and one counts only if all three corners lie within the
            // road's width, between 5.9 and 8.1 m up, with normals facing -z. A large face
            // reaching past these bounds is left out.
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                bool onBoard = true;
                for (size_t k = 0; k < 3; ++k) {
                    const Vector3& p = v[t[i + k]];
                    onBoard = onBoard && p.x > 0 && p.x < w && p.y > 5.9f && p.y < 8.1f && n[t[i + k]].z < -0.9f;
                }
                lettering += onBoard;
            }
        }
        // A blank rectangle takes only two triangles, so bare boards stay far below this number.
        EXPECT_GT(lettering, 100) << "triangles of lettering on the expressway boards";
        engine::DestroyImmediate(road);
    }
}

TEST(WorldTuning, DataFileLoadsTheFourViewsAndTheRoadWidthOfTheRace) {
    WorldTuning t;
    std::string error;
    ASSERT_TRUE(WorldTuning::Load(WorldTuning::DefaultPath(), t, error)) << error;
    ASSERT_EQ(t.cameras.size(), 4u);
    EXPECT_FALSE(t.cameras[3].PlayerPos);
    EXPECT_FLOAT_EQ(t.roadWidth, 17);
    EXPECT_EQ(t.lanes, 4);
    EXPECT_GT(t.streetLights.spacing, 0);
    EXPECT_LT(t.dayFog.start, t.dayFog.end);
    // Loading into the same object comes last, after its values have been checked, so the failed
    // load cannot disturb them.
    EXPECT_FALSE(WorldTuning::Load("/nonexistent/world.json", t, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

} // namespace
