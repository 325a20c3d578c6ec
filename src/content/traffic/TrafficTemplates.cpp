/*
 * Turns the traffic designs into templates that build complete cars, and sets up the objects that
 * manage them on the road. Registration makes one kit of meshes per kind and wraps it in a build
 * function; each later call creates new objects that share the kit's meshes and one common set of
 * materials. Day or night is read when a car is built, not when its template is registered. The
 * spawner, the removal volume and the pool size all take their values from the same traffic
 * tuning.
 */
#include "content/traffic/TrafficTemplates.h"

#include "content/roads/RaceWorld.h"
#include "content/traffic/TrafficDesigns.h"
#include "content/traffic/TrafficTuning.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "race/Configuration.h"
#include "race/Game.h"
#include "vehicles/IACarController.h"
#include "world/IACarDelete.h"
#include "world/IACarSpawner.h"
#include "world/LightPolice.h"
#include "world/PrefabsList.h"

#include <array>
#include <memory>
#include <string>

namespace {

using content::TrafficDesign;
using content::TrafficKind;
using content::TrafficSlot;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::ShaderKind;
using engine::Vector3;
namespace math = engine::math;

// The car's origin rides this high (IACarController keeps y = 0.1); the body hangs this far below it.
constexpr float kRideHeight = 0.1f;

std::shared_ptr<Material> Named(const char* name, ShaderKind shader, const Color& color) {
    auto m = Material::Create(shader, color);
    m->name = name;
    return m;
}

// Everything the cars of one kind share, made once.
struct TrafficKit {
    // Kept with the meshes because every car built from the kit reads its positions, sizes and
    // sound from here.
    TrafficDesign design;
    std::vector<std::shared_ptr<Mesh>> bodies; // one per paint: slot colours baked in, one sub-mesh
    std::shared_ptr<Mesh> wheel, head, tail, turn;
};

// The lamps, glows and body materials every kind uses.
struct SharedLook {
    // The day and night bodies differ only in how strongly they reflect.
    std::shared_ptr<Material> bodyDay, bodyNight, wheel;
    std::shared_ptr<Material> headLamp, brakeLamp, turnLamp, policeBlue, policeRed, beam;
    std::shared_ptr<Mesh> beamMesh, policeLamp;
};

// Made on the first call and kept until the program ends, with day and night materials both
// present, so races at either time use the same set. All traffic cars share these materials:
// changing a colour on one would show on every car.
const SharedLook& Look() {
    static const SharedLook look = [] {
        SharedLook l;
        // Vertex colours carry paint, glass and trim, so a car body is one mesh and one material.
        l.bodyDay = Named("TrafficBody", ShaderKind::Lit, Color::White());
        l.bodyDay->SetColor("_ReflectColor", Color(0.1f, 0.1f, 0.1f, 1));
        l.bodyNight = Named("TrafficBodyNight", ShaderKind::Lit, Color::White());
        l.bodyNight->SetColor("_ReflectColor", Color(0.025f, 0.025f, 0.025f, 1));
        l.wheel = Named("TrafficWheel", ShaderKind::Lit, Color::White());
        l.wheel->SetColor("_ReflectColor", Color(0.02f, 0.02f, 0.02f, 1));
        // Traffic is small on screen: its faint sheen per vertex looks the same and costs far less.
        for (Material* m : {l.bodyDay.get(), l.bodyNight.get(), l.wheel.get()}) m->highlightsPerVertex = true;
        l.headLamp = Named("TrafficHeadLamp", ShaderKind::Unlit, Color(1.f, 0.97f, 0.86f));
        l.brakeLamp = Named("TrafficBrakeLamp", ShaderKind::Unlit, Color(1.f, 0.08f, 0.06f));
        l.turnLamp = Named("TrafficTurnLamp", ShaderKind::Unlit, Color(1.f, 0.62f, 0.08f));
        l.policeBlue = Named("PoliceBlue", ShaderKind::Unlit, Color(0.15f, 0.3f, 1.f));
        l.policeRed = Named("PoliceRed", ShaderKind::Unlit, Color(1.f, 0.1f, 0.1f));
        l.beam = Named("TrafficHeadlightBeam", ShaderKind::Additive, Color(1.f, 0.93f, 0.72f, 0.04f));
        MeshBuilder b;
        // Tips the cone, 7 long, from the y axis onto z and moves it forward by half its length,
        // so the beam runs from the lamp to 7 units ahead.
        b.AddCone(MeshBuilder::TRS(Vector3(0, 0, 3.5f), math::Euler(-90, 0, 0)), 1.3f, 7.f, 8, Color::White());
        l.beamMesh = b.Build("TrafficHeadlightBeam");
        l.policeLamp = MeshBuilder::Box(Vector3(0.42f, 0.1f, 0.24f));
        return l;
    }();
    return look;
}

// The body mesh with the slot colours written into its vertices (paint in slot 0) and its faces in one
// sub-mesh.
std::shared_ptr<Mesh> Painted(const TrafficDesign& d, const Color& paint) {
    // Works on a copy, because the design's mesh is the source for the other paints too.
    auto mesh = std::make_shared<Mesh>(*d.body);
    mesh->name = std::string(d.name) + "Painted";
    // White stays on vertices that no triangle uses.
    std::vector<Color> colors(static_cast<size_t>(mesh->vertexCount()), Color::White());
    const auto& indices = mesh->triangles();
    const auto& subs = mesh->subMeshes();
    for (size_t s = 0; s < subs.size(); ++s) {
        // Sub-mesh numbers match slot numbers. A sub-mesh beyond the colour list turns white and
        // does not read past its end.
        Color c = s < d.slotColors.size() ? d.slotColors[s] : Color::White();
        if (s == static_cast<size_t>(TrafficSlot::Paint)) c = paint;
        // Colours are written per vertex, so a vertex shared by faces of two slots would keep the
        // colour of the later slot. Slots need their own vertices.
        for (std::uint32_t k = subs[s].start; k < subs[s].start + subs[s].count; ++k) colors[indices[k]] = c;
    }
    mesh->SetColors(std::move(colors));
    // Comes after the loop, which still needs the old division into sub-meshes. The indices are
    // copied into a new list because the reference may point at the storage being replaced.
    mesh->SetTriangles(std::vector<std::uint32_t>(indices.begin(), indices.end()));
    return mesh;
}

// Tyre and rim with the axle along x, and a bar across the rim so the spin reads.
std::shared_ptr<Mesh> WheelMesh(float radius, float width) {
    MeshBuilder b;
    // A quarter turn about z lays the cylinder's y axis along x.
    const auto axleX = math::Euler(0, 0, 90);
    b.AddCylinder(MeshBuilder::TRS(Vector3(0), axleX), radius, width, 10, Color(0.07f, 0.07f, 0.075f), true);
    // Each layer is a little wider than the one below, so the faces do not coincide: the rim
    // stands 0.01 out of the tyre on each side, and the bar 0.015.
    b.AddCylinder(MeshBuilder::TRS(Vector3(0), axleX), radius * 0.62f, width + 0.02f, 8, Color(0.7f, 0.71f, 0.74f));
    // The bar is one radius long and the rim 1.24 across in the same measure, so the bar stays
    // within the rim.
    b.AddBox(MeshBuilder::TRS(Vector3(0)), Vector3(width + 0.03f, radius * 1.0f, 0.07f), Color(0.3f, 0.3f, 0.32f));
    return b.Build("TrafficWheel");
}

// Bakes one body for each paint, five for the compact for example. The kit is handed out as const
// because all cars of the kind use it at once.
std::shared_ptr<const TrafficKit> MakeKit(TrafficKind kind) {
    auto kit = std::make_shared<TrafficKit>();
    kit->design = content::DesignTraffic(kind);
    const TrafficDesign& d = kit->design;
    for (const Color& paint : d.paints) kit->bodies.push_back(Painted(d, paint));
    kit->wheel = WheelMesh(d.wheelRadius, d.wheelWidth);
    kit->head = MeshBuilder::Box(d.headSize);
    kit->tail = MeshBuilder::Box(d.tailSize);
    kit->turn = MeshBuilder::Box(d.turnSize);
    return kit;
}

GameObject* Child(const char* name, GameObject* parent, const Vector3& localPosition) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    go->transform().setLocalPosition(localPosition);
    return go;
}

// The flare sits on a child object at the lamp's centre, where the car builder later finds it to
// change its size.
void Glow(GameObject* parent, const Color& color, float size, float brightness = 1.f) {
    auto* flare = Child("Glow", parent, Vector3(0, 0, 0))->AddComponent<engine::LensFlare>();
    flare->color = color;
    flare->size = size;
    flare->brightness = brightness;
}

// A lamp: lit glass on the body, with a glow around it at night.
GameObject* Lamp(const char* name, GameObject* parent, const Vector3& at, const std::shared_ptr<Mesh>& mesh,
                 const std::shared_ptr<Material>& material, const Color& glow, float glowSize, bool night) {
    GameObject* go = Child(name, parent, at);
    go->AddComponent<engine::MeshRenderer>(mesh, material)->castShadows = false;
    if (night) Glow(go, glow, glowSize);
    return go;
}

// Designs give lamp positions for the right side only; flipping x gives the left one.
Vector3 Mirror(const Vector3& v) { return Vector3(-v.x, v.y, v.z); }

// The root carries the collider, sound and controller; everything visible hangs below the "Body"
// child. Night mode is read once here, so a finished car does not follow a later change. The kit
// must hold at least one body.
GameObject* BuildTrafficCar(const TrafficKit& kit) {
    const TrafficDesign& d = kit.design;
    const content::TrafficTuning& tuning = content::TrafficTunings();
    const SharedLook& look = Look();
    const bool night = Configuration::Instance()->getNightMode();

    GameObject* root = GameObject::Create(d.name);
    root->setTag("IACar");
    auto* box = root->AddComponent<engine::BoxCollider>();
    // Design heights start at the road, but the root rides 0.1 above it, so the compact's centre
    // of 0.88 becomes 0.78.
    box->setCenter(d.colliderCenter - Vector3(0, kRideHeight, 0));
    box->setSize(d.colliderSize);

    auto* audio = root->AddComponent<engine::AudioSource>();
    const std::string clipPath = "Sounds/Engine" + std::to_string(d.engineClip);
    // A missing clip costs only a warning; the car is still built, without an engine sound.
    if (engine::Resources::Has(clipPath))
        audio->clip = engine::Resources::Load<engine::AudioClip>(clipPath);
    else
        engine::Log::Warning("traffic: no engine sound " + clipPath + " (game sounds not registered)");
    audio->loop = true;
    audio->playOnAwake = true; // the controller enables the source only within range of the player
    audio->volume = tuning.engineVolume;
    audio->pitch = d.enginePitch;
    audio->spatialBlend = 1;
    audio->minDistance = tuning.audioMinDistance;
    audio->maxDistance = tuning.audioMaxDistance;
    audio->setEnabled(false);

    auto* car = root->AddComponent<IACarController>();
    car->m_mask = tuning.carMask;
    car->laneVelocity = tuning.laneVelocity;
    car->oncomingVelocityFactor = tuning.oncomingVelocityFactor;

    // Takes the root's ride height off again, so that the wheels touch the road.
    GameObject* body = Child("Body", root, Vector3(0, -kRideHeight, 0));
    // The result is used directly as an index, so the upper bound has to be exclusive: five bodies
    // give 0 to 4.
    const int paint = engine::Random::Global().Range(0, static_cast<int>(kit.bodies.size()));
    auto* bodyRenderer = body->AddComponent<engine::MeshRenderer>(kit.bodies[static_cast<size_t>(paint)],
                                                                  night ? look.bodyNight : look.bodyDay);
    bodyRenderer->castShadows = false;

    for (size_t i = 0; i < d.wheels.size(); ++i) {
        const std::string name = "Wheel" + std::to_string(i);
        GameObject* wheel = Child(name.c_str(), body, d.wheels[i]);
        // Turned half about y: the wheel's own left axis is the car's right, so spinning about it rolls forwards.
        wheel->transform().setLocalRotation(math::Euler(0, 180, 0));
        wheel->AddComponent<engine::MeshRenderer>(kit.wheel, look.wheel)->castShadows = false;
        // Added in the design's wheel order, with both front wheels first.
        car->_wheels.emplace_back(wheel);
    }

    // Turn lights: one object per side with its front and rear lamp.
    const Color amber(1.f, 0.6f, 0.1f), red(1.f, 0.1f, 0.06f), white(1.f, 0.95f, 0.82f);
    // Stands at the body's origin, so its two lamps can use design positions unchanged and one
    // switch turns both on or off.
    GameObject* turnLeft = Child("TurnLeft", body, Vector3(0));
    Lamp("Front", turnLeft, Mirror(d.turnFront), kit.turn, look.turnLamp, amber, 0.9f, night);
    Lamp("Rear", turnLeft, Mirror(d.turnRear), kit.turn, look.turnLamp, amber, 0.9f, night);
    GameObject* turnRight = Child("TurnRight", body, Vector3(0));
    Lamp("Front", turnRight, d.turnFront, kit.turn, look.turnLamp, amber, 0.9f, night);
    Lamp("Rear", turnRight, d.turnRear, kit.turn, look.turnLamp, amber, 0.9f, night);
    car->_lights.TurnLeft = turnLeft;
    car->_lights.TurnRight = turnRight;
    // Brake lights double as the tail lights at night; by day they glow a little when braking.
    car->_lights.BrakeLeft = Lamp("BrakeLeft", body, Mirror(d.tail), kit.tail, look.brakeLamp, red, 1.1f, true);
    // Passes true instead of the night flag, so brake lamps have a glow by day too; the loop below
    // then sets it to 1.1 at night or 0.55 by day.
    car->_lights.BrakeRight = Lamp("BrakeRight", body, d.tail, kit.tail, look.brakeLamp, red, 1.1f, true);
    for (GameObject* lamp : {car->_lights.BrakeLeft.get(), car->_lights.BrakeRight.get()})
        if (auto* glow = lamp->GetComponentInChildren<engine::LensFlare>()) glow->size = night ? 1.1f : 0.55f;
    // Turn and brake lamps start switched off. The headlights are not in this list and stay on.
    for (GameObject* lamp : {turnLeft, turnRight, car->_lights.BrakeLeft.get(), car->_lights.BrakeRight.get()})
        lamp->SetActive(false);

    // Headlights: lit glass always; glows and beams at night.
    GameObject* heads = Child("HeadLights", body, Vector3(0));
    for (const Vector3& at : {d.head, Mirror(d.head)}) {
        GameObject* lamp = Lamp("HeadLamp", heads, at, kit.head, look.headLamp, white, 1.5f, night);
        if (!night) continue;
        GameObject* beam = Child("Beam", lamp, Vector3(0));
        // A tilt of 4 degrees lowers the far end of the beam by about half a unit over its length
        // of 7.
        beam->transform().setLocalRotation(math::Euler(4, 0, 0));
        beam->AddComponent<engine::MeshRenderer>(look.beamMesh, look.beam)->castShadows = false;
    }
    car->luzFrontal = heads;

    if (d.police) {
        GameObject* bar = Child("LightPolice", body, d.lightBar);
        // Each lamp is 0.42 wide, so at 0.34 from the middle it covers 0.13 to 0.55 and stays on
        // the 1.3 wide base.
        GameObject* blue = Child("Blue", bar, Vector3(-0.34f, 0, 0));
        blue->AddComponent<engine::MeshRenderer>(look.policeLamp, look.policeBlue)->castShadows = false;
        GameObject* redLamp = Child("Red", bar, Vector3(0.34f, 0, 0));
        redLamp->AddComponent<engine::MeshRenderer>(look.policeLamp, look.policeRed)->castShadows = false;
        auto* blueFlare = Child("BlueFlare", blue, Vector3(0, 0.08f, 0))->AddComponent<engine::LensFlare>();
        blueFlare->color = Color(0.25f, 0.4f, 1.f);
        blueFlare->size = 3.2f;
        auto* redFlare = Child("RedFlare", redLamp, Vector3(0, 0.08f, 0))->AddComponent<engine::LensFlare>();
        redFlare->color = Color(1.f, 0.15f, 0.12f);
        redFlare->size = 3.2f;
        // Added once both flares exist, since it is given links to them.
        auto* police = bar->AddComponent<LightPolice>();
        police->_LightBlue = blueFlare;
        police->_LightRed = redFlare;
    }

    // No renderer on the car casts shadows, so this is its only one, sized by the collider's width
    // and length.
    AddCarShadow(*root, d.colliderSize.x, d.colliderSize.z);
    return root;
}

engine::Template MakeTemplate(std::string name, std::function<GameObject*()> build) {
    // Also by name in the engine's registry, for tools and tests that instantiate by name.
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->templates().Register(name, build);
    return engine::Template{std::move(name), std::move(build)};
}

GameObject* BuildRemovalVolume() {
    const content::TrafficTuning& tuning = content::TrafficTunings();
    GameObject* go = GameObject::Create("IACarDelete");
    // No ray of the game looks for it.
    go->setLayer(engine::Layers::IgnoreRaycast);
    auto* box = go->AddComponent<engine::BoxCollider>();
    // As a trigger it notices cars without pushing them.
    box->setIsTrigger(true);
    box->setCenter(tuning.removalCenter);
    box->setSize(tuning.removalSize);
    go->AddComponent<IACarDelete>();
    return go;
}

} // namespace

// Builds the meshes of all kinds immediately, so the cost falls here and not when the first car of
// a kind appears.
void RegisterTrafficTemplates(PrefabsList& prefabs) {
    std::array<std::shared_ptr<const TrafficKit>, static_cast<size_t>(TrafficKind::Count)> kits;
    std::array<engine::Template, static_cast<size_t>(TrafficKind::Count)> templates;
    for (int k = 0; k < static_cast<int>(TrafficKind::Count); ++k) {
        kits[static_cast<size_t>(k)] = MakeKit(static_cast<TrafficKind>(k));
        // The build function captures this pointer by value, which keeps the kit alive after the
        // local arrays are gone.
        std::shared_ptr<const TrafficKit> kit = kits[static_cast<size_t>(k)];
        templates[static_cast<size_t>(k)] = MakeTemplate(kit->design.name, [kit] { return BuildTrafficCar(*kit); });
    }
    // Returns a copy, so a kind can stand in the list more than once while its entries share one
    // kit. Of the twelve places below, three are sedans, two compacts and two SUVs; the other five
    // kinds have one each.
    auto T = [&](TrafficKind kind) { return templates[static_cast<size_t>(kind)]; };
    // The pool takes these in turn: mostly cars, now and then a van, a truck, a bus or the police.
    prefabs.IACars = {T(TrafficKind::Sedan), T(TrafficKind::Compact), T(TrafficKind::Suv),    T(TrafficKind::Taxi),
                      T(TrafficKind::Van),   T(TrafficKind::Sedan),   T(TrafficKind::Truck),  T(TrafficKind::Compact),
                      T(TrafficKind::Bus),   T(TrafficKind::Suv),     T(TrafficKind::Police), T(TrafficKind::Sedan)};
}

// Looks for the collider and spawner before adding them, so calling this again on the same object
// refreshes the settings and creates no duplicates.
void SetUpIACarSpawner(GameObject& spawner) {
    const content::TrafficTuning& tuning = content::TrafficTunings();
    spawner.setLayer(engine::Layers::IgnoreRaycast);
    auto* box = spawner.GetComponent<engine::BoxCollider>();
    if (!box) box = spawner.AddComponent<engine::BoxCollider>();
    box->setIsTrigger(true);
    box->setCenter(tuning.triggerCenter);
    box->setSize(tuning.triggerSize);
    auto* s = spawner.GetComponent<IACarSpawner>();
    if (!s) s = spawner.AddComponent<IACarSpawner>();
    s->m_mask = tuning.spawnerMask;
    s->RaceModeOptions = tuning.raceModeOptions;
    s->TimeModeOptions = tuning.timeModeOptions;
    // Only the recipe is stored here; the volume itself is created when the template is built.
    s->IACarDeleteVolume = MakeTemplate("IACarDelete", BuildRemovalVolume);
}

// BuildRaceScene calls this after the general race tuning, so the pool size set here is the one
// that stands.
void ApplyTrafficTuning(Game& game) { game.MaxIACarPool = content::TrafficTunings().maxIACarPool; }
