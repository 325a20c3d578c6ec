#include "content/audio/Limiter.h"

#include "content/audio/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content::audio {

namespace {

// Sliding minimum of width 2w+1 centred on each sample (van Herk / Gil-Werman: prefix and suffix minima
// per block, O(n) whatever the width). `padded` holds w extra values on each side.
std::vector<float> SlidingMin(const std::vector<float>& padded, std::size_t w, std::size_t n) {
    const std::size_t k = 2 * w + 1;
    const std::size_t total = padded.size();
    std::vector<float> prefix(total), suffix(total);
    for (std::size_t i = 0; i < total; ++i) prefix[i] = (i % k == 0) ? padded[i] : std::min(prefix[i - 1], padded[i]);
    for (std::size_t i = total; i-- > 0;)
        suffix[i] = (i % k == k - 1 || i == total - 1) ? padded[i] : std::min(suffix[i + 1], padded[i]);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = std::min(suffix[i], prefix[i + k - 1]);
    return out;
}

} // namespace

void Limiter::Apply(SoundBuffer& buffer, float ceiling, float lookahead, float release) {
    std::vector<float>& x = buffer.samples();
    const std::size_t n = x.size();
    if (n == 0 || ceiling <= 0.f) return;
    const bool loop = buffer.loop();
    const std::size_t w = std::max<std::size_t>(1, static_cast<std::size_t>(lookahead * buffer.sampleRate()));

    // The gain each sample alone would need, padded by wrapping (loop) or with unity (one-shot).
    auto needed = [&](std::ptrdiff_t i) {
        const auto nn = static_cast<std::ptrdiff_t>(n);
        if (i < 0 || i >= nn) {
            if (!loop) return 1.f;
            i = ((i % nn) + nn) % nn;
        }
        const float a = std::abs(x[static_cast<std::size_t>(i)]);
        return a > ceiling ? ceiling / a : 1.f;
    };
    std::vector<float> padded(n + 4 * w);
    for (std::size_t i = 0; i < padded.size(); ++i)
        padded[i] = needed(static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(2 * w));
    // Minimum over ±w, then a box average of width w+1: each averaged minimum covers the sample itself,
    // so the smoothed gain is never above what the sample needs, and it ramps instead of stepping.
    const std::vector<float> minima = SlidingMin(padded, w, n + 2 * w);
    std::vector<float> gain(n);
    const std::size_t half = w / 2;
    double sum = 0.0;
    for (std::size_t i = 0; i <= 2 * half; ++i) sum += minima[w - half + i];
    for (std::size_t i = 0; i < n; ++i) {
        gain[i] = static_cast<float>(sum / static_cast<double>(2 * half + 1));
        sum += minima[w + half + i + 1] - minima[w - half + i];
    }

    // Release: the gain climbs back towards 1 no faster than a one-pole of `release`, never above the
    // smoothed requirement. A loop runs the climb twice so the start continues from the end.
    const float coef = 1.f - std::exp(-1.f / std::max(1.f, release * buffer.sampleRate()));
    float g = 1.f;
    for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            g = std::min(gain[i], g + (1.f - g) * coef);
            // In float the climb would stall a hair under 1 and shade the whole rest of the sound.
            if (g > 0.9999f) g = std::min(1.f, gain[i]);
            if (pass == 1) x[i] *= g;
        }
    }
    // Rounding in the averages may leave a hair over.
    for (float& s : x) s = std::clamp(s, -ceiling, ceiling);
}

} // namespace content::audio
