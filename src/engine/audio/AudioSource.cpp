/*
 * Checks a scene object's playback requests and passes them to the current AudioSystem, which owns
 * the voices. The component keeps just a handle to its main voice and a start time for when no
 * voice is live. Play stores the handle it gets back, while one-shots are reached afterwards
 * through their owner. Without an AudioSystem, requests do nothing and queries report a stopped
 * source.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
AudioSystem* System(const GameObject& go) {
    AudioSystem* system = AudioSystem::Current();
    // Shared by all sources, so a missing system is logged once and not on each Play.
    static bool warned = false;
    if (!system && !warned) {
        warned = true;
        Log::Warning("audio: no AudioSystem; '" + go.name() + "' and every later source stay silent");
    }
    return system;
}
} // namespace

// Voices point back to their owner with a raw pointer, so they must be released before this object
// goes away.
AudioSource::~AudioSource() {
    if (AudioSystem* system = AudioSystem::Current()) system->StopOwner(*this);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': cannot play a disabled audio source");
        return;
    }
    AudioSystem* system = System(gameObject());
    if (!system) return;
    // Passing the old handle restarts a live voice in its own slot; a stale handle makes
    // StartVoice take another one.
    voice_ = system->StartVoice(*this, voice_, clip, false, 1.f, startTime_);
    startTime_ = 0;
}

void AudioSource::Stop() {
    startTime_ = 0;
    if (AudioSystem* system = AudioSystem::Current()) system->StopOwner(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* system = AudioSystem::Current()) system->PauseOwner(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = AudioSystem::Current()) system->PauseOwner(*this, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': PlayOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': cannot play a disabled audio source");
        return;
    }
    // The empty handle forces a separate voice, so one-shots overlap the clip and each other.
    if (AudioSystem* system = System(gameObject()))
        system->StartVoice(*this, {}, oneShot, true, std::max(0.f, volumeScale), 0.f);
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = AudioSystem::Current();
    return system && system->OwnerPlaying(*this, voice_);
}

float AudioSource::time() const {
    AudioSystem* system = AudioSystem::Current();
    if (const AudioSystem::Voice* v = system ? system->Get(voice_) : nullptr) return static_cast<float>(v->head);
    return startTime_;
}

void AudioSource::setTime(float seconds) {
    seconds = std::max(0.f, seconds);
    AudioSystem* system = AudioSystem::Current();
    // A live voice is moved at once; otherwise the value waits in startTime_ for the next Play to
    // use up.
    if (system && system->Get(voice_))
        system->SetVoiceTime(voice_, seconds);
    else
        startTime_ = seconds;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
