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
// Each race start plays the next in-race track in turn. Only the first music player lives: a second one
// created by a later scene removes its own object at once.
class MusicController : public engine::Component {
public:
    void setMenuMusic();
    // Plays IngameMusic[indiceIngameMusic] and moves on to the next track (back to the first after the last).
    void setInGameMusic();

    // The live music player; null when none.
    static MusicController* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Scene values.
    std::shared_ptr<engine::AudioClip> MenuMusic;
    std::vector<std::shared_ptr<engine::AudioClip>> IngameMusic;
    // State.
    engine::AudioSource* m_audio = nullptr; // its own audio source, taken on start
    int indiceIngameMusic = 0;

private:
    engine::AudioSource* Source();
    void PreloadNextRaceTrack();
    static inline engine::Ref<MusicController> _instance;
};
