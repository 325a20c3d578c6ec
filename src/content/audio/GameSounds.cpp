#include "content/audio/GameSounds.h"

#include "content/audio/EngineLoop.h"
#include "content/audio/MusicComposer.h"
#include "content/audio/SongBook.h"
#include "content/audio/SoundRecipes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/io/CacheFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace content {

namespace {

void Sound(const std::string& path, std::function<audio::SoundBuffer()> make) {
    // The factory keeps its own path and recipe, since it can run long after both parameters are
    // gone.
    engine::Resources::Register<engine::AudioClip>(path, [path, make = std::move(make)] {
        audio::SoundBuffer buffer = make();
        // The rate comes from the buffer because the recipe decides it; music, for one, renders at
        // 22050 Hz.
        const int rate = buffer.sampleRate();
        return engine::AudioClip::FromSamples(buffer.Take(), rate, path);
    });
}

// A track as an earlier run composed it, from the cache folder; empty when there is none of this version.
std::vector<float> CachedTrack(const std::string& name, const std::string& version, std::size_t length) {
    std::string bytes;
    if (!engine::CacheFile::Read(name, version, bytes) || bytes.size() != length * sizeof(std::int16_t)) return {};
    std::vector<float> mono(length);
    for (std::size_t i = 0; i < length; ++i) {
        std::int16_t v = 0;
        std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
        mono[i] = static_cast<float>(v) / 32767.f; // turns back into the same 16-bit sample
    }
    return mono;
}

// A track is made only when a device is about to play it, on a worker thread; a run without sound never
// makes one. Composing takes about 0.1 s and some 70 MB while it lasts, so the 16-bit result is kept in
// the cache folder and later runs read it back.
void Track(const std::string& path, const audio::SongStyle& style) {
    engine::Resources::Register<engine::AudioClip>(path, [path, &style] {
        const std::size_t length = audio::MusicComposer::LengthSamples(style);
        return engine::AudioClip::Deferred(
            path, audio::MusicComposer::kSampleRate, static_cast<int>(length), [path, &style, length] {
                std::string name = "music-" + path + ".pcm";
                std::replace(name.begin(), name.end(), '/', '-');
                char version[96];
                std::snprintf(version, sizeof version, "%d-%zu-%g-%llu", audio::MusicComposer::kVersion, length,
                              style.bpm, static_cast<unsigned long long>(style.seed));
                std::vector<float> mono = CachedTrack(name, version, length);
                if (!mono.empty()) return mono;
                mono = audio::MusicComposer::Render(style).Take();
                std::string bytes(mono.size() * sizeof(std::int16_t), '\0');
                const auto pcm = engine::AudioClip::FromSamples(mono, audio::MusicComposer::kSampleRate, path);
                std::memcpy(bytes.data(), pcm->samples().data(), bytes.size());
                engine::CacheFile::Write(name, version, bytes);
                return mono;
            });
    });
}

} // namespace

void RegisterGameSounds() {
    using audio::SoundRecipes;
    for (int car = 0; car < 8; ++car)
        Sound("Sounds/Engine" + std::to_string(car),
              [car] { return audio::EngineLoop::Render(audio::EngineLoop::ForCar(car)); });
    Sound("Sounds/Horn", SoundRecipes::Horn);
    Sound("Sounds/TrafficHorn", SoundRecipes::TrafficHorn);
    for (int variant = 0; variant < 3; ++variant)
        Sound("Sounds/Crash" + std::to_string(variant + 1), [variant] { return SoundRecipes::Crash(variant); });
    Sound("Sounds/Skid", SoundRecipes::Skid);
    Sound("Sounds/Backfire", SoundRecipes::Backfire);
    Sound("Sounds/Button", SoundRecipes::Button);
    Sound("Sounds/Checkpoint", SoundRecipes::Checkpoint);
    Sound("Sounds/Countdown", [] { return SoundRecipes::Countdown(false); });
    Sound("Sounds/CountdownGo", [] { return SoundRecipes::Countdown(true); });
    Sound("Sounds/Coins", SoundRecipes::Coins);
    Sound("Sounds/Police", SoundRecipes::Police);
    Track("Music/menu", audio::SongBook::Menu());
    for (int track = 1; track <= 4; ++track) Track("Music/tr" + std::to_string(track), audio::SongBook::Race(track));
}

} // namespace content
