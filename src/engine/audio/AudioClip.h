#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A mono sound in memory, as 16-bit samples (what the device plays; half the memory of floats). The
// samples stay on the CPU so sources keep their state (length, play head) without a device; the AL
// buffer is made the first time a device plays the clip and freed with the clip or with the device,
// whichever goes first.
// A deferred clip knows its length at once but makes its samples only when they are needed: when a
// device is about to play it (on a worker thread, started by Prepare) or when samples() asks. A run
// without a device never makes them.
class AudioClip {
public:
    // `mono` in -1..1 at `sampleRate` Hz. Never null; an empty or invalid clip has length 0 (and logs).
    static std::shared_ptr<AudioClip> FromSamples(std::vector<float> mono, int sampleRate, std::string name);
    // `make` returns `sampleCount` samples in -1..1 and is called at most once, on any thread; what it
    // returns of another length is cut or padded with silence (and logged). Never null.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int sampleRate, int sampleCount,
                                               std::function<std::vector<float>()> make);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? static_cast<float>(sampleCount_) / frequency_ : 0.f; }
    int frequency() const { return frequency_; }
    int sampleCount() const { return sampleCount_; }
    // The samples, full scale ±32767. Makes a deferred clip's samples first, waiting for a worker that
    // is already at it. Main thread only.
    const std::vector<std::int16_t>& samples() const;

    // Starts making a deferred clip's samples on a worker thread; nothing when they are made or under way.
    void Prepare();
    // The samples are there (always, for a clip made from samples).
    bool ready() const { return ready_.load(std::memory_order_acquire); }

private:
    friend class AudioSystem;
    struct Key {};

public:
    AudioClip(Key, std::string name, int sampleRate, int sampleCount);

private:
    void Make() const;

    std::string name_;
    int frequency_ = 0;
    int sampleCount_ = 0;
    mutable std::vector<std::int16_t> samples_;
    mutable std::function<std::vector<float>()> make_;
    mutable std::atomic<bool> ready_{false};
    mutable std::mutex start_;
    mutable std::future<void> worker_;
    // Upload state, managed by AudioSystem: the AL buffer and the life token of the device it lives on.
    unsigned int buffer_ = 0;
    std::weak_ptr<void> bufferOwner_;
};

} // namespace engine
