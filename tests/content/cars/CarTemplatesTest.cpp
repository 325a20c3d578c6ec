// The car templates as a designer would check them: every car has its parts wired into its controller
// (four wheels at the corners, lights, exhausts, paints, body pieces), stays within the triangle budget
// of a race frame, carries its own engine loop, and the effect templates do what they are for.
#include "content/audio/GameSounds.h"
#include "content/cars/CarTemplates.h"
#include "content/cars/CarTuning.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "race/RaceTestSupport.h"
#include "vehicles/CarController.h"
#include "vehicles/SkidMark.h"
#include "world/ParticleDestroyer.h"
#include "world/PrefabsList.h"
#include "world/WorldTags.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

using namespace engine;

namespace {

// Gives each test a live engine with physics and a filled template list. Members are built in the
// order declared: the install comes before the engine and outlives it, and physics is a reference
// into the engine, so it must stay below it.
class CarTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sounds are registered ahead of the templates, so the engine loops are already
        // available by name while the cars are being built.
        content::RegisterGameSounds();
        GameObject* lists = GameObject::Create("PrefabsList");
        lists->setTag("PrefabsList");
        prefabs = lists->AddComponent<PrefabsList>();
        RegisterCarTemplates(*prefabs);
    }
    // Adds up triangles per renderer, not per distinct mesh, because that is what a frame draws:
    // one wheel mesh used by four renderers counts four times. A renderer without a mesh adds
    // nothing.
    static int Triangles(GameObject* root) {
        int n = 0;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
            if (r->mesh) n += r->mesh->triangleCount();
        return n;
    }

    racetest::FreshInstall install;
    Engine engine;
    PhysicsWorld& physics = engine.Add(std::make_unique<PhysicsWorld>());
    PrefabsList* prefabs = nullptr;
};

TEST_F(CarTemplatesTest, EightCarsInCarTypeOrderEachWiredToItsParts) {
    ASSERT_EQ(prefabs->PlayerCars.size(), 8u);
    // Gathers body mesh addresses over all the cars. A set drops repeats, so cars that reuse one
    // body pull the final count down.
    std::set<const Mesh*> bodies;
    for (int i = 0; i < 8; ++i) {
        // The loop index doubles as the car type and, further down, as the number in the engine
        // sound's name, so the enum order, the template list and the sound names have to agree.
        const auto type = static_cast<ePlayerCarType>(i);
        const Template t = prefabs->getPlayerCar(type);
        ASSERT_TRUE(t.valid()) << i;
        // The cars stand 4 apart so they do not overlap, and 0.1 above the road; the light pool
        // check below counts on that height.
        GameObject* root = Instantiate(t, Vector3(4.f * i, 0.1f, 0), math::Identity());
        ASSERT_NE(root, nullptr);
        SCOPED_TRACE(root->name());
        EXPECT_EQ(root->tag(), "PlayerCar");
        auto* car = root->GetComponent<CarController>();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->getCarType(), type);
        EXPECT_TRUE(car->IsPlayerCar());

        // Wheels: front pair ahead of the rear pair, left ones at negative x, all four colliders distinct.
        CarController::Wheel* wheels[] = {&car->wheelFL, &car->wheelFR, &car->wheelRL, &car->wheelRR};
        // Fewer than four entries at the end means one collider was wired to two wheels.
        std::set<WheelCollider*> colliders;
        for (CarController::Wheel* w : wheels) {
            ASSERT_NE(w->collider, nullptr);
            ASSERT_NE(w->transform, nullptr);
            colliders.insert(w->collider);
            EXPECT_TRUE(w->transform->IsChildOf(root->transform()));
            // Positions are taken in the car's own space, so where the car stands in the row does
            // not matter. Comparing the signs with the wheel's own flags catches a swapped pair as
            // well as a misplaced wheel.
            const Vector3 local = root->transform().InverseTransformPoint(w->collider->transform().position());
            EXPECT_EQ(local.x < 0, w->isLeft);
            EXPECT_EQ(local.z > 0, w->isFront);
            EXPECT_GT(std::abs(local.z), 1.f) << "at a corner";
            EXPECT_GT(std::abs(local.x), 0.6f) << "at a corner";
        }
        EXPECT_EQ(colliders.size(), 4u);
        EXPECT_EQ(car->wheelFL.collider->radius(), car->wheelRR.collider->radius());

        // Engine figures from the tuning table.
        const content::CarTuning* tuning = content::CarTunings().Find(type);
        ASSERT_NE(tuning, nullptr);
        // Compared for exact equality, as are the figures below: the template has to carry the
        // table's values over unchanged, without scaling or rounding.
        EXPECT_EQ(car->engine.gearRatios, tuning->gearRatios);
        EXPECT_EQ(car->engine._force, tuning->force);
        EXPECT_LT(car->engine.minRPM, car->engine._maxRPM);
        EXPECT_GT(car->engine.minRPM, 1000.f) << "at or below 1000 it would never downshift";
        EXPECT_EQ(car->breakSystem._breakForce, tuning->breakForce);
        EXPECT_EQ(car->handling._handlingForce, tuning->handlingForce);
        auto* body = root->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->mass(), tuning->mass);
        EXPECT_NE(root->GetComponent<BoxCollider>(), nullptr);

        // Paints and the painted body.
        EXPECT_GE(car->_pinturas.size(), 4u);
        ASSERT_NE(car->_pinturaIACarRace, nullptr);
        for (auto& paint : car->_pinturas) EXPECT_TRUE(paint->HasProperty("_ReflectColor"));
        EXPECT_TRUE(car->_pinturaIACarRace->HasProperty("_ReflectColor"));
        ASSERT_FALSE(car->_bodyParts.empty());
        for (auto& part : car->_bodyParts) {
            auto* r = part->GetComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr);
            for (auto& m : r->sharedMaterials()) {
                // Only lit materials need the reflection colour; unlit ones on the body are passed
                // over.
                if (!m->lit()) continue;
                EXPECT_TRUE(m->HasProperty("_ReflectColor")) << m->name;
            }
            // Keeps the address of the shared mesh, not its contents, so two separate meshes with
            // the same shape would count as two.
            bodies.insert(r->mesh.get());
        }
        ASSERT_NE(car->_playerCarBody, nullptr);

        // Lights, exhausts, sound.
        ASSERT_EQ(car->frontLights.size(), 2u);
        for (auto& l : car->frontLights) {
            EXPECT_EQ(l->type, LightType::Spot);
            EXPECT_NE(l->gameObject().GetComponentInChildren<LensFlare>(true), nullptr);
            // The road scenery takes the light as a pool drawn flat on the road ahead, not from the lamp.
            EXPECT_FALSE(l->cullingMask & engine::Layers::Mask(world::cRoadSceneryLayer));
            // The mask must leave out the road scenery alone; a mask of zero would pass the check
            // above and fail here.
            EXPECT_TRUE(l->cullingMask & engine::Layers::Mask(engine::Layers::Default));
            // The lamp has to point at this very instance. A reference still aimed at the template
            // or at another car would fail.
            EXPECT_EQ(l->mountedOn.get(), root) << "shines out of the car, not onto it";
            // The pool is looked up by name under the lamp, so renaming that child breaks this
            // check.
            engine::Transform* pool = l->transform().Find("Pool");
            ASSERT_NE(pool, nullptr);
            ASSERT_NE(pool->gameObject().GetComponent<MeshRenderer>(), nullptr);
            // The root stands 0.1 above the road and the pool is wanted 0.035 above it, so in the
            // car's space it lies at 0.035 - 0.1 = -0.065.
            const Vector3 at = root->transform().InverseTransformPoint(pool->position());
            EXPECT_NEAR(at.y, 0.035f - 0.1f, 0.01f) << "on the road under the body, which rides 0.1 m up";
            EXPECT_GT(at.z, root->transform().InverseTransformPoint(l->transform().position()).z);
            EXPECT_NEAR(pool->up().y, 1.f, 1e-4f) << "flat, the lamp's tilt undone";
        }
        ASSERT_EQ(car->rearLights.size(), 2u);
        for (auto& l : car->rearLights) {
            EXPECT_NE(l->GetComponent<MeshRenderer>(), nullptr) << "a visible lamp";
            EXPECT_EQ(l->mountedOn.get(), root);
        }
        ASSERT_NE(car->_exhaust1, nullptr);
        ASSERT_NE(car->_exhaust2, nullptr);
        EXPECT_LT(root->transform().InverseTransformPoint(car->_exhaust1->position()).z, -1.5f) << "at the back";
        auto* audio = root->GetComponent<AudioSource>();
        ASSERT_NE(audio, nullptr);
        // Compares the clip itself, not its name, so loading the same path again has to hand back
        // the same clip. The car at index 0 uses Sounds/Engine0.
        EXPECT_EQ(audio->clip, Resources::Load<AudioClip>("Sounds/Engine" + std::to_string(i)));
        EXPECT_TRUE(audio->loop);
        EXPECT_FALSE(audio->playOnAwake);
        EXPECT_NE(root->GetComponent<AudioListener>(), nullptr);
        EXPECT_NE(GameObject::FindWithTag("CarShadow"), nullptr);

        // A race frame holds a dozen cars: each stays well under 3000 triangles.
        const int tris = Triangles(root);
        // Prints the count for each car, so the room left in the budget can be read off even when
        // the test passes.
        std::printf("  %-12s %5d triangles\n", root->name().c_str(), tris);
        EXPECT_LT(tris, 3000) << tris;
        EXPECT_GT(tris, 300) << "a car, not a box";
    }
    EXPECT_EQ(bodies.size(), 8u) << "every car has its own body shape";
}

TEST_F(CarTemplatesTest, TwoInstancesShareMeshesButNotTheirLampsOrPaint) {
    const Template t = prefabs->getPlayerCar(ePlayerCarType::CarTransAm);
    GameObject* a = Instantiate(t, Vector3(0, 0.1f, 0), math::Identity());
    GameObject* b = Instantiate(t, Vector3(5, 0.1f, 0), math::Identity());
    // One frame runs first, so anything the components put off until then is done before paint and
    // lamps are compared.
    engine.Frame(1.f / 60);
    auto* ca = a->GetComponent<CarController>();
    auto* cb = b->GetComponent<CarController>();
    EXPECT_EQ(ca->_bodyParts[0]->GetComponent<MeshRenderer>()->mesh,
              cb->_bodyParts[0]->GetComponent<MeshRenderer>()->mesh);
    // Only the first car is repainted. If the two shared a material, the second would change along
    // with it and the colours would still match.
    ASSERT_TRUE(ca->setPlayerColor(1));
    EXPECT_NE(ca->_bodyParts[0]->GetComponent<MeshRenderer>()->sharedMaterial()->color(),
              cb->_bodyParts[0]->GetComponent<MeshRenderer>()->sharedMaterial()->color());
    ca->ColorRearLights(Color(1, 0, 0, 1), true);
    // The second call uses the opposite colour on purpose: with a shared lamp material it would
    // overwrite the red, and both cars would read black.
    cb->ColorRearLights(Color(0, 0, 0, 1), true);
    EXPECT_NE(ca->rearLights[0]->GetComponent<MeshRenderer>()->sharedMaterial()->color(),
              cb->rearLights[0]->GetComponent<MeshRenderer>()->sharedMaterial()->color());
}

TEST_F(CarTemplatesTest, SparkAndFlamesBurnOutAndRemoveThemselves) {
    // Goes through the addresses, so the list's own templates are used rather than copies of them.
    for (const Template* t : {&prefabs->Spark, &prefabs->CarFlames}) {
        ASSERT_TRUE(t->valid());
        GameObject* fx = Instantiate(*t, Vector3(0, 0.5f, 0), math::Identity());
        ASSERT_NE(fx, nullptr);
        SCOPED_TRACE(fx->name());
        auto* ps = fx->GetComponentInChildren<ParticleSystem>(true);
        ASSERT_NE(ps, nullptr);
        // An effect that loops would keep emitting and never reach the point of removing itself.
        EXPECT_FALSE(ps->loop);
        EXPECT_NE(fx->GetComponent<ParticleDestroyer>(), nullptr);
        // The object is expected to be destroyed during the frames below. This reference then
        // tests as false, whereas fx and ps would dangle and must not be used after that.
        Ref<GameObject> alive(fx);
        engine.Frame(1.f / 60);
        EXPECT_GT(ps->particleCount(), 0);
        // 90 frames of 1/60 s make the 1.5 s allowed, on top of the one frame already run.
        engine.RunFrames(90, 1.f / 60);
        EXPECT_FALSE(alive) << "gone within 1.5 s";
    }
}

TEST_F(CarTemplatesTest, SkidMarkLaysAStripBehindAMovingWheelAndKeepsIt) {
    ASSERT_TRUE(prefabs->SkidMark.valid());
    GameObject* mark = Instantiate(prefabs->SkidMark, Vector3(5, 0.2f, 0), math::Identity());
    auto* skid = mark->GetComponent<SkidMark>();
    ASSERT_NE(skid, nullptr);
    // Moves the mark 0.5 along z before each frame, ending at z = 5.
    for (int i = 1; i <= 10; ++i) {
        mark->transform().setPosition(Vector3(5, 0.2f, 0.5f * i));
        engine.Frame(1.f / 60);
    }
    // A strip needs two points. The first frame only sets the start, and the nine after it lay one
    // piece each.
    EXPECT_EQ(skid->piecesInUse(), 9);
    mark->SetActive(false);
    // The jump from z = 5 to z = 40 happens while the mark is off, which sets up the gap for the
    // next step.
    mark->transform().setPosition(Vector3(5, 0.2f, 40));
    engine.Frame(1.f / 60);
    EXPECT_EQ(skid->piecesInUse(), 9) << "switching the mark off leaves the trail";
    // Switched on elsewhere it starts a new strip instead of joining the old one across the gap.
    mark->SetActive(true);
    engine.Frame(1.f / 60);
    // Joining the old strip across the 35 units would have made a tenth piece; a new start adds
    // none until the wheel moves again.
    EXPECT_EQ(skid->piecesInUse(), 9);
    // Lays enough pieces to fill the ring. With at most one per frame on top of the 9 in use, the
    // count cannot pass 209, so a cPieces above that would need a longer loop here.
    for (int i = 0; i < 200; ++i) {
        mark->transform().setPosition(Vector3(5, 0.2f, 40.f + 0.5f * i));
        engine.Frame(1.f / 60);
    }
    EXPECT_EQ(skid->piecesInUse(), SkidMark::cPieces) << "a fixed ring of strips is reused";
}

TEST(CarTuningTest, DataFileHoldsAllEightCars) {
    std::ifstream in(content::CarTuningPath());
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // The result is empty when the text is refused, and the reason is then in error, which the
    // assertion prints.
    auto table = content::ParseCarTuning(text.str(), error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->cars.size(), 8u);
}

TEST(CarTuningTest, BrokenTablesAreRefusedWithAReason) {
    // Starts from the real data file, so every case differs from a valid table in one place only.
    // If the file cannot be opened the text is empty, and the first search below stops the test.
    std::ifstream in(content::CarTuningPath());
    std::stringstream text;
    text << in.rdbuf();
    const std::string good = text.str();
    struct Case {
        // from is text to find in the file, to is what replaces it, and reason is a piece of the
        // message the parser must give.
        std::string from, to, reason;
    };
    // The search strings must match the data file to the letter, spaces included. Retuning a
    // quoted figure, such as the force of 2231, means changing it here as well. The second case
    // swaps falling ratios for 2.63 then 4.9, which rise.
    const Case cases[] = {
        {"\"type\": \"CarShelby\"", "\"type\": \"CarPontiac\"", "must be CarShelby"},
        {"\"gearRatios\": [7.4, 4.9, 3.5, 2.63]", "\"gearRatios\": [2.63, 4.9]", "gear ratios must fall"},
        {"\"minRPM\": 2300, \"maxRPM\": 5800", "\"minRPM\": 5800, \"maxRPM\": 2300", "minRPM must be below"},
        {"\"force\": 2231", "\"force\": -1", "'force' must be above 0"},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy, so faults do not pile up and the reason found belongs to
        // this case. Only the first match is replaced.
        std::string bad = good;
        const size_t at = bad.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        bad.replace(at, c.from.size(), c.to);
        // Declared inside the loop, so a message left by the case before cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(content::ParseCarTuning(bad, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // Text that is not JSON at all must be refused too; here the wording of the reason is left
    // open.
    EXPECT_FALSE(content::ParseCarTuning("{ not json", error));
}

} // namespace
