#pragma once
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class AudioClip;

// Plays clips from a scene object. Works the same with or without a sound device: isPlaying and time
// follow a play head advanced by real frame time x pitch. Disabling or destroying the component stops
// everything it plays, one-shots included.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    // Starts `clip` from `time` (0 unless set before), restarting it when already playing.
    // Does nothing (with a warning) without a clip or while the component is not active and enabled.
    void Play();
    // Stops the clip and every one-shot of this source; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Fires `oneShot` once with this source's settings times `volumeScale`, over whatever already plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);

    // The clip or a one-shot is playing and not paused.
    bool isPlaying() const;
    // Seconds into the clip. Setting it while stopped sets where the next Play starts.
    float time() const;
    void setTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<AudioClip> clip; // changing it stops the clip being played
    bool loop = false;
    bool playOnAwake = true; // plays `clip` each time the component becomes enabled
    bool mute = false;
    bool ignoreListenerVolume = false;
    float volume = 1.f;
    float pitch = 1.f;         // playback speed; 0 holds the play head
    float spatialBlend = 0.f;  // 0 = 2D (no falloff, centred), 1 = 3D; from 0.5 up the sound is also panned
    float minDistance = 1.f;   // full volume up to here (3D)
    float maxDistance = 500.f; // linear falloff reaches 0 here (3D)

private:
    friend class AudioSystem;
    AudioSystem::Handle voice_;
    float startTime_ = 0;
};

} // namespace engine
