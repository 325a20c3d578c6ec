/*
 * Builds a small 3D set and a separate flat GUI view in one world, with the camera masks and a gap
 * of 5000 units keeping the two apart. After that the scene runs by itself: the button polls
 * touches and the Space key each frame, tests touches with a ray through the GUI camera, and tells
 * the crate to go back to its start. Physics then drops the crate, and its collision callback
 * plays a sound that was synthesised while the scene was built. The button depends on links to the
 * crate, the GUI camera and the plate, so it is wired up last.
 */
#include "content/scenes/SceneEngineDemo.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"

#include <cmath>
#include <numbers>

using namespace engine;

namespace {

// This layer is left out of the main camera's mask, is the whole of the GUI camera's mask, and
// limits the button's ray, so the three uses must stay on the same number.
constexpr int kGuiLayer = 8;
const Vector3 kGuiOrigin(0, -5000, 0); // GUI objects live far from the 3D world, seen only by their camera
const Vector3 kCrateStart(0, 7, 2);
// Serves as both the fog colour and the main camera's background, so distant objects fade into the
// backdrop without an outline.
const Color kFog = Color::Rgb(168, 192, 214);

// A short wooden thud, made here so the demo needs no sound files.
std::shared_ptr<AudioClip> ThudClip() {
    // 22050 * 0.35 is 7717.5, which the cast cuts to 7717 samples.
    const int rate = 22050;
    std::vector<float> s(static_cast<size_t>(rate * 0.35f));
    // The fixed seed makes each call produce the same samples.
    unsigned noise = 12345;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        // Unsigned overflow wraps by definition in C++, and the generator relies on that.
        noise = noise * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 0 to 16777215, which a float holds exactly; dividing by
        // 8388608 and subtracting 1 maps that to -1 up to just under 1.
        float n = (static_cast<float>(noise >> 8) / 8388608.f - 1.f);
        // The pitch is the slope of (90 - 40t) * t, which is 90 - 80t, so the tone slides from 90
        // Hz to about 62 Hz at 0.35 s.
        float body = std::sin(2 * std::numbers::pi_v<float> * (90 - 40 * t) * t);
        // The noise fades with both exponentials and the tone only with the outer one. At 0.05 s
        // the noise is down to about 0.007 while the tone can still reach 0.44, so the knock is
        // heard only at the very start.
        s[i] = (0.8f * body + 0.25f * n * std::exp(-t * 60)) * std::exp(-t * 12);
    }
    // The rate must be the one that spaced t above, or the thud would change in pitch and length.
    return AudioClip::FromSamples(std::move(s), rate, "demo-thud");
}

std::shared_ptr<Material> Lit(const Color& c) { return Material::Create(ShaderKind::Lit, c); }

// Adds no collider, so a solid object needs one from the caller, as the floor and the crate get;
// the pillars and balls are only scenery. The position is local, which without a parent means
// world space.
GameObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const Vector3& pos,
                  Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    go->transform().setLocalPosition(pos);
    return go;
}

// The crate: thuds on landing.
class Crate : public Component {
public:
    // Counts contacts, not drops: a crate that bounces thuds and counts again. The count goes up
    // even when there is no audio source.
    void OnCollisionEnter(const Collision&) override {
        if (auto* a = GetComponent<AudioSource>()) a->PlayOneShot(a->clip, 1.f);
        ++landings;
    }
    // Needs a Rigidbody on the same object. Both velocities are cleared so that nothing of the
    // last fall carries over into the new one.
    void Drop() {
        auto* body = GetComponent<Rigidbody>();
        // The same position and angles as in the scene builder, so a repeated drop starts like the
        // first.
        transform().SetPositionAndRotation(kCrateStart, math::Euler(20, 35, 10));
        body->setVelocity(Vector3(0));
        body->setAngularVelocity(Vector3(0));
        // A crate that has come to rest may be asleep, and would then hang at its start height.
        body->WakeUp();
    }
    int landings = 0;
};

// The GUI button: a touch (or click) that hits it through the GUI camera drops the crate again.
class DropButton : public Component {
public:
    // The builder fills these three links after adding the component. Each is tested before use,
    // so a missing one drops only its own part: without the camera, for example, Space still
    // works.
    Ref<Crate> crate;
    Ref<Camera> guiCamera;
    Ref<MeshRenderer> plate;
    int presses = 0;

    // The highlight timer runs down before new input is read, so a press in this frame keeps its
    // full 0.15 s.
    void Update() override {
        if (pressedFor_ > 0) {
            // Unscaled time lets the highlight end even while game time is slowed or stopped.
            pressedFor_ -= Time::unscaledDeltaTime();
            if (pressedFor_ <= 0 && plate) plate->material()->SetColor("_Color", kIdle);
        }
        // Collects all touches and the key into one flag, so two fingers in the same frame count
        // as one press.
        bool touched = false;
        for (const Touch& t : Input::touches())
            if (t.phase == TouchPhase::Began && Hits(t.position)) touched = true;
        if (Input::GetKeyDown(KeyCode::Space)) touched = true;
        if (!touched) return;
        ++presses;
        pressedFor_ = 0.15f;
        if (plate) plate->material()->SetColor("_Color", kPressed);
        if (crate) crate->Drop();
    }

private:
    // The plate is about 10 units from the GUI camera, well within the ray's reach of 100. The
    // nearest hit must be this very object, so another GUI collider in front of the button would
    // block it.
    bool Hits(const Vector2& screen) const {
        if (!guiCamera) return false;
        RaycastHit hit;
        Ray ray = guiCamera->ScreenPointToRay(Vector3(screen, 0));
        return Physics::Raycast(ray, hit, 100.f, Layers::Mask(kGuiLayer)) && hit.collider &&
               &hit.collider->gameObject() == &gameObject();
    }
    // Must match the colour the builder gives the plate, or the button would change its look for
    // good after the first press.
    static constexpr Color kIdle = Color::Rgb(232, 93, 38);
    static constexpr Color kPressed = Color::Rgb(255, 196, 60);
    // Seconds of highlight left; zero or less means the plate is idle.
    float pressedFor_ = 0;
};

} // namespace

void BuildSceneEngineDemo() {
    Layers::SetName(kGuiLayer, "GUI");
    RenderSettings::fog = true;
    RenderSettings::fogColor = kFog;
    RenderSettings::fogMode = FogMode::Linear;
    // Linear fog from 10 to 70: the nearest pillars, about 15 units from the camera, are roughly a
    // tenth fogged, and the last, about 64 away, roughly nine tenths.
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 70;
    RenderSettings::ambientLight = Color::Rgb(92, 100, 118);

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = kFog;
    cam->cullingMask = Layers::AllMask & ~Layers::Mask(kGuiLayer);
    // Lies beyond the fog's end at 70, so objects are fully fogged before the clip plane cuts
    // them.
    cam->farClipPlane = 120;
    camGo->AddComponent<AudioListener>();
    camGo->transform().setPosition({-6.5f, 5.5f, -9});
    camGo->transform().LookAt({0, 1.2f, 3});

    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->color = Color::Rgb(255, 244, 220);
    light->intensity = 1.1f;
    sun->transform().setRotation(math::Euler(50, 40, 0));

    // One unit thick and centred at y = -0.5, so the top surface is at y = 0.
    GameObject* floor = Solid("Floor", MeshBuilder::Box({240, 1, 240}), Lit(Color::Rgb(96, 150, 84)), {0, -0.5f, 40});
    floor->AddComponent<BoxCollider>()->setSize({240, 1, 240});

    // A row of pillars and lamps that fade into the fog, so depth reads at a glance.
    for (int i = 0; i < 8; ++i) {
        // Rows stand at z = 6, 13 and so on up to 55.
        float z = 6.f + i * 7.f;
        // Four units high and centred at y = 2, so a pillar stands on the floor and ends at y = 4,
        // where the ball of radius 0.6 centred at 4.6 rests.
        Solid("Pillar", MeshBuilder::Box({1, 4, 1}), Lit(Color::Rgb(210, 200, 180)), {5, 2, z});
        Solid("Pillar", MeshBuilder::Box({1, 4, 1}), Lit(Color::Rgb(210, 200, 180)), {-5, 2, z});
        Solid("Ball", MeshBuilder::Sphere(0.6f, 12, 8), Lit(Color::Rgb(70, 110, 200)), {5, 4.6f, z});
        Solid("Ball", MeshBuilder::Sphere(0.6f, 12, 8), Lit(Color::Rgb(70, 110, 200)), {-5, 4.6f, z});
    }
    GameObject* lampGo = GameObject::Create("Lamp");
    auto* lamp = lampGo->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->color = Color::Rgb(255, 170, 80);
    lamp->intensity = 2.f;
    lamp->range = 8;
    lampGo->transform().setPosition({2.5f, 2, 1});

    GameObject* crateGo =
        Solid("Crate", MeshBuilder::Box({1.4f, 1.4f, 1.4f}), Lit(Color::Rgb(214, 60, 48)), kCrateStart);
    crateGo->transform().setRotation(math::Euler(20, 35, 10));
    crateGo->AddComponent<BoxCollider>()->setSize({1.4f, 1.4f, 1.4f});
    auto* body = crateGo->AddComponent<Rigidbody>();
    body->setMass(20);
    auto* thud = crateGo->AddComponent<AudioSource>();
    thud->clip = ThudClip();
    // The thud has to wait for a landing.
    thud->playOnAwake = false;
    auto* crate = crateGo->AddComponent<Crate>();

    GameObject* title = GameObject::Create("Title");
    auto* label = title->AddComponent<TextMesh>();
    label->setText("TARNWAY ENGINE");
    label->setFontStyle(FontStyle::Bold);
    label->setCharacterSize(0.9f);
    label->setAnchor(TextAnchor::MiddleCenter);
    label->color = Color::Rgb(255, 255, 255);
    title->transform().setPosition({0, 6.5f, 14});
    title->transform().setRotation(math::Euler(0, -20, 0));

    // GUI: an orthographic camera drawn after the 3D one, with a button on its own layer.
    GameObject* guiGo = GameObject::Create("GUI Camera");
    auto* gui = guiGo->AddComponent<Camera>();
    gui->orthographic = true;
    gui->orthographicSize = 5;
    gui->depth = 1;
    // Clearing only depth keeps the finished 3D picture and lets the GUI draw over it.
    gui->clearFlags = CameraClearFlags::Depth;
    gui->cullingMask = Layers::Mask(kGuiLayer);
    guiGo->transform().setPosition(kGuiOrigin + Vector3(0, 0, -10));

    GameObject* button = GameObject::Create("btn_drop");
    button->transform().setPosition(kGuiOrigin + Vector3(0, -3.6f, 0));
    auto* plate = button->AddComponent<MeshRenderer>(MeshBuilder::Box({4.6f, 1.1f, 0.1f}),
                                                     Material::Create(ShaderKind::Unlit, Color::Rgb(232, 93, 38)));
    button->AddComponent<BoxCollider>()->setSize({4.6f, 1.1f, 0.1f});
    GameObject* caption = GameObject::Create("caption", &button->transform());
    // Slightly nearer to the camera than the plate's front face at z = -0.05, so the plate does
    // not hide the text.
    caption->transform().setLocalPosition({0, 0, -0.1f});
    auto* text = caption->AddComponent<TextMesh>();
    text->setText("DROP AGAIN");
    text->setFontStyle(FontStyle::Bold);
    text->setCharacterSize(0.42f);
    text->setAnchor(TextAnchor::MiddleCenter);
    // Comes after the caption has been attached; a child added later would miss the layer and the
    // GUI camera would not draw it.
    button->SetLayerRecursively(kGuiLayer);
    auto* drop = button->AddComponent<DropButton>();
    drop->crate = crate;
    drop->guiCamera = gui;
    drop->plate = plate;
}
