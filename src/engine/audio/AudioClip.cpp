#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/core/Platform.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

namespace {

// A NaN would poison the mixer for every voice sharing the device; anything past full scale clips.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& mono) {
    std::vector<std::int16_t> pcm(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float s = std::isfinite(mono[i]) ? std::clamp(mono[i], -1.f, 1.f) : 0.f;
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.f));
    }
    return pcm;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> mono, int sampleRate, std::string name) {
    if (sampleRate <= 0) {
        Log::Error("AudioClip '" + name + "': sample rate " + std::to_string(sampleRate) + " is invalid");
        mono.clear();
        sampleRate = 0;
    }
    auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, static_cast<int>(mono.size()));
    clip->samples_ = ToPcm16(mono);
    clip->ready_.store(true, std::memory_order_release);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int sampleRate, int sampleCount,
                                               std::function<std::vector<float>()> make) {
    if (sampleRate <= 0 || sampleCount < 0 || !make) {
        Log::Error("AudioClip '" + name + "': deferred clip of " + std::to_string(sampleCount) + " samples at " +
                   std::to_string(sampleRate) + " Hz is invalid");
        return FromSamples({}, 0, std::move(name));
    }
    auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), sampleRate, sampleCount);
    clip->make_ = std::move(make);
    return clip;
}

AudioClip::AudioClip(Key, std::string name, int sampleRate, int sampleCount)
    : name_(std::move(name)), frequency_(sampleRate), sampleCount_(sampleCount) {}

AudioClip::~AudioClip() {
    if (worker_.valid()) worker_.wait();
    // The device's token is alive only while its context is, so the delete goes to the right context.
    if (buffer_ != 0 && !bufferOwner_.expired()) {
        ALuint b = buffer_;
        alDeleteBuffers(1, &b);
    }
}

void AudioClip::Make() const {
    // One clip made at a time: making one takes several times its own size while it lasts (a track's
    // parts are mixed in buffers of their own), and two at once would add up.
    static std::mutex making;
    std::lock_guard one(making);
    std::vector<float> mono = make_();
    make_ = nullptr; // what it captured goes with it
    if (mono.size() != static_cast<std::size_t>(sampleCount_)) {
        // Sources were told the length already: keep it.
        Log::Error("AudioClip '" + name_ + "': made " + std::to_string(mono.size()) + " samples, " +
                   std::to_string(sampleCount_) + " expected");
        mono.resize(static_cast<std::size_t>(sampleCount_), 0.f);
    }
    samples_ = ToPcm16(mono);
    mono = {};
#ifdef __GLIBC__
    // The allocator keeps what the making freed (in the worker's own arena, too): hand it back.
    malloc_trim(0);
#endif
    ready_.store(true, std::memory_order_release);
}

void AudioClip::Prepare() {
    std::lock_guard lock(start_);
    if (ready() || worker_.valid()) return;
#if TARNWAY_HAS_THREADS
    worker_ = std::async(std::launch::async, [this] { Make(); });
#else
    Make(); // a platform with one thread makes them now, still ahead of the first play
#endif
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (ready()) return samples_;
    std::unique_lock lock(start_);
    if (worker_.valid()) {
        lock.unlock();
        worker_.wait();
    } else if (!ready()) {
        Make();
    }
    return samples_;
}

} // namespace engine
