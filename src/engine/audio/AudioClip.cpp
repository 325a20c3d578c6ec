#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> mono, int sampleRate, std::string name) {
    if (sampleRate <= 0) {
        Log::Error("AudioClip '" + name + "': sample rate " + std::to_string(sampleRate) + " is invalid");
        mono.clear();
        sampleRate = 0;
    }
    // A NaN would poison the mixer for every voice sharing the device.
    for (float& s : mono) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
    return std::make_shared<AudioClip>(Key{}, std::move(mono), sampleRate, std::move(name));
}

AudioClip::AudioClip(Key, std::vector<float> mono, int sampleRate, std::string name)
    : name_(std::move(name)), samples_(std::move(mono)), frequency_(sampleRate) {}

AudioClip::~AudioClip() {
    // The device's token is alive only while its context is, so the delete goes to the right context.
    if (buffer_ != 0 && !bufferOwner_.expired()) {
        ALuint b = buffer_;
        alDeleteBuffers(1, &b);
    }
}

} // namespace engine
