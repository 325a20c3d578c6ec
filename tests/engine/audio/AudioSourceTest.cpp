// Playback state without a device: the play head, not a sound card, decides what "playing" means.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

using namespace engine;

namespace {

// At this step a duration in seconds times 60 is the frame count the tests expect.
constexpr float kDt = 1.f / 60.f;

// The content does not matter, since these tests look at state and timing. At 48000 samples a
// second one frame of 1/60 s covers 800 samples, so 0.5 s lasts 30 frames.
std::shared_ptr<AudioClip> Silence(float seconds, std::string name = "clip") {
    const int rate = 48000;
    return AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(seconds * rate), 0.f), rate, std::move(name));
}

class AudioStateTest : public ::testing::Test {
protected:
    AudioStateTest() { system = &engine.Add(std::make_unique<AudioSystem>(options)); }

    // The clip may be null, which the refusal test relies on. The returned pointer is not owned by
    // the caller and dies with its object.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, std::string name = "speaker") {
        auto* source = GameObject::Create(std::move(name))->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }
    // Frames run until the source stops, up to `limit`.
    int FramesUntilStopped(AudioSource& source, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(kDt);
            if (!source.isPlaying()) return i;
        }
        return -1;
    }

    // Declared before the system is built from it and left at its defaults, so device choice
    // follows the headless engine.
    AudioSystemOptions options;
    Engine engine; // headless: no device
    AudioSystem* system = nullptr;
};

TEST_F(AudioStateTest, HeadlessEngineOpensNoDevice) {
    EXPECT_EQ(system->deviceKind(), AudioSystem::DeviceKind::None);
    EXPECT_FALSE(system->hasDevice());
    EXPECT_EQ(system->voiceCount(), 32);
    EXPECT_EQ(AudioSystem::Current(), system);
}

TEST_F(AudioStateTest, NonLoopingClipEndsAfterLengthOverPitch) {
    struct Case {
        float length, pitch;
        int frames; // frames of 1/60 s until isPlaying turns false
    };
    // Frames are length / pitch x 60, rounded up: 1 s at pitch 1.5 gives 40, and 0.01 s is 0.6 of
    // a frame, so it ends on the first.
    const Case cases[] = {{0.5f, 1.f, 30}, {0.5f, 2.f, 15}, {0.5f, 0.5f, 60}, {1.f, 1.5f, 40}, {0.01f, 1.f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + " pitch " + std::to_string(c.pitch));
        AudioSource* source = MakeSource(Silence(c.length));
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->isPlaying()) << "playing from the moment Play is called";
        EXPECT_EQ(FramesUntilStopped(*source), c.frames);
        EXPECT_EQ(system->activeVoiceCount(), 0) << "the voice goes back to the pool";
        // Removing the object at once keeps finished sources from piling up across rows.
        DestroyImmediate(&source->gameObject());
    }
}

TEST_F(AudioStateTest, TimeFollowsThePlayHeadAndWrapsWhenLooping) {
    AudioSource* source = MakeSource(Silence(0.5f));
    source->loop = true;
    source->Play();
    engine.RunFrames(12, kDt);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    engine.RunFrames(300, kDt);
    EXPECT_TRUE(source->isPlaying()) << "a loop keeps playing";
    // 312 frames are 5.2 s, which is ten whole passes of 0.5 s plus 0.2. The margin is wider than
    // above because rounding adds up over the extra frames.
    EXPECT_NEAR(source->time(), std::fmod(312 * kDt, 0.5f), 1e-3f);
    EXPECT_LT(source->time(), 0.5f);

    // The head stands at 0.2 s, so 0.3 s or about 18 frames remain. The limit of 40 leaves room,
    // and a result above 0 rules out the -1 of a source that never stopped.
    source->loop = false; // a loop let go finishes its current pass
    EXPECT_GT(FramesUntilStopped(*source, 40), 0);
}

TEST_F(AudioStateTest, ZeroPitchHoldsThePlayHead) {
    AudioSource* source = MakeSource(Silence(0.1f));
    // With no advance per frame the head cannot reach the end, although 100 frames are far longer
    // than the 0.1 s clip.
    source->pitch = 0;
    source->Play();
    engine.RunFrames(100, kDt);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.f);
}

TEST_F(AudioStateTest, TimeSetBeforePlayIsWherePlayStarts) {
    AudioSource* source = MakeSource(Silence(0.5f));
    // Half of the clip is left, so the first Play lasts 15 frames. The start position is used up
    // by it, and the next Play runs the full 30.
    source->setTime(0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->Play();
    EXPECT_EQ(FramesUntilStopped(*source), 15);
    source->Play(); // and only that Play
    EXPECT_EQ(FramesUntilStopped(*source), 30);
}

TEST_F(AudioStateTest, PlayAgainRestartsOnTheSameVoice) {
    AudioSource* source = MakeSource(Silence(0.5f));
    source->Play();
    engine.RunFrames(20, kDt);
    // Playing again rewinds the running voice instead of taking a second one, so a full 30 frames
    // follow, not the 10 that were left.
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.f);
    EXPECT_EQ(system->activeVoiceCount(), 1);
    EXPECT_EQ(FramesUntilStopped(*source), 30);
}

TEST_F(AudioStateTest, StopEndsAtOnceAndRewinds) {
    AudioSource* source = MakeSource(Silence(2.f));
    source->loop = true;
    source->Play();
    // The one-shot takes a second voice, so a Stop that ended only the main clip would leave one
    // active.
    source->PlayOneShot(Silence(1.f, "shot"));
    engine.RunFrames(5, kDt);
    source->Stop();
    // No frame runs between Stop and these checks: the state, the play head and the voices must
    // all be reset by the call itself.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.f);
    EXPECT_EQ(system->activeVoiceCount(), 0) << "Stop also ends the source's one-shots";
}

TEST_F(AudioStateTest, PauseHoldsTimeAndUnPauseResumes) {
    AudioSource* source = MakeSource(Silence(0.5f));
    source->Play();
    engine.RunFrames(10, kDt);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Read after pausing, so the 100 frames that follow must leave exactly this value.
    const float held = source->time();
    engine.RunFrames(100, kDt);
    EXPECT_FLOAT_EQ(source->time(), held);
    EXPECT_EQ(system->activeVoiceCount(), 1) << "a paused source keeps its voice";
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 10 of the 30 frames were played before the pause, so 20 remain; the paused frames do not
    // count.
    EXPECT_EQ(FramesUntilStopped(*source), 20);
}

TEST_F(AudioStateTest, OneShotPlaysOverTheClipAndEndsOnItsOwn) {
    AudioSource* source = MakeSource(Silence(1.f));
    // Play has not been called, so the source's own 1 s clip stays silent and the 15 frames are
    // those of the 0.25 s shot.
    source->PlayOneShot(Silence(0.25f, "shot"));
    EXPECT_TRUE(source->isPlaying()) << "a one-shot counts as playing";
    EXPECT_EQ(FramesUntilStopped(*source), 15);

    source->loop = true;
    source->Play();
    source->PlayOneShot(Silence(0.25f, "shot"), 0.5f);
    source->PlayOneShot(Silence(0.25f, "shot"), 0.5f);
    // The loop holds one voice and each shot another, even though both shots come from the same
    // source.
    EXPECT_EQ(system->activeVoiceCount(), 3) << "one-shots take voices of their own";
    // Both shots last 15 frames and give back their voices, leaving just the loop.
    engine.RunFrames(15, kDt);
    EXPECT_EQ(system->activeVoiceCount(), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioStateTest, DisablingDeactivatingOrDestroyingStopsTheSound) {
    // Both sounds last 5 s, so a count of 0 after two frames can only come from the act under
    // test, not from a natural end. Each act starts with a fresh source.
    auto check = [&](const char* what, auto&& act) {
        SCOPED_TRACE(what);
        AudioSource* source = MakeSource(Silence(5.f));
        source->Play();
        source->PlayOneShot(Silence(5.f));
        engine.Frame(kDt);
        ASSERT_EQ(system->activeVoiceCount(), 2);
        // Some acts destroy the source, so afterwards only the system's voice count is read, never
        // the pointer.
        act(*source);
        // The count is read after a frame, which leaves room for an act whose cleanup is finished
        // during the frame.
        engine.Frame(kDt);
        EXPECT_EQ(system->activeVoiceCount(), 0);
    };
    check("disable", [](AudioSource& s) {
        // A disabled source still exists, so it can be asked directly, and it must be silent
        // before any frame runs.
        s.setEnabled(false);
        EXPECT_FALSE(s.isPlaying());
    });
    check("deactivate", [](AudioSource& s) { s.gameObject().SetActive(false); });
    check("destroy object", [](AudioSource& s) { Destroy(&s.gameObject()); });
    check("destroy component", [](AudioSource& s) { Destroy(&s); });
    check("scene teardown", [](AudioSource& s) { s.gameObject().world().DestroyScene(); });
}

TEST_F(AudioStateTest, PlayOnAwakeStartsWhenEnabled) {
    AudioSource* source = nullptr;
    {
        // The scope holds back the start of what is built inside it, so clip and loop can be set
        // first. The source is silent within the braces and playing right after them.
        BuildScope scope;
        source = GameObject::Create("engine")->AddComponent<AudioSource>();
        source->clip = Silence(1.f);
        source->loop = true;
        EXPECT_FALSE(source->isPlaying());
    }
    EXPECT_TRUE(source->isPlaying());
    // Deactivating ends the sound, so the check after reactivation sees a new start.
    source->gameObject().SetActive(false);
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "re-enabling plays again";

    AudioSource* quiet = nullptr;
    {
        BuildScope scope;
        quiet = GameObject::Create("quiet")->AddComponent<AudioSource>();
        quiet->clip = Silence(1.f);
        // Playing on awake is on by default, as the first source shows, so it has to be turned off
        // before the scope closes.
        quiet->playOnAwake = false;
    }
    // A frame is run so that a delayed start would be noticed as well.
    engine.Frame(kDt);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioStateTest, PlayWithoutClipOrWhileDisabledIsRefusedWithAWarning) {
    LogCapture log;
    AudioSource* source = MakeSource(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip"));

    // With a clip in place, being disabled is the only reason left to refuse.
    source->clip = Silence(1.f);
    source->setEnabled(false);
    source->Play();
    source->PlayOneShot(Silence(1.f));
    EXPECT_FALSE(source->isPlaying());
    // Play and PlayOneShot each log their own warning, hence 2.
    EXPECT_EQ(log.Count("disabled audio source"), 2);
    EXPECT_EQ(system->activeVoiceCount(), 0);
}

TEST_F(AudioStateTest, SwappingTheClipStopsTheOldOne) {
    AudioSource* source = MakeSource(Silence(1.f));
    source->Play();
    source->clip = Silence(1.f, "other");
    // The source counts as stopped as soon as the clip changes. The pool is checked only after a
    // frame, so the old voice may be given back there.
    EXPECT_FALSE(source->isPlaying());
    engine.Frame(kDt);
    EXPECT_EQ(system->activeVoiceCount(), 0);
}

TEST(AudioVoicePool, ExhaustedPoolCutsTheQuietestThenOldestOneShot) {
    Engine engine;
    AudioSystemOptions options;
    // A pool of four is filled exactly by the first four shots, so the fifth has to push one out.
    options.voices = 4;
    AudioSystem& system = engine.Add(std::make_unique<AudioSystem>(options));
    auto clip = Silence(2.f);
    // Sources 1 and 3 tie at 0.2 as the quietest, which lets age decide; source 1 started earlier
    // and is the one cut.
    const float scales[] = {0.9f, 0.2f, 0.5f, 0.2f};
    AudioSource* sources[5];
    // The fifth source is created now but stays silent until the pool is full.
    for (int i = 0; i < 5; ++i) sources[i] = GameObject::Create("s" + std::to_string(i))->AddComponent<AudioSource>();
    for (int i = 0; i < 4; ++i) sources[i]->PlayOneShot(clip, scales[i]);
    engine.Frame(kDt);
    ASSERT_EQ(system.activeVoiceCount(), 4);

    sources[4]->PlayOneShot(clip);
    // The newcomer takes over the voice that was cut, so the count stays at the pool's size.
    EXPECT_EQ(system.activeVoiceCount(), 4);
    const bool expected[] = {true, false, true, true, true}; // the older of the two quietest went
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sources[i]->isPlaying(), expected[i]) << "source " << i;

    // Muted or far-away voices count as the quietest.
    sources[0]->mute = true;
    // A frame runs between muting and the next shot, so the pool chooses with the mute in force.
    engine.Frame(kDt);
    sources[1]->PlayOneShot(clip);
    // Source 0 had the loudest scale of the first four, 0.9. Had muting not counted, source 3 at
    // 0.2 would have been cut instead.
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[1]->isPlaying());
}

TEST(AudioVoicePool, LoopsAreNeverCut) {
    Engine engine;
    AudioSystemOptions options;
    options.voices = 2;
    AudioSystem& system = engine.Add(std::make_unique<AudioSystem>(options));
    AudioSource* a = GameObject::Create("a")->AddComponent<AudioSource>();
    AudioSource* b = GameObject::Create("b")->AddComponent<AudioSource>();
    // Two loops take both voices, leaving nothing that may be cut.
    for (AudioSource* s : {a, b}) {
        s->clip = Silence(1.f);
        s->loop = true;
        s->Play();
    }
    LogCapture log;
    a->PlayOneShot(Silence(1.f, "horn"));
    // The new shot is dropped and the warning names its clip; both loops go on.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'horn'"));
    EXPECT_EQ(system.activeVoiceCount(), 2);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    b->Stop();
    // Stopping b freed its voice at once, so the same shot now fits without a frame in between.
    a->PlayOneShot(Silence(1.f, "horn"));
    EXPECT_EQ(system.activeVoiceCount(), 2) << "a freed voice is taken again";
}

TEST(AudioSystemSetup, HeadlessFlagWinsOverAWindowedEngine) {
    Engine engine(EngineOptions{.headless = false});
    AudioSystemOptions options;
    // A windowed engine alone would lead to a device; this option overrides it.
    options.headless = true;
    AudioSystem& system = engine.Add(std::make_unique<AudioSystem>(options));
    EXPECT_EQ(system.deviceKind(), AudioSystem::DeviceKind::None);
}

TEST(AudioSystemSetup, SourcesWithoutAnAudioSystemStaySilent) {
    // No audio system is added, so there is no pool to give a voice. Both calls are harmless, and
    // the source neither plays nor advances its head.
    Engine engine;
    AudioSource* source = GameObject::Create("lonely")->AddComponent<AudioSource>();
    source->clip = Silence(1.f);
    source->Play();
    source->PlayOneShot(source->clip);
    engine.Frame(kDt);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.f);
}

TEST(AudioListenerVolume, ClampsToZeroOne) {
    // Each pair is the value set and the value read back; the ends 0 and 1 themselves are kept.
    const float cases[][2] = {{0.5f, 0.5f}, {-1.f, 0.f}, {2.f, 1.f}, {0.f, 0.f}, {1.f, 1.f}};
    for (auto& c : cases) {
        AudioListener::setVolume(c[0]);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c[1]) << c[0];
    }
    // The volume is static, so it goes back to full for later tests.
    AudioListener::setVolume(1.f);
}

TEST(AudioClip, LengthAndSanitisedSamples) {
    // Four samples at 4 Hz make 1 s. Values are limited to -1..1, scaled by 32767 and rounded: 0.5
    // gives 16383.5 and so 16384, while -3 becomes -32767. NaN has no place in that range and
    // turns into 0.
    auto clip = AudioClip::FromSamples({0.5f, 2.f, -3.f, NAN}, 4, "odd");
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{16384, 32767, -32767, 0}));
    LogCapture log;
    // A rate of 0 would mean dividing by zero for the length, so the clip reports 0 s and logs an
    // error with its name.
    auto bad = AudioClip::FromSamples({0.1f}, 0, "bad");
    EXPECT_FLOAT_EQ(bad->length(), 0.f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'bad'"));
}

} // namespace

namespace {

// A deferred clip of `n` samples at 100 Hz whose maker counts its calls.
std::shared_ptr<AudioClip> Counted(std::shared_ptr<std::atomic<int>> calls, int n, int made) {
    // n is the length the clip promises and made is how many samples the maker returns, so a test
    // can let them differ. The counter is shared, so the maker may outlive the test's own handle,
    // and atomic, since a maker can run on a worker thread.
    return AudioClip::Deferred("deferred", 100, n, [calls, made] {
        ++*calls;
        return std::vector<float>(static_cast<size_t>(made), 0.25f);
    });
}

TEST_F(AudioStateTest, DeferredClipPlaysWithoutBeingMadeWhenThereIsNoDevice) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto clip = Counted(calls, 50, 50);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(clip->ready());
    AudioSource* source = MakeSource(clip);
    // Even an explicit preload leaves the maker uncalled here, because no device will ever need
    // the samples.
    system->Preload(clip);
    source->Play();
    EXPECT_EQ(FramesUntilStopped(*source), 30) << "the play head runs on the known length";
    EXPECT_EQ(*calls, 0) << "nothing needed the samples";
    EXPECT_FALSE(clip->ready());
}

TEST(AudioClipDeferred, MakesItsSamplesOnceWhicheverWayTheyAreAskedFor) {
    // One round prepares the clip beforehand, twice; the other lets the first read of the samples
    // do the work.
    for (bool prepareFirst : {false, true}) {
        auto calls = std::make_shared<std::atomic<int>>(0);
        auto clip = Counted(calls, 4, 4);
        if (prepareFirst) {
            clip->Prepare();
            clip->Prepare();
        }
        // 0.25 x 32767 is 8191.75, which rounds to 8192.
        EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>(4, 8192))) << prepareFirst;
        EXPECT_TRUE(clip->ready());
        clip->Prepare();
        EXPECT_EQ(clip->samples().size(), 4u);
        // Repeated Prepare calls and reads all reuse the first result, so the maker has run once.
        EXPECT_EQ(*calls, 1) << prepareFirst;
    }
}

TEST(AudioClipDeferred, KeepsTheLengthItWasGivenWhenTheMakerReturnsAnother) {
    LogCapture log;
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto shorter = Counted(calls, 6, 3);
    // The clip promised 6 samples and got 3, so the rest is filled with silence; a length already
    // used for timing must not change.
    EXPECT_EQ(shorter->samples(), (std::vector<std::int16_t>{8192, 8192, 8192, 0, 0, 0}));
    auto longer = Counted(calls, 2, 5);
    // The other way round, 5 samples are cut to the promised 2.
    EXPECT_EQ(longer->samples(), (std::vector<std::int16_t>{8192, 8192}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "3 samples, 6 expected"));
    // Without a maker the promised 10 samples could never exist, so the clip has no length at all.
    EXPECT_EQ(AudioClip::Deferred("no maker", 100, 10, nullptr)->length(), 0.f);
}

} // namespace
