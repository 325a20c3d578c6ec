/*
 * Does the sample arithmetic for a sound under construction: callers add single samples or whole
 * buffers, fade the ends, then call Master. Whether a position outside the buffer wraps or is
 * dropped depends on the loop flag fixed at construction. Master belongs last because it measures
 * the finished samples before it sets the gain.
 */
#include "content/audio/SoundBuffer.h"

#include "content/audio/Limiter.h"
#include "content/audio/SynthMath.h"

#include <algorithm>
#include <cmath>

namespace content::audio {

// A zero or negative rate falls back to 44100, so seconds() has a valid divisor.
SoundBuffer::SoundBuffer(int sampleRate, std::size_t length, bool loop)
    : sampleRate_(sampleRate > 0 ? sampleRate : 44100), loop_(loop), samples_(length, 0.f) {}

SoundBuffer SoundBuffer::Seconds(int sampleRate, double seconds, bool loop) {
    return SoundBuffer(sampleRate, static_cast<std::size_t>(std::max(0.0, std::round(seconds * sampleRate))), loop);
}

void SoundBuffer::Add(std::int64_t index, float value) {
    const auto n = static_cast<std::int64_t>(samples_.size());
    if (n == 0) return;
    if (index < 0 || index >= n) {
        if (!loop_) return;
        index %= n;
        // The C++ remainder keeps the sign: with n = 10, index -3 gives -3 and then 7.
        if (index < 0) index += n;
    }
    samples_[static_cast<std::size_t>(index)] += value;
}

void SoundBuffer::Mix(std::span<const float> source, std::int64_t offset, float gain) {
    const auto n = static_cast<std::int64_t>(samples_.size());
    const auto m = static_cast<std::int64_t>(source.size());
    if (n == 0 || m == 0) return;
    if (!loop_) {
        // A negative offset skips the start of the source: at -3 the first sample used is
        // source[3], and it lands on index 0.
        const std::int64_t from = std::max<std::int64_t>(0, -offset);
        const std::int64_t to = std::min(m, n - offset);
        for (std::int64_t i = from; i < to; ++i)
            samples_[static_cast<std::size_t>(offset + i)] += gain * source[static_cast<std::size_t>(i)];
        return;
    }
    std::int64_t at = offset % n;
    if (at < 0) at += n;
    for (std::int64_t i = 0; i < m; ++i) {
        samples_[static_cast<std::size_t>(at)] += gain * source[static_cast<std::size_t>(i)];
        if (++at == n) at = 0;
    }
}

float SoundBuffer::Peak() const {
    float p = 0.f;
    for (float s : samples_) p = std::max(p, std::abs(s));
    return p;
}

float SoundBuffer::Rms() const {
    if (samples_.empty()) return 0.f;
    double sum = 0.0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

void SoundBuffer::Scale(float gain) {
    for (float& s : samples_) s *= gain;
}

void SoundBuffer::FadeIn(double seconds) {
    const std::size_t n = std::min(samples_.size(), static_cast<std::size_t>(seconds * sampleRate_));
    for (std::size_t i = 0; i < n; ++i) samples_[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void SoundBuffer::FadeOut(double seconds) {
    const std::size_t n = std::min(samples_.size(), static_cast<std::size_t>(seconds * sampleRate_));
    const std::size_t start = samples_.size() - n;
    // The last sample becomes exactly zero: with n = 4 the factors are 0.75, 0.5, 0.25 and 0.
    for (std::size_t i = 0; i < n; ++i) samples_[start + i] *= static_cast<float>(n - 1 - i) / static_cast<float>(n);
}

void SoundBuffer::Master(float peakDb, float rmsDb) {
    const float ceiling = DbToGain(peakDb);
    // Zero, the default, selects peak scaling, as only a negative rmsDb counts as a target.
    // Silence is left unscaled to avoid dividing by zero. The limiter matters most after RMS
    // scaling, which can push peaks over the ceiling.
    if (rmsDb < 0.f) {
        const float rms = Rms();
        if (rms > 0.f) Scale(DbToGain(rmsDb) / rms);
    } else {
        const float peak = Peak();
        if (peak > 0.f) Scale(ceiling / peak);
    }
    Limiter::Apply(*this, ceiling);
}

} // namespace content::audio
