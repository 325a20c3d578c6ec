#pragma once
// Measurements shared by the sound tests: levels, loop joins, brightness and rhythm.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sound_test {

// A clip's 16-bit samples back in -1..1, for the measurements below.
inline std::vector<float> Floats(const std::vector<std::int16_t>& pcm) {
    std::vector<float> x(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) x[i] = static_cast<float>(pcm[i]) / 32767.f;
    return x;
}

inline float Peak(const std::vector<float>& x) {
    float p = 0.f;
    for (float s : x) p = std::max(p, std::abs(s));
    return p;
}

inline double Rms(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    if (to <= from) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

inline double Db(double gain) { return 20.0 * std::log10(std::max(gain, 1e-12)); }

// A click is a step far larger than the signal's own movement around it: the step across a loop's join
// (last sample to first) against the 95th percentile of the steps within `window` samples either side.
struct Join {
    double jump;
    double local;
};
inline Join LoopJoin(const std::vector<float>& x, std::size_t window = 512) {
    const std::size_t n = x.size();
    std::vector<double> steps;
    for (std::size_t i = 1; i < window && i < n; ++i) {
        steps.push_back(std::abs(x[i] - x[i - 1]));
        steps.push_back(std::abs(x[n - i] - x[n - i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    const double local = steps.empty() ? 0.0 : steps[steps.size() * 95 / 100];
    return {std::abs(static_cast<double>(x.front()) - x.back()), local};
}
inline bool Seamless(const Join& j) { return j.jump <= 2.0 * j.local + 1e-4; }

// RMS of the first difference over RMS of the signal: rises with the spectral centroid (a pure tone of
// f Hz gives 2 sin(pi f / rate)), cheap and free of windowing choices.
inline double Brightness(const std::vector<float>& x) {
    double d = 0.0, s = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        const double diff = x[i] - x[i - 1];
        d += diff * diff;
        s += static_cast<double>(x[i]) * x[i];
    }
    return s > 0 ? std::sqrt(d / s) : 0.0;
}

// RMS per frame of `hop` samples.
inline std::vector<double> LoudnessEnvelope(const std::vector<float>& x, std::size_t hop) {
    std::vector<double> env;
    for (std::size_t i = 0; i + hop <= x.size(); i += hop) env.push_back(Rms(x, i, i + hop));
    return env;
}

// How much the envelope rises into each frame (its half-wave rectified difference): peaks at note and
// drum onsets, unlike the envelope itself, whose long kick and bass tails blur the beat.
inline std::vector<double> Onsets(const std::vector<double>& env) {
    std::vector<double> out(env.size(), 0.0);
    for (std::size_t i = 1; i < env.size(); ++i) out[i] = std::max(0.0, env[i] - env[i - 1]);
    return out;
}

// Normalised autocorrelation of the mean-removed series at `lag` frames.
inline double Autocorrelation(const std::vector<double>& env, std::size_t lag) {
    double mean = 0.0;
    for (double v : env) mean += v;
    mean /= static_cast<double>(env.size());
    double num = 0.0, den = 0.0;
    for (std::size_t i = 0; i < env.size(); ++i) {
        const double a = env[i] - mean;
        den += a * a;
        if (i + lag < env.size()) num += a * (env[i + lag] - mean);
    }
    return den > 0 ? num / den : 0.0;
}

// 16-bit mono WAV, for listening to a sound outside the game.
inline bool WriteWav(const std::string& path, const std::vector<float>& x, int rate) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    const auto bytes = static_cast<std::uint32_t>(x.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float s : x) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        std::fwrite(&v, 2, 1, f);
    }
    return std::fclose(f) == 0;
}

} // namespace sound_test
