/*
 * Builds the car, skid mark, spark and exhaust flame objects and hands them to the game as
 * templates. On the first call RegisterCarTemplates makes one kit per car type, with MakeKit
 * turning tuning and design into meshes and materials. A car template holds on to its kit, and
 * BuildCar makes fresh game objects from it that share those meshes and materials. A car has a
 * root with the physics and the controller, and a body child hung kRideHeight lower, so layout
 * positions, measured from the road, fit the body directly but need that offset under the root.
 */
#include "content/cars/CarTemplates.h"

#include "content/cars/CarBodyBuilder.h"
#include "content/cars/CarDesigns.h"
#include "content/cars/CarTuning.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "vehicles/CarController.h"
#include "vehicles/SkidMark.h"
#include "world/CarShadowController.h"
#include "world/ParticleDestroyer.h"
#include "world/PrefabsList.h"
#include "world/WorldTags.h"

#include <array>
#include <cmath>
#include <string>

namespace {

using content::CarSlot;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshBuilder;
using engine::ShaderKind;
using engine::Vector3;
namespace math = engine::math;

// The car's origin rests this high over the road: the body mesh (road at y = 0) hangs this far below it.
constexpr float kRideHeight = 0.1f;
// Headlights: pitched down by kHeadLightTilt degrees; their pool on the road starts kPoolStart metres
// ahead of the lamp, kPoolNear wide each side there and kPoolFar at its end kPoolLength further on.
constexpr float kHeadLightTilt = 6.f;
// kPoolHeight lifts the pool 0.035 above the road so that the two surfaces do not fight over the
// same depth.
constexpr float kPoolStart = 0.8f, kPoolLength = 24.f, kPoolNear = 1.1f, kPoolFar = 5.f, kPoolHeight = 0.035f;

// The pool a headlight throws on the road, as brightness in the texture's alpha: u across, v along.
// Brightest a few metres ahead, widening with the cone and fading out towards its end.
std::shared_ptr<Material> HeadlightPool() {
    constexpr int n = 64;
    auto t = std::make_shared<engine::Texture>(n, n);
    t->name = "HeadlightPool";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples are taken at texel centres, so u runs from about -0.98 to 0.98 and v from
            // about 0.01 to 0.99, evenly about the middle.
            const float u = (static_cast<float>(x) + 0.5f) / n * 2 - 1, v = (static_cast<float>(y) + 0.5f) / n;
            // The light ramps up over the first tenth of the length, 2.4 m of the 24, and then
            // decays. At v = 0.1 the value is about 0.83, at v = 0.5 about 0.29.
            const float along = math::Clamp01(v / 0.1f) * std::pow(1 - v, 1.8f);
            // The bell curve gives the soft falloff to the sides but is still about 0.09 at the
            // edge. The second factor takes it down to zero over the outer sixth, so the quad's
            // border does not show as a line.
            const float across = std::exp(-u * u * 2.4f) * math::Clamp01((1 - std::abs(u)) * 6);
            // The gain of 1.5 pushes the brightest part over 1 (0.83 becomes 1.24), so the product
            // is clamped; that makes a small, fully bright core.
            t->SetPixel(x, y, Color(1, 1, 1, math::Clamp01(along * across * 1.5f)));
        }
    auto m = Material::Create(ShaderKind::Additive, Color(1.f, 0.93f, 0.78f, 0.3f));
    m->name = "HeadlightPool";
    m->mainTexture = std::move(t);
    return m;
}
// Indexed by the value of ePlayerCarType, so the order has to follow the enum and there must be a
// name for each value below MaxCars; a car added there without a name here would read past the
// end.
constexpr const char* kCarNames[] = {"CarPontiac", "CarShelby", "CarMercedes", "CarMcLaren",
                                     "CarBugatti", "CarCamaro", "CarTransAm",  "CarAston"};

// Makes a new material on each call, so two paints of the same colour are still separate objects.
std::shared_ptr<Material> Lit(const char* name, const Color& color, const Color& reflect) {
    auto m = Material::Create(ShaderKind::Lit, color);
    m->name = name;
    m->SetColor("_ReflectColor", reflect);
    return m;
}

std::shared_ptr<Material> Paint(const Color& color) {
    // The car sets the reflection to the scene's grey when it is placed; this is the garage look.
    return Lit("Paint", color, Color(0.1f, 0.1f, 0.1f, 1));
}

// Everything one car type's instances share: meshes and materials are made once.
struct CarKit {
    // The tuning is copied into the kit, so BuildCar needs nothing but the kit.
    content::CarTuning tuning;
    content::WheelTuning wheels;
    content::CarDesign design;
    std::shared_ptr<engine::Mesh> wheelMesh;
    std::vector<std::shared_ptr<Material>> bodyMaterials; // by CarSlot, slot 0 = first paint
    std::vector<std::shared_ptr<Material>> wheelMaterials;
    std::vector<std::shared_ptr<Material>> paints;
    std::shared_ptr<Material> rivalPaint;
    // One tail lamp, beam, shadow and pool material serves all cars of the type. Changing one of
    // them changes it on each of those cars.
    std::shared_ptr<Material> tailLamp, beam, shadow, pool;
    std::shared_ptr<engine::Mesh> beamMesh, shadowMesh, tailLampMesh, poolMesh;
    // The car type as a number; it picks the object's name and the engine sound.
    int index = 0;
};

// Needs at least one paint in the tuning, because the first becomes the body's default and front()
// on an empty list is undefined. The design comes first: the wheel width, trim, accent and rim
// colours, lamp size and shadow size are read from it.
std::shared_ptr<CarKit> MakeKit(const content::CarTuning& tuning, const content::WheelTuning& wheels) {
    auto kit = std::make_shared<CarKit>();
    kit->tuning = tuning;
    kit->wheels = wheels;
    kit->index = static_cast<int>(tuning.type);
    kit->design = content::DesignCar(tuning.type, tuning.wheelRadius);
    const content::CarDesign& d = kit->design;
    kit->wheelMesh = content::BuildWheelMesh(tuning.wheelRadius, d.layout.wheelWidth);
    for (const Color& c : tuning.paints) kit->paints.push_back(Paint(c));
    kit->rivalPaint = Paint(tuning.rivalPaint);

    // The list is sized by CarSlot::Count and the lines below fill each of the six slots. A slot
    // added to the enum needs a material here as well, or its entry stays null.
    kit->bodyMaterials.resize(static_cast<size_t>(CarSlot::Count));
    kit->bodyMaterials[static_cast<size_t>(CarSlot::Paint)] = kit->paints.front();
    kit->bodyMaterials[static_cast<size_t>(CarSlot::Glass)] =
        Lit("Glass", Color(0.1f, 0.13f, 0.18f), Color(0.55f, 0.6f, 0.7f, 0.8f));
    kit->bodyMaterials[static_cast<size_t>(CarSlot::Trim)] = Lit("Trim", d.trimColor, Color(0.05f, 0.05f, 0.05f, 1));
    kit->bodyMaterials[static_cast<size_t>(CarSlot::Chrome)] =
        Lit("Chrome", Color(0.78f, 0.79f, 0.82f), Color(0.6f, 0.6f, 0.62f, 1));
    // Unlit, so the lamp glass looks bright at night whatever light falls on it.
    auto lamp = Material::Create(ShaderKind::Unlit, Color(1.f, 0.97f, 0.86f));
    lamp->name = "HeadLamp";
    kit->bodyMaterials[static_cast<size_t>(CarSlot::Lamp)] = lamp;
    kit->bodyMaterials[static_cast<size_t>(CarSlot::Accent)] = Lit("Accent", d.accentColor, Color(0.1f, 0.1f, 0.1f, 1));

    // The order is fixed by the wheel mesh: slot 0 is the tyre, slot 1 the rim.
    kit->wheelMaterials = {Lit("Tyre", Color(0.07f, 0.07f, 0.075f), Color(0.02f, 0.02f, 0.02f, 1)),
                           Lit("Rim", d.rimColor, Color(0.45f, 0.45f, 0.48f, 1))};

    kit->tailLamp = Material::Create(ShaderKind::Unlit, Color(0.35f, 0.03f, 0.03f));
    kit->tailLamp->name = "TailLamp";
    kit->tailLampMesh = MeshBuilder::Box(d.layout.taillightSize);
    kit->beam = Material::Create(ShaderKind::Additive, Color(1.f, 0.93f, 0.72f, 0.035f));
    kit->beam->name = "HeadlightBeam";
    {
        // A cone from the lamp forward: tip at the origin, opening along +z.
        MeshBuilder b;
        // The cone is 9 long and is moved forward by half of that, 4.5, which brings its tip to
        // the lamp. A different length needs a different shift.
        b.AddCone(MeshBuilder::TRS(Vector3(0, 0, 4.5f), math::Euler(-90, 0, 0)), 1.7f, 9.f, 10, Color::White());
        kit->beamMesh = b.Build("HeadlightBeam");
    }
    kit->pool = HeadlightPool();
    // On the road, from just ahead of the lamp: narrow near it, wide where the light runs out.
    {
        MeshBuilder b;
        b.AddQuad(Vector3(-kPoolNear, 0, 0), Vector3(-kPoolFar, 0, kPoolLength), Vector3(kPoolFar, 0, kPoolLength),
                  Vector3(kPoolNear, 0, 0), Color::White());
        kit->poolMesh = b.Build("HeadlightPool");
    }
    kit->shadow = Material::Create(ShaderKind::UnlitTransparent, Color(0, 0, 0, 0.42f));
    kit->shadow->name = "CarShadow";
    // The shadow is a little larger than the collision box: for a body 1.94 wide and 4.9 long it
    // is 2.19 by 5.2, a margin of 0.125 at the sides and 0.15 at the ends.
    kit->shadowMesh = MeshBuilder::Plane(
        engine::Vector2(d.layout.colliderSize.x + 0.25f, d.layout.colliderSize.z + 0.3f), Color::White());
    return kit;
}

// The position is relative to the parent, so it turns with the parent's rotation; HeadLight has to
// allow for that when it places the pool. The parent must not be null.
GameObject* Child(const char* name, GameObject* parent, const Vector3& localPosition) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    go->transform().setLocalPosition(localPosition);
    return go;
}

// Makes one lamp node at a position in body space and hangs the flare, the beam and the road pool
// under it. Flare and beam should share the lamp's tilt, while the pool has to cancel it.
engine::Light* HeadLight(const CarKit& kit, GameObject* body, const char* name, const Vector3& at) {
    GameObject* go = Child(name, body, at);
    go->transform().setLocalRotation(math::Euler(kHeadLightTilt, 0, 0));
    auto* light = go->AddComponent<engine::Light>(engine::LightType::Spot);
    light->color = Color(1.f, 0.95f, 0.82f);
    light->intensity = 1.8f;
    light->range = 40;
    light->spotAngle = 55;
    // The road scenery gets the light as a pool drawn on the road instead (a lamp at every pixel of the
    // road is the most a night frame pays for); cars, rails and everything else stay lit by the lamp.
    light->cullingMask = engine::Layers::AllMask & ~engine::Layers::Mask(world::cRoadSceneryLayer);
    GameObject* flare = Child("Flare", go, Vector3(0, 0, 0.05f));
    auto* lf = flare->AddComponent<engine::LensFlare>();
    lf->color = Color(1.f, 0.95f, 0.8f);
    lf->size = 0.9f;
    GameObject* beam = Child("Beam", go, Vector3(0));
    beam->AddComponent<engine::MeshRenderer>(kit.beamMesh, kit.beam);
    // Flat on the road under the body (whose origin is at road level), undoing the lamp's tilt.
    const engine::Quaternion untilt = math::Euler(-kHeadLightTilt, 0, 0);
    // The wanted spot in body space is straight ahead of the lamp and just above the road. Taking
    // away the lamp's position gives the offset, for a lamp at height 0.65 it is (0, -0.615, 0.8),
    // and untilt expresses it in the lamp's tilted axes. Without that the pool would end up lower
    // and further back than meant.
    GameObject* pool = Child("Pool", go, untilt * (Vector3(at.x, kPoolHeight, at.z + kPoolStart) - at));
    // Parent tilt and this rotation cancel out, so the quad lies level with the body.
    pool->transform().setLocalRotation(untilt);
    pool->AddComponent<engine::MeshRenderer>(kit.poolMesh, kit.pool)->castShadows = false;
    return light;
}

engine::Light* RearLight(const CarKit& kit, GameObject* body, const char* name, const Vector3& at) {
    GameObject* go = Child(name, body, at);
    auto* light = go->AddComponent<engine::Light>(engine::LightType::Point);
    // Black gives off no light, so the lamp stays dark until its colour is set through the
    // controller's rearLights. The box drawn below is visible regardless, as its material is
    // unlit.
    light->color = Color::Black();
    light->intensity = 1.5f;
    light->range = 4;
    go->AddComponent<engine::MeshRenderer>(kit.tailLampMesh, kit.tailLamp);
    return light;
}

// Creates a wheel as two separate children of the root, a collider for the physics and a mesh for
// the eye, and records both in the controller's wheel. Since neither is the parent of the other,
// the mesh can be moved and spun without disturbing the collider.
void SetUpWheel(const CarKit& kit, GameObject* root, CarController::Wheel& wheel, const char* name, bool front,
                bool left) {
    const content::CarLayout& l = kit.design.layout;
    const float r = kit.tuning.wheelRadius;
    // Left is negative x. With a half track of 0.80, a radius of 0.35 and the front axle at 1.45,
    // the front left wheel is at (-0.80, 0.35, 1.45).
    const Vector3 at((left ? -1.f : 1.f) * l.halfTrack, r, front ? l.frontAxleZ : l.rearAxleZ);
    GameObject* go = Child(name, root, at);
    auto* wc = go->AddComponent<engine::WheelCollider>();
    wc->setRadius(r);
    wc->setSuspensionDistance(kit.wheels.suspensionDistance);
    wc->setSuspensionSpring({kit.wheels.spring, kit.wheels.damper, kit.wheels.targetPosition});
    wc->setForwardStiffness(kit.wheels.forwardStiffness);
    wc->setSidewaysStiffness(kit.wheels.sidewaysStiffness);
    wc->setMass(kit.wheels.wheelMass);

    const std::string meshName = std::string(name) + "Mesh";
    // The mesh starts kRideHeight lower than the collider. With a radius of 0.35 its centre is at
    // 0.25 and its bottom at -0.1, which is where the road lies as seen from the root.
    GameObject* mesh = Child(meshName.c_str(), root, at - Vector3(0, kRideHeight, 0));
    auto* mr = mesh->AddComponent<engine::MeshRenderer>(kit.wheelMesh, kit.wheelMaterials.front());
    // The renderer is created with one material, so the full list has to follow for the rim to get
    // its own.
    mr->setSharedMaterials(kit.wheelMaterials);

    wheel.transform = &mesh->transform();
    wheel.collider = wc;
    wheel.isFront = front;
    wheel.isLeft = left;
}

// Makes a complete car from a kit. The kit is only read, so it can be called again and again; the
// game objects are new each time, the meshes and materials are shared.
GameObject* BuildCar(const CarKit& kit) {
    const content::CarTuning& t = kit.tuning;
    const content::CarLayout& l = kit.design.layout;
    GameObject* root = GameObject::Create(kCarNames[kit.index]);
    root->setTag("PlayerCar");

    auto* rb = root->AddComponent<engine::Rigidbody>();
    rb->setMass(t.mass);
    rb->setDrag(t.drag);
    rb->setAngularDrag(0.05f);
    // The driving code sets the heading and keeps the car upright itself.
    rb->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    // Continuous detection keeps a fast car from passing through a thin barrier between two
    // physics steps.
    rb->setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    auto* box = root->AddComponent<engine::BoxCollider>();
    // The layout measures from the road, the root sits kRideHeight above it: a centre at 0.84
    // becomes 0.74 here.
    box->setCenter(l.colliderCenter - Vector3(0, kRideHeight, 0));
    box->setSize(l.colliderSize);

    auto* audio = root->AddComponent<engine::AudioSource>();
    const std::string clipPath = "Sounds/Engine" + std::to_string(kit.index);
    // The clip is picked by car number, so car 0 looks for Sounds/Engine0. If there is no such
    // resource the source is left without a clip and the car is still built.
    if (engine::Resources::Has(clipPath)) audio->clip = engine::Resources::Load<engine::AudioClip>(clipPath);
    audio->loop = true;
    audio->playOnAwake = false; // the race starts it; the garage car stays silent
    audio->volume = 0.55f;
    audio->spatialBlend = 0.4f;
    audio->minDistance = 6;
    audio->maxDistance = 150;
    root->AddComponent<engine::AudioListener>();

    auto* car = root->AddComponent<CarController>();
    car->_carType = t.type;
    // The controller receives the kit's own paint materials, not copies, so a colour written into
    // one of them reaches the other cars of this type.
    car->_pinturas = kit.paints;
    car->_pinturaIACarRace = kit.rivalPaint;
    car->engine.gearRatios = t.gearRatios;
    car->engine._force = t.force;
    car->engine.minRPM = t.minRPM;
    car->engine._maxRPM = t.maxRPM;
    car->breakSystem._breakForce = t.breakForce;
    car->handling._handlingForce = t.handlingForce;

    GameObject* body = Child("Body", root, Vector3(0, -kRideHeight, 0));
    auto* bodyRenderer = body->AddComponent<engine::MeshRenderer>(kit.design.body, kit.bodyMaterials.front());
    bodyRenderer->setSharedMaterials(kit.bodyMaterials);
    car->_bodyParts = {body};
    car->_playerCarBody = &body->transform();

    // The layout gives lamps for the right side; multiplying by this flips x alone, so (0.62,
    // 0.65, 2.5) becomes (-0.62, 0.65, 2.5).
    const Vector3 mirror(-1, 1, 1);
    car->frontLights = {HeadLight(kit, body, "HeadLightR", l.headlight),
                        HeadLight(kit, body, "HeadLightL", l.headlight * mirror)};
    car->rearLights = {RearLight(kit, body, "RearLightR", l.taillight),
                       RearLight(kit, body, "RearLightL", l.taillight * mirror)};
    // The lamps shine out of the car: its own body and wheels would only pay for their light per pixel.
    for (auto* lamps : {&car->frontLights, &car->rearLights})
        for (auto& lamp : *lamps) lamp->mountedOn = root;
    // These are empty nodes that mark the pipe ends. Both points come straight from the layout, so
    // no mirroring is needed.
    car->_exhaust1 = &Child("Exhaust1", body, l.exhaust1)->transform();
    car->_exhaust2 = &Child("Exhaust2", body, l.exhaust2)->transform();

    SetUpWheel(kit, root, car->wheelFL, "WheelFL", true, true);
    SetUpWheel(kit, root, car->wheelFR, "WheelFR", true, false);
    SetUpWheel(kit, root, car->wheelRL, "WheelRL", false, true);
    SetUpWheel(kit, root, car->wheelRR, "WheelRR", false, false);

    // cHeight counts from the road, so the ride height is taken off to get the position under the
    // root.
    GameObject* shadow = Child("CarShadow", root, Vector3(0, CarShadowController::cHeight - kRideHeight, 0));
    shadow->setTag("CarShadow");
    shadow->AddComponent<engine::MeshRenderer>(kit.shadowMesh, kit.shadow);
    shadow->AddComponent<CarShadowController>();
    return root;
}

// ---------------------------------------------------------------------------------------------- effects

GameObject* BuildSkidMark() {
    // Made on the first call and then shared by all skid marks.
    static std::shared_ptr<Material> mark = [] {
        auto m = Material::Create(ShaderKind::Transparent, Color(0.03f, 0.03f, 0.035f, 0.72f));
        m->name = "SkidMark";
        return m;
    }();
    GameObject* root = GameObject::Create("SkidMark");
    root->AddComponent<SkidMark>()->material = mark;
    return root;
}

GameObject* BuildSpark() {
    GameObject* root = GameObject::Create("Spark");
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    ps->duration = 0.15f;
    ps->loop = false;
    ps->emissionRate = 0;
    // With a rate of 0 the sparks come from this burst alone: 36 at the start, within the limit of
    // 40.
    ps->bursts = {{0.f, 36}};
    ps->maxParticles = 40;
    ps->shape = engine::ParticleSystem::Shape::Hemisphere;
    ps->shapeRadius = 0.25f;
    ps->startLifetime = {0.25f, 0.6f};
    ps->startSpeed = {3.f, 9.f};
    ps->startSize = {0.06f, 0.16f};
    ps->startColor = Color(1.f, 0.9f, 0.45f);
    ps->startColor2 = Color(1.f, 0.55f, 0.1f);
    ps->gravityModifier = 1.2f;
    ps->drag = 0.5f;
    ps->endSizeScale = 0.3f;
    ps->additive = true;
    root->AddComponent<ParticleDestroyer>();
    return root;
}

GameObject* BuildCarFlames() {
    GameObject* root = GameObject::Create("CarFlames");
    // The flame shoots backwards out of the pipe and rides with the car.
    GameObject* fire = GameObject::Create("Fire", &root->transform());
    // The half turn is on the child, so the root can keep the car's own heading while the
    // particles leave towards the rear.
    fire->transform().setLocalRotation(math::Euler(0, 180, 0));
    auto* ps = fire->AddComponent<engine::ParticleSystem>();
    ps->duration = 0.1f;
    ps->loop = false;
    ps->emissionRate = 0;
    // The second burst comes after 0.05 s, before the first particles can die at 0.08 s, so up to
    // 22 are alive at once. The limit of 24 has to stay above that sum or the second burst is cut
    // short.
    ps->bursts = {{0.f, 14}, {0.05f, 8}};
    ps->maxParticles = 24;
    ps->shape = engine::ParticleSystem::Shape::Cone;
    ps->shapeAngle = 12;
    ps->shapeRadius = 0.04f;
    ps->startLifetime = {0.08f, 0.2f};
    ps->startSpeed = {3.f, 6.f};
    ps->startSize = {0.18f, 0.32f};
    ps->startColor = Color(1.f, 0.85f, 0.35f);
    ps->startColor2 = Color(1.f, 0.35f, 0.05f);
    ps->endSizeScale = 0.25f;
    ps->localSpace = true;
    ps->additive = true;
    root->AddComponent<ParticleDestroyer>();
    return root;
}

// Registration comes before the return because the return moves name and build away; in the other
// order the registry would receive emptied values. With no engine running that step is skipped and
// the template still works.
engine::Template MakeTemplate(std::string name, std::function<GameObject*()> build) {
    // Also by name in the engine's registry, for tools and tests that instantiate by name.
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->templates().Register(name, build);
    return engine::Template{std::move(name), std::move(build)};
}

} // namespace

// Fills the list with a template per car type and the three effects. It may be called for each
// scene: the kits survive from the first call, which also means that later changes to the tuning
// table do not reach them.
void RegisterCarTemplates(PrefabsList& prefabs) {
    // Meshes and materials are made once per process; every race scene reuses them.
    static const std::vector<std::shared_ptr<const CarKit>> kits = [] {
        const content::CarTuningTable& table = content::CarTunings();
        std::vector<std::shared_ptr<const CarKit>> out;
        for (int i = 0; i < static_cast<int>(ePlayerCarType::MaxCars); ++i) {
            const content::CarTuning* tuning = table.Find(static_cast<ePlayerCarType>(i));
            if (!tuning) engine::Log::Error(std::string("car templates: no tuning for ") + kCarNames[i]);
            // A missing tuning leaves a null entry instead of a shorter list, so position i still
            // means car type i.
            out.push_back(tuning ? MakeKit(*tuning, table.wheels) : nullptr);
        }
        return out;
    }();
    // Without this, a second call on the same list would append the cars again.
    prefabs.PlayerCars.clear();
    for (size_t i = 0; i < kits.size(); ++i) {
        const std::shared_ptr<const CarKit>& kit = kits[i];
        if (!kit) {
            // The placeholder has a name but no build function. It keeps the later cars at their
            // index and is not entered in the engine's registry.
            prefabs.PlayerCars.push_back(engine::Template{kCarNames[i], {}});
            continue;
        }
        // The lambda captures the shared pointer by value, so the kit lives as long as the
        // template does.
        prefabs.PlayerCars.push_back(MakeTemplate(kCarNames[i], [kit] { return BuildCar(*kit); }));
    }
    prefabs.SkidMark = MakeTemplate("SkidMark", BuildSkidMark);
    prefabs.Spark = MakeTemplate("Spark", BuildSpark);
    prefabs.CarFlames = MakeTemplate("CarFlames", BuildCarFlames);
}
