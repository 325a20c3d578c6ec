#pragma once
#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the main camera: the audio system places OpenAL's listener at the
// transform of the most recently enabled listener every frame. With none, the listener stays at the origin.
class AudioListener : public Component {
public:
    ~AudioListener() override;

    // Master volume 0..1 for every source except those with ignoreListenerVolume. Kept across scenes.
    static float volume() { return volume_; }
    static void setVolume(float volume);
    // The listener in charge, nullptr when none is enabled.
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    static inline float volume_ = 1.f;
};

} // namespace engine
