/*
 * Turns one dry sample at a time into room sound: the constructor sizes the delay lines for the
 * sample rate, then each call feeds four parallel damped combs and runs their sum through two
 * all-passes in series.
 */
#include "content/audio/Reverb.h"

#include <algorithm>

namespace content::audio {

namespace {
// Freeverb's mutually prime tunings at 44.1 kHz.
constexpr int kCombLengths[4] = {1116, 1188, 1277, 1356};
constexpr int kAllPassLengths[2] = {556, 441};

std::vector<float> Line(int length44k, int sampleRate) {
    // Rescales a 44.1 kHz length so the delay time stays the same: 1116 becomes 1214 at 48 kHz.
    // The floor of 8 keeps the line from being empty, since Process indexes it unchecked.
    const int n = std::max(8, length44k * sampleRate / 44100);
    return std::vector<float>(static_cast<std::size_t>(n), 0.f);
}
} // namespace

Reverb::Reverb(float size, float damping, int sampleRate)
    : feedback_(0.7f + 0.28f * std::clamp(size, 0.f, 1.f)), damping_(std::clamp(damping, 0.f, 1.f) * 0.6f) {
    for (int i = 0; i < 4; ++i) combs_[static_cast<std::size_t>(i)].line = Line(kCombLengths[i], sampleRate);
    for (int i = 0; i < 2; ++i) allPasses_[static_cast<std::size_t>(i)].line = Line(kAllPassLengths[i], sampleRate);
}

float Reverb::Process(float x) {
    const float in = x * 0.25f;
    float sum = 0.f;
    for (Comb& c : combs_) {
        float& slot = c.line[static_cast<std::size_t>(c.position)];
        const float out = slot;
        // The low-passed echo, not the raw one, is fed back, so highs fade faster. Feedback stays
        // at or below 0.98, so the tail dies away.
        c.filter = out * (1.f - damping_) + c.filter * damping_;
        slot = in + c.filter * feedback_;
        if (++c.position == static_cast<int>(c.line.size())) c.position = 0;
        sum += out;
    }
    for (AllPass& a : allPasses_) {
        float& slot = a.line[static_cast<std::size_t>(a.position)];
        const float buffered = slot;
        slot = sum + buffered * 0.5f;
        sum = buffered - sum;
        if (++a.position == static_cast<int>(a.line.size())) a.position = 0;
    }
    return sum;
}

} // namespace content::audio
