#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace content::audio {

// Mono samples being built, at a fixed rate. A looping buffer treats its end as joined to its start:
// whatever is mixed past the end wraps round, and Process runs filters as if the sound had already been
// playing, so a loop joins without a click.
class SoundBuffer {
public:
    SoundBuffer(int sampleRate, std::size_t length, bool loop = false);
    // A buffer of `seconds` (rounded to whole samples).
    static SoundBuffer Seconds(int sampleRate, double seconds, bool loop = false);

    int sampleRate() const { return sampleRate_; }
    bool loop() const { return loop_; }
    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / sampleRate_; }
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    float& operator[](std::size_t i) { return samples_[i]; }
    float operator[](std::size_t i) const { return samples_[i]; }

    // Adds one sample at `index`: wrapped on a loop, dropped outside a one-shot.
    void Add(std::int64_t index, float value);
    // Adds `gain` x `source` from `offset` on (same wrap rule).
    void Mix(std::span<const float> source, std::int64_t offset, float gain = 1.f);
    void Mix(const SoundBuffer& source, std::int64_t offset, float gain = 1.f) { Mix(source.samples(), offset, gain); }

    // Replaces every sample s with process(s), in order. A loop first runs over its last `warmupSeconds`
    // (the whole of it when negative) with the output thrown away, so stateful filters start where the
    // end of the sound leaves them. A warm-up longer than the filters' memory is as good as the whole.
    template <class F> void Process(F&& process, double warmupSeconds = -1.0) {
        if (loop_) {
            std::size_t from = 0;
            if (warmupSeconds >= 0.0) {
                const auto warm = static_cast<std::size_t>(warmupSeconds * sampleRate_);
                from = warm < samples_.size() ? samples_.size() - warm : 0;
            }
            for (std::size_t i = from; i < samples_.size(); ++i) (void)process(samples_[i]);
        }
        for (float& s : samples_) s = process(s);
    }

    float Peak() const;
    float Rms() const;
    void Scale(float gain);
    // Linear ramps over the first / last `seconds` (one-shots: no click at the start or cut-off end).
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    // Final stage of every sound: scale so the peak sits at `peakDb` dBFS (effects), or, when `rmsDb` is
    // given, so the loudness sits at `rmsDb` (music), then limit so no peak passes `peakDb`.
    void Master(float peakDb, float rmsDb = 0.f);

    std::vector<float> Take() { return std::move(samples_); }

private:
    int sampleRate_;
    bool loop_;
    std::vector<float> samples_;
};

} // namespace content::audio
