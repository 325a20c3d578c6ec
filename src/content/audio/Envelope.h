#pragma once

namespace content::audio {

// ADSR envelope, one step per sample. Attack rises linearly (a clean, predictable onset); decay and release
// fall exponentially, which is how struck and plucked things die away. Times are in seconds; decay and
// release are the time to fall by 40 dB.
class Envelope {
public:
    // Below this a voice counts as finished (-60 dB: inaudible under anything else playing).
    static constexpr float kSilent = 1e-3f;

    Envelope(float attack, float decay, float sustain, float release, int sampleRate);
    void NoteOn();
    void NoteOff();
    float Next() {
        switch (stage_) {
        case Stage::Idle: level_ = 0.f; break;
        case Stage::Attack:
            level_ += attackStep_;
            if (level_ >= 1.f) {
                level_ = 1.f;
                stage_ = Stage::Decay;
            }
            break;
        case Stage::Decay:
            level_ = sustain_ + (level_ - sustain_) * decayCoef_;
            if (level_ - sustain_ < kSilent) {
                level_ = sustain_;
                stage_ = sustain_ > 0.f ? Stage::Sustain : Stage::Idle;
            }
            break;
        case Stage::Sustain: level_ = sustain_; break;
        case Stage::Release:
            level_ *= releaseCoef_;
            if (level_ < kSilent) {
                level_ = 0.f;
                stage_ = Stage::Idle;
            }
            break;
        }
        return level_;
    }
    float level() const { return level_; }
    // Released and fallen below audibility.
    bool Finished() const { return stage_ == Stage::Idle; }
    // Samples from a NoteOn to silence when the note is held for `heldSamples`.
    int TotalSamples(int heldSamples) const;

private:
    enum class Stage { Idle, Attack, Decay, Sustain, Release };
    Stage stage_ = Stage::Idle;
    float level_ = 0.f;
    float attackStep_;
    float decayCoef_;
    float sustain_;
    float releaseCoef_;
    int releaseSamples_;
};

} // namespace content::audio
