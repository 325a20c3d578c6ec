#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A mono sound in memory. The samples stay on the CPU so sources keep their state (length, play head)
// without a device; the AL buffer is made the first time a device plays the clip and freed with the clip
// or with the device, whichever goes first.
class AudioClip {
public:
    // `mono` in -1..1 at `sampleRate` Hz. Never null; an empty or invalid clip has length 0 (and logs).
    static std::shared_ptr<AudioClip> FromSamples(std::vector<float> mono, int sampleRate, std::string name);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_.size()) / frequency_ : 0.f; }
    int frequency() const { return frequency_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    const std::vector<float>& samples() const { return samples_; }

private:
    friend class AudioSystem;
    struct Key {};

public:
    AudioClip(Key, std::vector<float> mono, int sampleRate, std::string name);

private:
    std::string name_;
    std::vector<float> samples_;
    int frequency_ = 0;
    // Upload state, managed by AudioSystem: the AL buffer and the life token of the device it lives on.
    unsigned int buffer_ = 0;
    std::weak_ptr<void> bufferOwner_;
};

} // namespace engine
