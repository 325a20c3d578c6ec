#include "content/audio/Envelope.h"

#include <algorithm>
#include <cmath>

namespace content::audio {

namespace {
// -40 dB over `seconds`: ln(100) ≈ 4.6 time constants.
float FallCoef(float seconds, int sampleRate) {
    const float n = std::max(1.f, seconds * static_cast<float>(sampleRate));
    return std::exp(-4.6f / n);
}
} // namespace

Envelope::Envelope(float attack, float decay, float sustain, float release, int sampleRate)
    : attackStep_(1.f / std::max(1.f, attack * static_cast<float>(sampleRate))),
      decayCoef_(FallCoef(decay, sampleRate)), sustain_(std::clamp(sustain, 0.f, 1.f)),
      releaseCoef_(FallCoef(release, sampleRate)),
      // -60 dB (kSilent) takes one and a half times the -40 dB time.
      releaseSamples_(static_cast<int>(std::ceil(1.5f * std::max(release, 1e-3f) * static_cast<float>(sampleRate)))) {}

void Envelope::NoteOn() { stage_ = Stage::Attack; }

void Envelope::NoteOff() {
    if (stage_ != Stage::Idle) stage_ = Stage::Release;
}

int Envelope::TotalSamples(int heldSamples) const { return std::max(0, heldSamples) + releaseSamples_; }

} // namespace content::audio
