#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

// The music player on "MusicSource". It survives scene changes and ignores the global listener volume,
// so the sound-effects switch never touches music; the music switch sets its source's volume (1 or 0).
// Each race start plays the next in-race track in turn.
class MusicController : public engine::Component {
public:
    void setMenuMusic();
    // Plays IngameMusic[indiceIngameMusic] and moves on to the next track (back to the first after the last).
    void setInGameMusic();

    void Awake() override;
    void Start() override;

    // Scene values.
    std::shared_ptr<engine::AudioClip> MenuMusic;
    std::vector<std::shared_ptr<engine::AudioClip>> IngameMusic;
    // State.
    engine::AudioSource* m_audio = nullptr; // its own audio source, taken on start
    int indiceIngameMusic = 0;

private:
    engine::AudioSource* Source();
};
