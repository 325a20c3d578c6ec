/*
 * Runs the small scene components through engine frames and checks what they leave behind on
 * transforms, lights, materials and audio sources. The tests create the objects, fill in the
 * component fields, and only then call world.Frame, which lets the components act. Objects that
 * may be destroyed are watched through engine::Ref, which turns false when its target is gone.
 * Configuration and the screen size are shared state, so tests set them before the component that
 * reads them starts.
 */
#include "WorldTestSupport.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "race/Configuration.h"
#include "world/BackGroundScale.h"
#include "world/CarShadowController.h"
#include "world/ChangeMaterial.h"
#include "world/LightPolice.h"
#include "world/MusicController.h"
#include "world/ParticleDestroyer.h"
#include "world/RoadLightController.h"
#include "world/RotateCube.h"
#include "world/RotateWheels.h"
#include "world/TurnOnOffLight.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::Vector3;

// A tenth of a second of constant signal, 4800 samples at 48000 per second. The tests tell tracks
// apart by the clip's name only.
std::shared_ptr<engine::AudioClip> Clip(const char* name) {
    return engine::AudioClip::FromSamples(std::vector<float>(4800, 0.1f), 48000, name);
}

class DressingTest : public ::testing::Test {
protected:
    // Added in the constructor, so it is in the engine before a test creates an audio source.
    DressingTest() { world.engine().Add(std::make_unique<engine::AudioSystem>(engine::AudioSystemOptions{true})); }
    worldtest::WorldFixture world{false};
};

MusicController* MakeMusic(int tracks) {
    engine::BuildScope scope;
    GameObject* go = GameObject::Create("MusicSource");
    auto* src = go->AddComponent<engine::AudioSource>();
    src->loop = true;
    // With this off, a source found playing was started by the controller.
    src->playOnAwake = false;
    auto* m = go->AddComponent<MusicController>();
    m->MenuMusic = Clip("menu");
    for (int i = 1; i <= tracks; ++i) m->IngameMusic.push_back(Clip(("tr" + std::to_string(i)).c_str()));
    return m;
}

TEST_F(DressingTest, MusicStartsOnTheMenuTrackIgnoresTheEffectsVolumeAndTakesTurnsInRace) {
    MusicController* m = MakeMusic(2);
    world.Frame();
    ASSERT_NE(m->m_audio, nullptr);
    EXPECT_EQ(m->m_audio->clip->name(), "menu");
    EXPECT_TRUE(m->m_audio->isPlaying());
    EXPECT_TRUE(m->m_audio->ignoreListenerVolume);
    EXPECT_FLOAT_EQ(m->m_audio->volume, 1);
    EXPECT_TRUE(m->gameObject().persistent());
    // Three races in a row with two tracks: 1, 2, 1.
    for (const char* want : {"tr1", "tr2", "tr1"}) {
        m->setInGameMusic();
        EXPECT_EQ(m->m_audio->clip->name(), want);
        EXPECT_TRUE(m->m_audio->isPlaying());
    }
    m->setMenuMusic();
    EXPECT_EQ(m->m_audio->clip->name(), "menu");
}

TEST_F(DressingTest, MusicSwitchedOffStillPlaysTheMenuTrackSilently) {
    // Has to be set before the player starts. The switch lowers the volume to 0 but does not stop
    // playback.
    Configuration::Instance()->_musicEnabled = false;
    MusicController* m = MakeMusic(4);
    world.Frame();
    EXPECT_EQ(m->m_audio->clip->name(), "menu");
    EXPECT_TRUE(m->m_audio->isPlaying());
    EXPECT_FLOAT_EQ(m->m_audio->volume, 0);
}

TEST_F(DressingTest, ASecondMusicPlayerRemovesItself) {
    MusicController* first = MakeMusic(1);
    world.Frame();
    MusicController* second = MakeMusic(1);
    // The object is expected to destroy itself during the next frame, so it must not be reached
    // through the raw pointer after that.
    engine::Ref<GameObject> secondGo = &second->gameObject();
    world.Frame();
    EXPECT_FALSE(secondGo);
    EXPECT_EQ(MusicController::Instance(), first);
    EXPECT_EQ(GameObject::Find("MusicSource"), &first->gameObject());
}

TEST_F(DressingTest, StreetLightRowJumpsAheadWhenTheCarPassesIt) {
    GameObject* car = world.MakeCar(5);
    engine::BuildScope* scope = new engine::BuildScope;
    GameObject* row = GameObject::Create("RoadLights");
    row->AddComponent<RoadLightController>()->_desplazamiento = 40;
    // The scope is ended by hand because the row must be complete before the first frame runs.
    delete scope;
    // The row starts at 0, behind the car at 5, and jumps by 40. On the second frame it is already
    // ahead and stays.
    world.Frame();
    EXPECT_FLOAT_EQ(row->transform().position().z, 40);
    world.Frame();
    EXPECT_FLOAT_EQ(row->transform().position().z, 40);
    // One jump per frame until it is ahead again, always at x = 0.
    car->transform().setPosition({8, 0.8f, 130});
    world.Frame();
    EXPECT_FLOAT_EQ(row->transform().position().z, 80);
    world.Frame();
    world.Frame();
    EXPECT_FLOAT_EQ(row->transform().position().z, 160);
    EXPECT_FLOAT_EQ(row->transform().position().x, 0);
}

TEST_F(DressingTest, BlobShadowLiesFlatUnderItsCarTurnedWithTheHeadingOnly) {
    engine::BuildScope* scope = new engine::BuildScope;
    GameObject* car = GameObject::Create("Car");
    GameObject* shadow = GameObject::Create("CarShadow", &car->transform());
    shadow->setTag("CarShadow");
    shadow->AddComponent<CarShadowController>();
    delete scope;
    // The car is raised and tilted on all three axes. As a child the shadow would take on all of
    // it, so the expected height of 0.05 and zero pitch and roll show that the controller sets the
    // world pose.
    car->transform().SetPositionAndRotation({6, 1.3f, 42}, engine::math::Euler(12, 30, -8));
    world.Frame();
    const Vector3 p = shadow->transform().position();
    EXPECT_NEAR(p.x, 6, 1e-4f);
    EXPECT_NEAR(p.y, 0.05f, 1e-4f);
    EXPECT_NEAR(p.z, 42, 1e-4f);
    const Vector3 e = shadow->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, car->transform().eulerAngles().y, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
}

TEST_F(DressingTest, PoliceLightsAlternateWithTheSineOfGameTime) {
    engine::BuildScope* scope = new engine::BuildScope;
    GameObject* car = GameObject::Create("Police");
    auto* blue = GameObject::Create("Blue", &car->transform())->AddComponent<engine::LensFlare>();
    auto* red = GameObject::Create("Red", &car->transform())->AddComponent<engine::LensFlare>();
    auto* police = car->AddComponent<LightPolice>();
    police->_LightBlue = blue;
    police->_LightRed = red;
    delete scope;
    // 40 frames of 0.013 s advance the sine by 5.2 radians. It stays below 0.5 for at most about
    // 4.2 at a stretch, so both states of the red light occur.
    for (int i = 0; i < 40; ++i) {
        world.Frame(0.013f);
        const float s = std::sin(10.f * static_cast<float>(engine::Time::time()));
        // Blue follows the sine between 0 and 0.5, while red only switches: at 0.3 blue is 0.3 and
        // red 0.5, at 0.8 blue is 0.5 and red 0.
        EXPECT_NEAR(blue->brightness, std::clamp(s, 0.f, 0.5f), 1e-5f);
        EXPECT_FLOAT_EQ(red->brightness, s < 0.5f ? 0.5f : 0.f);
    }
}

TEST_F(DressingTest, FinishedEffectGoesOnTheNextFrameAndOneWithoutParticlesStays) {
    engine::BuildScope* scope = new engine::BuildScope;
    GameObject* spark = GameObject::Create("Spark");
    spark->AddComponent<ParticleDestroyer>();
    // The particles sit on a child, while the destroyer is on the parent, so the whole effect has
    // to go when they finish.
    auto* ps = GameObject::Create("Sparks", &spark->transform())->AddComponent<engine::ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.1f;
    ps->startLifetime = {0.1f, 0.1f};
    ps->emissionRate = 50;
    GameObject* bare = GameObject::Create("Flames");
    bare->AddComponent<ParticleDestroyer>();
    delete scope;
    engine::Ref<GameObject> sparkRef = spark, bareRef = bare;
    world.Frame(0.05f);
    EXPECT_TRUE(sparkRef);
    int frames = 1;
    // The cap turns an effect that never ends into a failed check instead of an endless loop.
    while (sparkRef && frames < 40) {
        world.Frame(0.05f);
        ++frames;
    }
    EXPECT_FALSE(sparkRef);
    EXPECT_LE(frames, 7); // 0.2 s of life plus a frame
    EXPECT_TRUE(bareRef);
    // Without particles there is no end to wait for, so this effect goes only when told to.
    bare->GetComponent<ParticleDestroyer>()->DestroyNow();
    world.Frame();
    EXPECT_FALSE(bareRef);
}

TEST_F(DressingTest, SpinnersTurnByTheirSpeedTimesFrameTime) {
    engine::BuildScope* scope = new engine::BuildScope;
    GameObject* stand = GameObject::Create("Stand");
    GameObject* wheel = GameObject::Create("Wheel", &stand->transform());
    auto* spin = stand->AddComponent<RotateWheels>();
    spin->_wheels.push_back(wheel);
    spin->speed = 90;
    GameObject* cube = GameObject::Create("Cube");
    cube->AddComponent<RotateCube>();
    delete scope;
    // Two frames of 0.1 s turn the wheel by 90 * 0.2 = 18 degrees. The cube keeps its default
    // speed, and its 10 degrees correspond to 50 per second.
    world.Frame(0.1f);
    world.Frame(0.1f);
    // About the left axis: the wheel's forward turns upwards (negative x rotation).
    EXPECT_NEAR(wheel->transform().localEulerAngles().x, 360 - 18, 1e-2f);
    EXPECT_NEAR(cube->transform().eulerAngles().y, 10, 1e-2f);
}

TEST_F(DressingTest, BackgroundStretchesToTheScreen) {
    engine::Screen::SetSize(1600, 900);
    GameObject* bg = GameObject::Create("Background");
    bg->AddComponent<BackGroundScale>();
    world.Frame();
    EXPECT_NEAR(bg->transform().localScale().x, 0.6f * 1600 / 900, 1e-4f);
    EXPECT_FLOAT_EQ(bg->transform().localScale().y, 1);
    // The landscape ratio gave 0.6 * 1600 / 900, about 1.07. The same formula would give 0.34
    // here, but the width does not drop below 0.5.
    engine::Screen::SetSize(900, 1600);
    GameObject* portrait = GameObject::Create("Background");
    portrait->AddComponent<BackGroundScale>();
    world.Frame();
    EXPECT_FLOAT_EQ(portrait->transform().localScale().x, 0.5f);
    // The screen size outlives this test, so the portrait size must not be left for the tests that
    // follow.
    engine::Screen::SetSize(1280, 720);
}

TEST_F(DressingTest, DayAndNightLooksFollowTheSceneName) {
    auto day = engine::Material::Create(engine::ShaderKind::Lit),
         night = engine::Material::Create(engine::ShaderKind::Unlit);
    GameObject* lamp = nullptr;
    for (const char* scene : {"SceneInGame", "SceneInGameNight"}) {
        // The builder captures local variables by reference, so it may only run while this test
        // does. Each load runs it again and points `lamp` at the new object.
        world.engine().scenes().Register(scene, [&] {
            GameObject* sign = GameObject::Create("Sign");
            // The sign always starts with the day material, so the night scene passes only if the
            // component really swaps it.
            sign->AddComponent<engine::MeshRenderer>(engine::MeshBuilder::Box({1, 1, 1}), day);
            auto* cm = sign->AddComponent<ChangeMaterial>();
            cm->dia = day;
            cm->noche = night;
            lamp = GameObject::Create("Lamp");
            lamp->AddComponent<TurnOnOffLight>();
        });
        world.engine().LoadSceneNow(scene);
        world.Frame();
        const bool isDay = std::string(scene) == "SceneInGame";
        GameObject* sign = GameObject::Find("Sign");
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->GetComponent<engine::MeshRenderer>()->sharedMaterial(), isDay ? day : night) << scene;
        EXPECT_EQ(lamp->activeSelf(), !isDay) << scene;
    }
}

} // namespace
