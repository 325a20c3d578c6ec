/*
 * Measures the sounds and music set up by content::RegisterGameSounds, loading them through
 * Resources and applying the level, join, brightness and rhythm figures of sound_test to their
 * samples. The tables kSounds and kMusic drive the tests, and a position in them matters as much
 * as the path, since it also picks the engine profile or the song style. Clip registers once and
 * then loads, so tests can share clips. Some tests register again on purpose, to have clips made
 * or read afresh.
 */
#include "SoundAnalysis.h"

#include "content/audio/EngineLoop.h"
#include "content/audio/GameSounds.h"
#include "content/audio/MusicComposer.h"
#include "content/audio/SongBook.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/io/CacheFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using engine::AudioClip;
using engine::Resources;
using namespace sound_test;

namespace {

// The length limits are in seconds and both ends are allowed. The loop flag sorts the sounds
// between two tests: loops must join without a click, the others must begin and end near silence.
struct Expected {
    const char* path;
    double minSeconds, maxSeconds;
    bool loop;
};

// The eight engines must stay first and in the order of their car numbers, because the engine
// tests use the car number as an index into this table.
const Expected kSounds[] = {
    {"Sounds/Engine0", 1.0, 2.0, true},      {"Sounds/Engine1", 1.0, 2.0, true},
    {"Sounds/Engine2", 1.0, 2.0, true},      {"Sounds/Engine3", 1.0, 2.0, true},
    {"Sounds/Engine4", 1.0, 2.0, true},      {"Sounds/Engine5", 1.0, 2.0, true},
    {"Sounds/Engine6", 1.0, 2.0, true},      {"Sounds/Engine7", 1.0, 2.0, true},
    {"Sounds/Horn", 0.3, 1.5, false},        {"Sounds/TrafficHorn", 0.3, 1.0, false},
    {"Sounds/Crash1", 0.8, 2.5, false},      {"Sounds/Crash2", 0.8, 2.5, false},
    {"Sounds/Crash3", 0.8, 2.5, false},      {"Sounds/Skid", 0.8, 3.0, true},
    {"Sounds/Backfire", 0.1, 0.8, false},    {"Sounds/Button", 0.02, 0.2, false},
    {"Sounds/Checkpoint", 0.5, 2.0, false},  {"Sounds/Countdown", 0.1, 0.5, false},
    {"Sounds/CountdownGo", 0.4, 1.2, false}, {"Sounds/Coins", 0.3, 1.2, false},
    {"Sounds/Police", 1.0, 4.0, true},
};

const char* const kMusic[] = {"Music/menu", "Music/tr1", "Music/tr2", "Music/tr3", "Music/tr4"};

// The argument is an index into kMusic. Index 0 is the menu and the rest pass through as race
// numbers, so Music/tr3 at index 3 gets Race(3).
const content::audio::SongStyle& StyleOf(int musicIndex) {
    return musicIndex == 0 ? content::audio::SongBook::Menu() : content::audio::SongBook::Race(musicIndex);
}

// One registration for the whole program: clips are made once and shared by the tests, as in the game.
std::shared_ptr<AudioClip> Clip(const char* path) {
    // A static inside a function is initialised on the first call, which puts the registration
    // before the first load and keeps later calls from repeating it. The comma expression gives
    // the call a value to store.
    static const bool registered = (content::RegisterGameSounds(), true);
    (void)registered;
    return Resources::Load<AudioClip>(path);
}

// A failed ASSERT leaves this helper but not the test that called it, which is why callers look at
// clip again before using it.
void ExpectHealthy(const std::shared_ptr<AudioClip>& clip, const char* path) {
    ASSERT_NE(clip, nullptr) << path;
    ASSERT_GT(clip->sampleCount(), 0) << path;
    const auto& x = Floats(clip->samples());
    // Stops at the first bad sample instead of reporting thousands. Floats divides by 32767, so
    // the lowest 16-bit value, -32768, lands just beyond -1 and fails too.
    for (std::size_t i = 0; i < x.size(); ++i)
        ASSERT_TRUE(std::isfinite(x[i]) && std::abs(x[i]) <= 1.f) << path << " sample " << i << " = " << x[i];
    // An RMS of 0.01 is -40 dB below full scale.
    EXPECT_GT(Rms(x), 0.01) << path << " is nearly silent";
}

} // namespace

TEST(SoundEffects, EveryPathLoadsAHealthyClipOfTheRightLength) {
    for (const Expected& e : kSounds) {
        const auto clip = Clip(e.path);
        ExpectHealthy(clip, e.path);
        if (!clip) continue;
        EXPECT_GE(clip->length(), e.minSeconds) << e.path;
        EXPECT_LE(clip->length(), e.maxSeconds) << e.path;
        EXPECT_EQ(clip->name(), e.path);
        // Effects are mastered to peak just under full scale: loud, never clipped.
        EXPECT_NEAR(Db(Peak(Floats(clip->samples()))), -1.0, 0.5) << e.path;
    }
}

TEST(SoundEffects, OneShotsStartAndEndInSilence) {
    for (const Expected& e : kSounds) {
        if (e.loop) continue;
        // Floats returns a new vector, so x stays valid after the temporary clip pointer is gone.
        const auto& x = Floats(Clip(e.path)->samples());
        // The start has more room than the end: 0.05 against 0.01, which is about 327 of 32767. A
        // larger last sample would drop to silence in one audible step.
        EXPECT_LT(std::abs(x.front()), 0.05f) << e.path;
        EXPECT_LT(std::abs(x.back()), 0.01f) << e.path << " is cut off";
    }
}

TEST(SoundEffects, LoopsJoinWithoutAClick) {
    for (const Expected& e : kSounds) {
        if (!e.loop) continue;
        // The limit follows the sound's own movement: with steps nearby of 0.02, a jump of 0.04 at
        // the join still passes, while a smoother sound is held to less.
        const Join j = LoopJoin(Floats(Clip(e.path)->samples()));
        EXPECT_TRUE(Seamless(j)) << e.path << ": jump " << j.jump << ", steps nearby " << j.local;
    }
}

TEST(SoundEffects, EachSoundIsItsOwn) {
    // No two recipes may collapse into the same clip (a copy-paste slip in the registration).
    std::map<std::vector<float>, std::string> seen;
    for (const Expected& e : kSounds) {
        // The samples themselves are the key. On an equal key emplace keeps the earlier entry and
        // returns it, so the message can name the sound that was there first.
        const auto [it, fresh] = seen.emplace(Floats(Clip(e.path)->samples()), e.path);
        EXPECT_TRUE(fresh) << e.path << " is identical to " << it->second;
    }
}

TEST(SoundEngines, MuscleCarsRumbleLowerThanTheSportsCars) {
    // Pontiac, Shelby, Camaro and Trans Am are V8 muscle cars; the others are smoother and higher.
    const int muscle[] = {0, 1, 5, 6};
    const int others[] = {2, 3, 4, 7};
    // The starting values lie outside the brightness range, so the first car of each group
    // replaces them. The groups may not overlap: the brightest of one must stay below the dullest
    // of the other.
    double muscleMax = 0.0, othersMin = 1e9;
    for (int car : muscle) muscleMax = std::max(muscleMax, Brightness(Floats(Clip(kSounds[car].path)->samples())));
    for (int car : others) othersMin = std::min(othersMin, Brightness(Floats(Clip(kSounds[car].path)->samples())));
    EXPECT_LT(muscleMax, othersMin);
}

TEST(SoundEngines, AWholeNumberOfEngineCyclesFitsTheLoop) {
    // Engine loops are made from firings, so a loop that is whole in cycles is periodic: the clip at
    // one cycle's offset matches itself far better than at half a firing's offset.
    for (int car = 0; car < 8; ++car) {
        const auto profile = content::audio::EngineLoop::ForCar(car);
        const auto& x = Floats(Clip(kSounds[car].path)->samples());
        // The length of one cycle in samples, possibly fractional. For example, 48000 samples
        // holding 10 cycles give 4800; with 8 cylinders a firing comes every 600 samples, and the
        // offset compared below is half of that, 300.
        const double cycle = static_cast<double>(x.size()) / content::audio::EngineLoop::CyclesInLoop(profile);
        // Correlates the loop with itself shifted by lag, wrapping past the end as looped playback
        // does. The result is 1 for a perfect repeat and falls as the two differ.
        auto similarity = [&](double lag) {
            double num = 0.0, den = 0.0;
            const auto l = static_cast<std::size_t>(std::lround(lag));
            for (std::size_t i = 0; i < x.size(); ++i) {
                num += static_cast<double>(x[i]) * x[(i + l) % x.size()];
                den += static_cast<double>(x[i]) * x[i];
            }
            return num / den;
        };
        EXPECT_GT(similarity(cycle), similarity(cycle / profile.cylinders / 2.0) + 0.2) << kSounds[car].path;
    }
}

TEST(SoundGeneration, IsDeterministic) {
    // Registering again drops the cache, so the next load makes every sound a second time.
    std::vector<std::vector<float>> first;
    // These are copies taken before the new registration, so the second set is compared with
    // samples that it cannot have replaced.
    for (const Expected& e : kSounds) first.push_back(Floats(Clip(e.path)->samples()));
    content::RegisterGameSounds();
    for (std::size_t i = 0; i < std::size(kSounds); ++i)
        EXPECT_EQ(Floats(Resources::Load<AudioClip>(kSounds[i].path)->samples()), first[i]) << kSounds[i].path;
}

TEST(MusicTracks, LoadLoopableTracksAtMusicLevels) {
    for (int m = 0; m < 5; ++m) {
        const auto clip = Clip(kMusic[m]);
        ExpectHealthy(clip, kMusic[m]);
        if (!clip) continue;
        EXPECT_GE(clip->length(), 60.f) << kMusic[m];
        EXPECT_LE(clip->length(), 90.f) << kMusic[m];
        // The composer works out the length from the style alone, so this ties the rendered audio
        // to its own song as well as to the general range.
        EXPECT_NEAR(clip->length(), content::audio::MusicComposer::LengthSeconds(StyleOf(m)), 0.01) << kMusic[m];
        const auto& x = Floats(clip->samples());
        // As plain gain, the RMS must lie between about 0.16 and 0.25, and the peak below must
        // stay at or under about 0.90.
        EXPECT_GE(Db(Rms(x)), -16.0) << kMusic[m];
        EXPECT_LE(Db(Rms(x)), -12.0) << kMusic[m];
        EXPECT_LE(Db(Peak(x)), -0.9) << kMusic[m];
        const Join j = LoopJoin(x);
        EXPECT_TRUE(Seamless(j)) << kMusic[m] << ": jump " << j.jump << ", steps nearby " << j.local;
    }
}

TEST(MusicTracks, NoStretchOfATrackFallsSilent) {
    // Every section keeps something playing: no second of any track is near-silent.
    for (const char* path : kMusic) {
        const auto clip = Clip(path);
        const auto& x = Floats(clip->samples());
        // One second in samples. The stretches do not overlap, and a remainder shorter than a
        // second at the end of the track is not measured.
        const auto second = static_cast<std::size_t>(clip->frequency());
        for (std::size_t at = 0; at + second <= x.size(); at += second)
            EXPECT_GT(Db(Rms(x, at, at + second)), -30.0) << path << " at " << at / second << " s";
    }
}

TEST(MusicTracks, PulseAtTheirTempo) {
    // Onsets (the rises of the loudness envelope) repeat every beat: their autocorrelation at the beat
    // period stands well above the lags that fall between sixteenth notes. The menu's pulse is gentler.
    for (int m = 0; m < 5; ++m) {
        const auto clip = Clip(kMusic[m]);
        const std::size_t hop = 256;
        const auto onsets = Onsets(LoudnessEnvelope(Floats(clip->samples()), hop));
        // The beat measured in envelope frames: at 120 bpm and 44100 Hz a beat is 22050 samples,
        // or 86.13 frames of 256.
        const double framesPerBeat = 60.0 / StyleOf(m).bpm * clip->frequency() / hop;
        double atBeat = -1.0;
        // The beat is seldom a whole number of frames, so the best lag within about 3 percent
        // counts. For 86.13 frames that means lags 83 to 89.
        for (auto lag = static_cast<std::size_t>(framesPerBeat * 0.97); lag <= framesPerBeat * 1.03 + 1; ++lag)
            atBeat = std::max(atBeat, Autocorrelation(onsets, lag));
        double between = -1.0;
        // Takes the strongest lag halfway between sixteenths over two beats. With 86.13 frames to
        // the beat, the first is 86.13 * 0.5 / 4 = 10.77, rounded to 11.
        for (int k = 0; k < 8; ++k)
            between = std::max(between, Autocorrelation(onsets, static_cast<std::size_t>(
                                                                    std::lround(framesPerBeat * (k + 0.5) / 4.0))));
        const bool calm = m == 0;
        EXPECT_GT(atBeat, calm ? 0.12 : 0.25) << kMusic[m];
        EXPECT_GT(atBeat - between, calm ? 0.06 : 0.2)
            << kMusic[m] << ": beat " << atBeat << ", off the grid " << between;
    }
}

TEST(MusicTracks, DifferFromEachOther) {
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b) {
            const auto& x = Floats(Clip(kMusic[a])->samples());
            const auto& y = Floats(Clip(kMusic[b])->samples());
            const auto& sa = StyleOf(a);
            const auto& sb = StyleOf(b);
            // A different key or a different tempo at least, and different audio.
            EXPECT_TRUE(sa.root != sb.root || sa.scale != sb.scale || std::abs(sa.bpm - sb.bpm) >= 4.0)
                << kMusic[a] << " vs " << kMusic[b];
            // Tracks differ in length, so the shorter one sets how much is compared.
            const std::size_t n = std::min(x.size(), y.size());
            double xy = 0.0, xx = 0.0, yy = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                xy += static_cast<double>(x[i]) * y[i];
                xx += static_cast<double>(x[i]) * x[i];
                yy += static_cast<double>(y[i]) * y[i];
            }
            // A normalised correlation with no shift: 1 for the same audio and 0 for unrelated
            // audio. The absolute value also catches a copy with its sign turned over.
            EXPECT_LT(std::abs(xy) / std::sqrt(xx * yy), 0.2) << kMusic[a] << " vs " << kMusic[b];
        }
    EXPECT_LT(content::audio::SongBook::Menu().bpm, 100.0) << "the menu is the calm one";
}

TEST(MusicGeneration, IsDeterministic) {
    for (int m = 0; m < 5; ++m) {
        // Renders directly instead of loading, so a clip that came from the cache folder is also
        // held against a fresh composition. Both sides end as 16-bit samples, which is why exact
        // equality can be asked.
        auto again = content::audio::MusicComposer::Render(StyleOf(m));
        const auto pcm = AudioClip::FromSamples(again.Take(), again.sampleRate(), "again");
        EXPECT_EQ(pcm->samples(), Clip(kMusic[m])->samples()) << kMusic[m];
    }
}

// A listening aid, not a check: writes every sound as a WAV under /tmp/tarnway-sounds and prints its
// length, peak, loudness and generation time. Run with --gtest_also_run_disabled_tests.
TEST(SoundDump, DISABLED_WriteWavs) {
    const std::filesystem::path dir = "/tmp/tarnway-sounds";
    std::filesystem::create_directories(dir);
    // Drops clips that are already loaded, so the times printed cover making them. For music the
    // time may be that of reading the cache file instead.
    content::RegisterGameSounds();
    std::vector<const char*> paths;
    for (const Expected& e : kSounds) paths.push_back(e.path);
    for (const char* m : kMusic) paths.push_back(m);
    for (const char* path : paths) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto clip = Resources::Load<AudioClip>(path);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::string file = path;
        // A slash left in the name would point into a subfolder that nobody has created.
        std::replace(file.begin(), file.end(), '/', '_');
        WriteWav((dir / (file + ".wav")).string(), Floats(clip->samples()), clip->frequency());
        std::printf("%-20s %6.2f s  %5d Hz  peak %6.2f dBFS  rms %6.2f dBFS  bright %.3f  made in %7.1f ms\n", path,
                    clip->length(), clip->frequency(), Db(Peak(Floats(clip->samples()))),
                    Db(Rms(Floats(clip->samples()))), Brightness(Floats(clip->samples())), ms);
    }
}

TEST(MusicTracks, AreKeptInTheCacheFolderAndReadBackAsComposed) {
    const auto composed = Clip("Music/tr2")->samples();
    // The name is built from the resource path with its slash turned into a dash, behind the
    // prefix music-.
    const auto file = engine::CacheFile::Dir() / "music-Music-tr2.pcm";
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    // The next registration (a later run) reads the file: proven by a sample changed in it.
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The file ends in samples stored low byte first, so 0x34 followed by 0x12 reads back as
    // 0x1234, which is 4660.
    bytes[bytes.size() - 2] = 0x34;
    bytes[bytes.size() - 1] = 0x12;
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the registration that follows.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    content::RegisterGameSounds();
    const auto read = Resources::Load<AudioClip>("Music/tr2")->samples();
    ASSERT_EQ(read.size(), composed.size());
    EXPECT_EQ(read.back(), 0x1234);
    // The last sample is left out, being the one that was changed; the rest must match what was
    // composed.
    EXPECT_TRUE(std::equal(read.begin(), read.end() - 1, composed.begin()));
    // Cut short, it is composed again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    // Drops the clip with the altered sample, which later tests would otherwise load. The equality
    // below includes the last sample, so it also shows that the edited data is gone.
    content::RegisterGameSounds();
    EXPECT_EQ(Resources::Load<AudioClip>("Music/tr2")->samples(), composed);
}
