#include "world/MusicController.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "race/Configuration.h"

engine::AudioSource* MusicController::Source() {
    if (!m_audio) m_audio = GetComponent<engine::AudioSource>();
    return m_audio;
}

MusicController* MusicController::Instance() { return _instance.get(); }

void MusicController::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    _instance = this;
    // Game::setMusic may run before this Start (same frame, earlier in the list): have the source ready.
    Source();
}

void MusicController::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void MusicController::Start() {
    if (gameObject().destroyQueued()) return; // a duplicate on its way out
    engine::DontDestroyOnLoad(&gameObject());
    m_audio = GetComponent<engine::AudioSource>();
    if (!m_audio) {
        engine::Log::Error("MusicController: '" + gameObject().name() + "' has no audio source");
        return;
    }
    // Music has its own switch; the sound-effects volume must never mute it.
    m_audio->ignoreListenerVolume = true;
    indiceIngameMusic = 0;
    setMenuMusic();
    if (!Configuration::Instance()->getMusic()) m_audio->volume = 0;
}

void MusicController::setMenuMusic() {
    engine::AudioSource* src = Source();
    if (!src) return;
    src->clip = MenuMusic;
    src->Play();
    PreloadNextRaceTrack();
}

void MusicController::PreloadNextRaceTrack() {
    // Tracks are made when first played: the next race's is made while this music plays, so the race
    // starts with its music.
    if (IngameMusic.empty() || !engine::AudioSystem::Current()) return;
    const bool valid = indiceIngameMusic >= 0 && indiceIngameMusic < static_cast<int>(IngameMusic.size());
    engine::AudioSystem::Current()->Preload(IngameMusic[valid ? static_cast<size_t>(indiceIngameMusic) : 0]);
}

void MusicController::setInGameMusic() {
    engine::AudioSource* src = Source();
    if (!src || IngameMusic.empty()) return;
    if (indiceIngameMusic < 0 || indiceIngameMusic >= static_cast<int>(IngameMusic.size())) indiceIngameMusic = 0;
    src->clip = IngameMusic[static_cast<size_t>(indiceIngameMusic)];
    src->Play();
    indiceIngameMusic = (indiceIngameMusic + 1) % static_cast<int>(IngameMusic.size());
    PreloadNextRaceTrack();
}
