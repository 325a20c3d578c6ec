#include "content/audio/GameSounds.h"

#include "content/audio/EngineLoop.h"
#include "content/audio/MusicComposer.h"
#include "content/audio/SongBook.h"
#include "content/audio/SoundRecipes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"

#include <functional>
#include <string>

namespace content {

namespace {

void Sound(const std::string& path, std::function<audio::SoundBuffer()> make) {
    engine::Resources::Register<engine::AudioClip>(path, [path, make = std::move(make)] {
        audio::SoundBuffer buffer = make();
        const int rate = buffer.sampleRate();
        return engine::AudioClip::FromSamples(buffer.Take(), rate, path);
    });
}

// A track is made only when a device is about to play it, on a worker thread (about 0.1 s and 20 MB
// while it is made); a run without sound never makes one.
void Track(const std::string& path, const audio::SongStyle& style) {
    engine::Resources::Register<engine::AudioClip>(path, [path, &style] {
        return engine::AudioClip::Deferred(path, audio::MusicComposer::kSampleRate,
                                           static_cast<int>(audio::MusicComposer::LengthSamples(style)),
                                           [&style] { return audio::MusicComposer::Render(style).Take(); });
    });
}

} // namespace

void RegisterGameSounds() {
    using audio::SoundRecipes;
    for (int car = 0; car < 8; ++car)
        Sound("Sounds/Engine" + std::to_string(car), [car] { return audio::EngineLoop::Render(audio::EngineLoop::ForCar(car)); });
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
