// Through real OpenAL devices: the null driver (ALSOFT_DRIVERS=null, set by the test main) for a device
// that opens and plays, and a loopback device to read back what the mixer made of pitch, gain and position.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;
// Clips and the loopback device share this rate, so at pitch 1 one clip sample corresponds to one
// output frame.
constexpr int kRate = 44100;

// The sample count is cut to a whole number: 2 s gives 88200 samples. The wave starts at phase
// zero, so it loops without a jump when the length holds whole cycles.
std::shared_ptr<AudioClip> Sine(float hz, float seconds, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2.f * 3.14159265f * hz * static_cast<float>(i) / kRate);
    return AudioClip::FromSamples(std::move(s), kRate, "sine");
}

TEST(AudioDevice, NullDriverOpensAndSourcesPlay) {
    // A headless engine would open no device, so this one is declared windowed.
    Engine engine(EngineOptions{.headless = false});
    AudioSystem& system = engine.Add(std::make_unique<AudioSystem>());
    ASSERT_EQ(system.deviceKind(), AudioSystem::DeviceKind::Default);
    ASSERT_TRUE(system.hasDevice());

    AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = Sine(440, 2.f);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Sine(880, 2.f));
    EXPECT_EQ(system.deviceVoicesPlaying(), 0) << "AL sources start at the frame's render, parameters set";
    engine.Frame(kDt);
    // The looping clip and the one-shot each hold a device voice, hence 2. Pausing, resuming and
    // stopping below change the count at once, without another frame.
    EXPECT_EQ(system.deviceVoicesPlaying(), 2);
    source->Pause();
    EXPECT_EQ(system.deviceVoicesPlaying(), 0);
    source->UnPause();
    EXPECT_EQ(system.deviceVoicesPlaying(), 2);
    source->Stop();
    EXPECT_EQ(system.deviceVoicesPlaying(), 0);
}

// The clip lives outside the loop while each round's engine and device are torn down. The second
// round plays only if the clip does not rely on a buffer belonging to the first device.
TEST(AudioDevice, ClipsOutliveTheirDeviceAndUploadAgainOnTheNext) {
    auto clip = Sine(440, 1.f);
    for (int round = 0; round < 2; ++round) {
        Engine engine(EngineOptions{.headless = false});
        AudioSystem& system = engine.Add(std::make_unique<AudioSystem>());
        AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip = clip;
        source->Play();
        engine.Frame(kDt);
        EXPECT_EQ(system.deviceVoicesPlaying(), 1) << "round " << round;
    }
}

// One engine with a loopback device, a listener at the origin looking along +z, and a looping source.
class AudioMixTest : public ::testing::Test {
protected:
    AudioMixTest() {
        AudioSystemOptions options;
        options.loopback = true;
        options.loopbackRate = kRate;
        system = &engine.Add(std::make_unique<AudioSystem>(options));
        GameObject::Create("Main Camera")->AddComponent<AudioListener>();
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        // At 44100 samples a second, 441 Hz has a period of exactly 100 samples, so 2 s hold 882
        // whole cycles and the loop has no click to disturb the measurement.
        source->clip = Sine(441, 2.f);
        source->loop = true;
    }
    // Listener volume is static and outlives the engine, so a test that ends with it at 0 would
    // otherwise silence the next.
    ~AudioMixTest() override { AudioListener::setVolume(1.f); }

    struct Mix {
        double left = 0, right = 0; // RMS per channel
        double hz = 0;              // from upward zero crossings of the left channel
    };
    // Plays the source, lets the mixer settle past its gain ramps, and measures 0.2 s of output.
    Mix PlayAndMeasure() {
        source->Play();
        // Device sources start during the frame, once volume, pitch and position have been handed
        // over, so this must come before rendering.
        engine.Frame(kDt);
        // Samples are interleaved left and right. These first 4096 frames, about 93 ms, are
        // rendered and thrown away.
        std::vector<float> out(2 * 4096);
        system->RenderLoopback(out.data(), 4096);
        // 44100 / 5 is 8820 frames, the 0.2 s that the frequency below is divided by.
        const int frames = kRate / 5;
        out.assign(2 * static_cast<size_t>(frames), 0.f);
        EXPECT_TRUE(system->RenderLoopback(out.data(), frames));
        Mix m;
        int crossings = 0;
        for (int i = 0; i < frames; ++i) {
            float l = out[2 * static_cast<size_t>(i)], r = out[2 * static_cast<size_t>(i) + 1];
            m.left += l * l;
            m.right += r * r;
            // Counting only the step from negative to non-negative gives one crossing per cycle.
            // At 441 Hz that is 88 or 89 crossings, so 440 or 445 Hz; one crossing is worth 5 Hz.
            if (i > 0 && out[2 * static_cast<size_t>(i - 1)] < 0 && l >= 0) ++crossings;
        }
        m.left = std::sqrt(m.left / frames);
        m.right = std::sqrt(m.right / frames);
        m.hz = crossings / 0.2;
        // Stopping and running a frame lets a test measure repeatedly, each time from a fresh
        // start.
        source->Stop();
        engine.Frame(kDt);
        return m;
    }

    Engine engine; // headless, which the loopback device ignores
    // Both pointers refer to objects created through the engine and are valid only while it lives.
    AudioSystem* system = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioMixTest, LoopbackDeviceRendersTheClip) {
    ASSERT_EQ(system->deviceKind(), AudioSystem::DeviceKind::Loopback);
    Mix m = PlayAndMeasure();
    EXPECT_NEAR(m.hz, 441, 10);
    EXPECT_GT(m.left, 0.1);
    EXPECT_NEAR(m.left, m.right, 1e-3) << "a 2D sound is centred";

    // The buffer starts at 1, so a render that wrote nothing would fail the silence check too.
    std::vector<float> out(2 * 1024, 1.f);
    system->RenderLoopback(out.data(), 1024);
    for (float s : out) ASSERT_EQ(s, 0.f) << "silence once stopped";
}

TEST_F(AudioMixTest, PitchScalesTheFrequency) {
    const float pitches[] = {2.f, 0.5f, 1.5f};
    for (float pitch : pitches) {
        source->pitch = pitch;
        // The 3 percent margin covers the counting step: at pitch 0.5 it allows 6.6 Hz around
        // 220.5, more than the 5 Hz of one crossing.
        EXPECT_NEAR(PlayAndMeasure().hz, 441 * pitch, 441 * pitch * 0.03) << "pitch " << pitch;
    }
}

TEST_F(AudioMixTest, GainFollowsVolumeMuteListenerVolumeAndIgnoreListenerVolume) {
    // Later levels are divided by this one, which cancels whatever the mixer does to a centred
    // sound. The check below keeps that divisor well away from zero.
    const double reference = PlayAndMeasure().left;
    ASSERT_GT(reference, 0.1);
    struct Case {
        const char* what;
        float volume, listener;
        bool mute, ignore;
        double ratio;
    };
    // Source and listener volume multiply, so 0.5 and 0.5 give 0.25. Ignoring the listener drops
    // only its factor: the last row keeps the source's own 0.5 even with the listener at 0.
    const Case cases[] = {
        {"volume 0.5", 0.5f, 1.f, false, false, 0.5},
        {"volume 0.25", 0.25f, 1.f, false, false, 0.25},
        {"mute", 1.f, 1.f, true, false, 0},
        {"listener 0.5", 1.f, 0.5f, false, false, 0.5},
        {"listener 0.5 x volume 0.5", 0.5f, 0.5f, false, false, 0.25},
        {"listener 0", 1.f, 0.f, false, false, 0},
        {"ignore listener 0.25", 1.f, 0.25f, false, true, 1},
        {"ignore listener 0", 0.5f, 0.f, false, true, 0.5},
    };
    for (const Case& c : cases) {
        source->volume = c.volume;
        source->mute = c.mute;
        source->ignoreListenerVolume = c.ignore;
        AudioListener::setVolume(c.listener);
        EXPECT_NEAR(PlayAndMeasure().left / reference, c.ratio, 0.02) << c.what;
    }
}

TEST_F(AudioMixTest, ThreeDSoundsFallOffLinearlyAndPanByPosition) {
    source->spatialBlend = 1;
    source->minDistance = 10;
    source->maxDistance = 30;
    auto at = [&](Vector3 p) {
        source->transform().setPosition(p);
        return PlayAndMeasure();
    };
    // Straight ahead and inside minDistance, this is the full level. The next points also lie on
    // +z, so panning stays the same and the left channel alone shows the falloff, (30 - d) / 20:
    // 0.5 at 20 and 0.25 at 25.
    const double near = at({0, 0, 5}).left;
    ASSERT_GT(near, 0.05);
    EXPECT_NEAR(at({0, 0, 10}).left / near, 1.0, 0.02) << "full volume up to minDistance";
    EXPECT_NEAR(at({0, 0, 20}).left / near, 0.5, 0.02);
    EXPECT_NEAR(at({0, 0, 25}).left / near, 0.25, 0.02);
    EXPECT_LT(at({0, 0, 40}).left, 1e-4) << "silent beyond maxDistance";

    // At 5 units the source is within minDistance, so the difference between channels comes from
    // direction alone.
    Mix right = at({5, 0, 0});
    EXPECT_GT(right.right, 2 * right.left) << "+x is to the listener's right";
    Mix left = at({-5, 0, 0});
    EXPECT_GT(left.left, 2 * left.right);

    // The listener turned to face +x hears that source ahead, and the one at -z on its right.
    GameObject::Find("Main Camera")->transform().setEulerAngles({0, 90, 0});
    Mix ahead = at({5, 0, 0});
    EXPECT_NEAR(ahead.left, ahead.right, 1e-3);
    Mix behindLeft = at({0, 0, -5});
    EXPECT_GT(behindLeft.right, 2 * behindLeft.left);
}

TEST_F(AudioMixTest, HalfBlendHalvesTheFalloff) {
    source->spatialBlend = 0.5f;
    source->minDistance = 0;
    source->maxDistance = 10;
    source->transform().setPosition({0, 0, 10}); // fully attenuated in 3D
    // Half of the level ignores distance and the other half has fallen to 0 at maxDistance, so 0.5
    // x 1 + 0.5 x 0 leaves half.
    const double blended = PlayAndMeasure().left;
    source->maxDistance = 1e6f; // same place and panning, no falloff
    const double full = PlayAndMeasure().left;
    EXPECT_NEAR(blended / full, 0.5, 0.03);
}

TEST_F(AudioMixTest, DeferredClipIsMadeForTheDeviceAndStartsWhereItsPlayHeadIs) {
    std::vector<float> sine(static_cast<size_t>(2 * kRate));
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.5f * std::sin(2.f * 3.14159265f * 441.f * static_cast<float>(i) / kRate);
    // The length is stated up front, so the play head can run before the samples exist. The maker
    // captures its own copy because it runs on a worker thread.
    source->clip = AudioClip::Deferred("deferred sine", kRate, static_cast<int>(sine.size()), [sine] { return sine; });
    source->Play();
    // The worker thread makes it in well under a millisecond, but a busy machine may start it late.
    for (int i = 0; i < 5000 && !source->clip->ready(); ++i) {
        // Frames keep advancing the play head while the clip is being made, so the sound should
        // join partway in rather than at its beginning.
        engine.Frame(kDt);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(source->clip->ready()) << "the device asked for it";
    // The clip may have become ready after the last frame of the loop, so one more frame lets the
    // device start it.
    engine.Frame(kDt);
    EXPECT_EQ(system->deviceVoicesPlaying(), 1);
    EXPECT_GT(source->time(), 0.f);
    std::vector<float> out(2 * 4096);
    system->RenderLoopback(out.data(), 4096);
    double sum = 0;
    for (float s : out) sum += s * s;
    EXPECT_GT(std::sqrt(sum / static_cast<double>(out.size())), 0.1);
}

} // namespace
