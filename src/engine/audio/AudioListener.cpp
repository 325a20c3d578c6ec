/*
 * Keeps one list of enabled listeners, so that when the one in charge is disabled or destroyed,
 * the one enabled before it takes over.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// Enabled listeners in the order they were enabled; the last one hears.
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> list;
    return list;
}
} // namespace

AudioListener::~AudioListener() { Unregister(); }

// NaN and infinity give full volume, not silence.
void AudioListener::setVolume(float volume) { volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f; }

AudioListener* AudioListener::Active() { return Enabled().empty() ? nullptr : Enabled().back(); }

void AudioListener::OnEnable() {
    // Removing first keeps a listener from being listed twice.
    Unregister();
    Enabled().push_back(this);
}

void AudioListener::OnDisable() { Unregister(); }

void AudioListener::Unregister() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace engine
