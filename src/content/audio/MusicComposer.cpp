#include "content/audio/MusicComposer.h"

#include "content/audio/Biquad.h"
#include "content/audio/Delay.h"
#include "content/audio/DrumKit.h"
#include "content/audio/Envelope.h"
#include "content/audio/Noise.h"
#include "content/audio/OnePole.h"
#include "content/audio/Reverb.h"
#include "content/audio/SynthMath.h"
#include "content/audio/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace content::audio {

namespace {

constexpr int kSr = MusicComposer::kSampleRate;
constexpr int kTuneBars = 8;

struct TuneNote {
    int step;   // from the start of the tune (16 per bar)
    int length; // in steps
    int degree; // scale degree from the tonic, any octave
};
using Tune = std::vector<TuneNote>;

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int DegreeToMidi(const SongStyle& s, int base, int degree) {
    const int octave = FloorDiv(degree, 7);
    return base + 12 * octave + s.scale[static_cast<std::size_t>(degree - 7 * octave)];
}

// Moves `note` by octaves into [low, low + 12).
int IntoRange(int note, int low) {
    while (note < low) note += 12;
    while (note >= low + 12) note -= 12;
    return note;
}

char StepAt(const std::string& pattern, int bar, int step) {
    if (pattern.size() < 16) return '.';
    const int bars = static_cast<int>(pattern.size() / 16);
    return pattern[static_cast<std::size_t>(bar % bars) * 16 + static_cast<std::size_t>(step)];
}

bool Hit(char c) { return c == 'x' || c == 'o'; }
float Velocity(char c) { return c == 'o' ? 0.55f : 1.f; }

int ChordRoot(const SongStyle& s, int bar) {
    return s.chords.empty() ? 0 : s.chords[static_cast<std::size_t>(bar) % s.chords.size()];
}

// The chord tone (root, third or fifth of the bar's chord, in any octave) nearest to `near`;
// with `loose`, sometimes the second nearest, so tunes don't always move by the smallest step.
int NearestChordTone(int chordRoot, int near, Noise& rng, bool loose) {
    int best = chordRoot, second = chordRoot;
    int bestDistance = 1000, secondDistance = 1000;
    for (int octave = -2; octave <= 3; ++octave)
        for (int third = 0; third < 3; ++third) {
            const int d = chordRoot + 2 * third + 7 * octave;
            const int distance = std::abs(d - near);
            if (distance < bestDistance) {
                second = best;
                secondDistance = bestDistance;
                best = d;
                bestDistance = distance;
            } else if (distance < secondDistance) {
                second = d;
                secondDistance = distance;
            }
        }
    return loose && rng.Uniform() < 0.3f ? second : best;
}

// A new two-bar phrase on the lead rhythm: chord tones on the strong beats and at the end, steps of the
// scale between them, kept in a singable range (degrees 0..9 above the lead's tonic).
Tune NewPhrase(const SongStyle& s, int firstBar, int startDegree, Noise& rng) {
    Tune phrase;
    int prev = startDegree;
    int direction = 1;
    const int steps = std::min<int>(32, static_cast<int>(s.lead.size()));
    for (int i = 0; i < steps; ++i) {
        if (!Hit(s.lead[static_cast<std::size_t>(i)])) continue;
        int length = 1;
        while (i + length < steps && s.lead[static_cast<std::size_t>(i) + static_cast<std::size_t>(length)] == '-')
            ++length;
        const int cr = ChordRoot(s, firstBar + i / 16);
        int degree;
        if (i % 8 == 0) {
            degree = NearestChordTone(cr, prev, rng, true);
        } else {
            if (rng.Uniform() < 0.25f) direction = -direction;
            degree = prev + direction * (rng.Uniform() < 0.7f ? 1 : 2);
        }
        if (degree > 9) {
            degree -= 2;
            direction = -1;
        }
        if (degree < 0) {
            degree += 2;
            direction = 1;
        }
        phrase.push_back({i, length, degree});
        prev = degree;
    }
    if (!phrase.empty()) {
        TuneNote& last = phrase.back();
        last.degree = NearestChordTone(ChordRoot(s, firstBar + last.step / 16), last.degree, rng, false);
    }
    return phrase;
}

// The same phrase over other bars: the contour is kept, the strong notes move to the new chords' tones.
Tune Answer(const SongStyle& s, const Tune& phrase, int firstBar, bool resolve, Noise& rng) {
    Tune out = phrase;
    for (TuneNote& n : out) {
        if (n.step % 8 == 0 || &n == &out.back())
            n.degree = NearestChordTone(ChordRoot(s, firstBar + n.step / 16), n.degree, rng, false);
    }
    // The tune's last note comes home to the tonic.
    if (resolve && !out.empty()) out.back().degree = out.back().degree >= 4 ? 7 : 0;
    return out;
}

// Eight bars in four phrases, A A' B A'': a motif, its answer, a contrast, and the motif coming home.
Tune ComposeTune(const SongStyle& s, std::uint64_t seed) {
    Noise rng(seed);
    const Tune a = NewPhrase(s, 0, 4, rng);
    const Tune phrases[4] = {a, Answer(s, a, 2, false, rng), NewPhrase(s, 4, 7, rng), Answer(s, a, 6, true, rng)};
    Tune tune;
    for (int p = 0; p < 4; ++p)
        for (TuneNote n : phrases[p]) {
            n.step += 32 * p;
            tune.push_back(n);
        }
    return tune;
}

struct Timeline {
    double stepSamples;
    float swing;
    // Start sample of a step counted from the start of the song; odd 16ths lag by the swing.
    std::int64_t At(std::int64_t step) const {
        const double late = (step % 2 == 1) ? swing : 0.0;
        return static_cast<std::int64_t>(std::llround((static_cast<double>(step) + late) * stepSamples));
    }
    int Samples(int steps) const { return static_cast<int>(std::lround(steps * stepSamples)); }
};

// A band of noise sweeping up over `bars` and growing, ending on the next section's downbeat.
void Riser(SoundBuffer& out, std::int64_t from, std::int64_t to, std::uint64_t seed) {
    Noise noise(seed);
    Biquad band;
    const auto n = to - from;
    for (std::int64_t i = 0; i < n; ++i) {
        const double p = static_cast<double>(i) / static_cast<double>(n);
        if (i % 32 == 0) band.Set(Biquad::Type::BandPass, static_cast<float>(300.0 * std::pow(25.0, p)), 2.f, kSr);
        out.Add(from + i, band.Process(noise.White()) * static_cast<float>(p * p) * 0.5f);
    }
}

} // namespace

double MusicComposer::LengthSeconds(const SongStyle& style) {
    int bars = 0;
    for (const SongSection& section : style.sections) bars += section.bars;
    return bars * 4.0 * 60.0 / style.bpm;
}

std::size_t MusicComposer::LengthSamples(const SongStyle& s) {
    int totalBars = 0;
    for (const SongSection& section : s.sections) totalBars += section.bars;
    const Timeline time{kSr * 60.0 / s.bpm / 4.0, s.swing};
    return static_cast<std::size_t>(time.At(static_cast<std::int64_t>(totalBars) * 16));
}

SoundBuffer MusicComposer::Render(const SongStyle& s) {
    const Timeline time{kSr * 60.0 / s.bpm / 4.0, s.swing};
    const std::size_t length = LengthSamples(s);
    // Every bus is a loop: notes and drum tails running past the end land at the start.
    SoundBuffer drums(kSr, length, true), bass(kSr, length, true), pads(kSr, length, true), lead(kSr, length, true),
        arp(kSr, length, true), space(kSr, length, true);
    if (length == 0) return drums;

    const DrumKit kit(s.drums, kSr, s.seed);
    const Tune tunes[2] = {ComposeTune(s, s.seed * 7 + 1), ComposeTune(s, s.seed * 7 + 2)};
    Noise human(s.seed + 99);
    std::vector<float> duck(length, 1.f);
    // The dip under each kick: a 5 ms fall, then back up over a few tenths of a second.
    std::vector<float> dip(static_cast<std::size_t>(0.3 * kSr));
    for (std::size_t i = 0; i < dip.size(); ++i) {
        const float t = static_cast<float>(i) / kSr;
        dip[i] = 1.f - s.duck * std::min(1.f, t * 200.f) * std::exp(-t / 0.09f);
    }
    auto drum = [&](DrumKit::Piece piece, std::int64_t at, float velocity, float send = 0.f) {
        const float v = velocity * (0.92f + 0.08f * human.Uniform());
        drums.Mix(kit.Sample(piece), at, v);
        if (send > 0.f) space.Mix(kit.Sample(piece), at, v * send);
    };

    // Notes repeat all through a track (the same chord every few bars, the same bass note every eighth),
    // so each distinct note is played once and its samples reused; the groove's small level changes are
    // applied when it is mixed in.
    std::map<std::tuple<int, int, int, int>, std::vector<float>> notes;
    auto play = [&](int part, const Patch& patch, int midi, int held, float velocity, SoundBuffer& bus, std::int64_t at,
                    float gain) {
        const int bucket = static_cast<int>(std::lround(velocity * 20.f));
        std::vector<float>& note = notes[{part, midi, held, bucket}];
        if (note.empty()) {
            const Envelope shape(patch.attack, patch.decay, patch.sustain, patch.release, kSr);
            SoundBuffer one(kSr, static_cast<std::size_t>(shape.TotalSamples(held)) + 1);
            Voice::Render(patch, MidiToHz(midi), 0, held, bucket / 20.f, one,
                          part == 1 ? s.seed * 131 + static_cast<std::uint64_t>(midi) : 0);
            note = one.Take();
        }
        bus.Mix(note, at, gain);
    };

    // Bass, pads and lead sit in fixed registers whatever the key; the lead's top stays near 1.4 kHz,
    // where its harmonics still fit under this sample rate's Nyquist.
    const int bassBase = IntoRange(s.root, 33);
    const int padCentre = 62;
    const int leadBase = IntoRange(s.root, 62);
    const int arpBase = IntoRange(s.root, 62);

    std::int64_t barStep = 0; // first step of the current bar, from the start of the song
    for (const SongSection& section : s.sections) {
        const unsigned parts = section.parts;
        for (int bar = 0; bar < section.bars; ++bar, barStep += 16) {
            const bool fillBar = (parts & kFill) && bar == section.bars - 1;
            const int cr = ChordRoot(s, bar);

            // Drums.
            for (int step = 0; step < 16; ++step) {
                const std::int64_t at = time.At(barStep + step);
                char c = StepAt(s.kick, bar, step);
                if ((parts & kKick) && Hit(c)) {
                    drum(DrumKit::Piece::Kick, at, Velocity(c));
                    auto k = static_cast<std::size_t>(at) % length;
                    for (float g : dip) {
                        duck[k] = std::min(duck[k], g);
                        if (++k == length) k = 0;
                    }
                }
                if (parts & kSnare) {
                    if (fillBar && step >= 8) {
                        // Fill: sixteenths getting louder into the next section.
                        if (step % 2 == 0 || step >= 12)
                            drum(DrumKit::Piece::Snare, at, 0.45f + 0.55f * (step - 8) / 7.f, 0.3f);
                        if (step == 8 || step == 10) drum(DrumKit::Piece::Tom, at, 0.7f);
                    } else {
                        c = StepAt(s.snare, bar, step);
                        if (Hit(c)) drum(DrumKit::Piece::Snare, at, Velocity(c), 0.4f);
                        c = StepAt(s.clap, bar, step);
                        if (Hit(c)) drum(DrumKit::Piece::Clap, at, Velocity(c) * 0.8f, 0.5f);
                    }
                }
                if ((parts & kHats) && !(fillBar && step >= 12)) {
                    c = StepAt(s.hat, bar, step);
                    // Off-beat hats a touch softer: the groove breathes.
                    if (Hit(c)) drum(DrumKit::Piece::Hat, at, Velocity(c) * (step % 4 == 0 ? 0.9f : 0.7f));
                    c = StepAt(s.openHat, bar, step);
                    if (Hit(c)) drum(DrumKit::Piece::OpenHat, at, Velocity(c) * 0.7f);
                    c = StepAt(s.shaker, bar, step);
                    if (Hit(c)) drum(DrumKit::Piece::Shaker, at, Velocity(c) * 0.6f);
                }
            }
            if ((parts & kCrash) && bar == 0) drum(DrumKit::Piece::Crash, time.At(barStep), 0.8f, 0.3f);
            if ((parts & kRiser) && bar == section.bars - 1)
                Riser(drums, time.At(barStep - 16), time.At(barStep + 16),
                      s.seed + static_cast<std::uint64_t>(barStep));

            // Bass: the bar's chord root, kept within a sixth above the bass's tonic.
            if (parts & kBass) {
                int rootNote = DegreeToMidi(s, bassBase, cr);
                const int shift = rootNote > bassBase + 7 ? -12 : 0;
                for (int step = 0; step < 16; ++step) {
                    const char c = StepAt(s.bass, bar, step);
                    if (c < '0' || c > '9') continue;
                    int held = 1;
                    while (step + held < 16 && StepAt(s.bass, bar, step + held) == '-') ++held;
                    const int note = DegreeToMidi(s, bassBase, cr + (c - '0')) + shift;
                    play(0, s.bassPatch, note, time.Samples(held) * 9 / 10, 1.f, bass, time.At(barStep + step),
                         0.9f + 0.1f * human.Uniform());
                }
            }

            // Pads: the chord voiced close round the middle of the keyboard, so chords change smoothly.
            if (parts & kPad) {
                const int tones = s.sevenths ? 4 : 3;
                for (int step = 0; step < 16; ++step) {
                    if (!Hit(StepAt(s.pad, bar, step))) continue;
                    int held = 1;
                    while (step + held < 16 && StepAt(s.pad, bar, step + held) == '-') ++held;
                    for (int t = 0; t < tones; ++t) {
                        const int note = IntoRange(DegreeToMidi(s, s.root, cr + 2 * t), padCentre - 6);
                        play(1, s.padPatch, note, time.Samples(held), 1.f, pads, time.At(barStep + step), 1.f);
                    }
                }
            }

            if (parts & kArp) {
                for (int step = 0; step < 16; ++step) {
                    const char c = StepAt(s.arp, bar, step);
                    if (c < '0' || c > '6') continue;
                    static const int kChordSteps[7] = {0, 2, 4, 7, 9, 11, 14};
                    const int note = DegreeToMidi(s, arpBase, cr + kChordSteps[c - '0']);
                    play(2, s.arpPatch, note, time.Samples(1) * 3 / 4, step % 4 == 0 ? 1.f : 0.8f, arp,
                         time.At(barStep + step), 1.f);
                }
            }

            // Lead: this bar's notes of the section's tune.
            if (parts & kLead) {
                const Tune& tune = tunes[section.melody & 1];
                const int tuneBar = bar % kTuneBars;
                for (const TuneNote& n : tune) {
                    if (n.step / 16 != tuneBar) continue;
                    const int note = DegreeToMidi(s, leadBase, n.degree);
                    play(3, s.leadPatch, note, time.Samples(n.length) - time.Samples(1) / 4,
                         n.step % 4 == 0 ? 1.f : 0.85f, lead, time.At(barStep + n.step % 16), 1.f);
                }
            }
        }
    }

    // The pump: pads and arp make room for each kick.
    for (std::size_t i = 0; i < length; ++i) {
        pads[i] *= duck[i];
        arp[i] *= duck[i];
    }
    // Echoes a dotted eighth apart, the classic delay of a synth lead.
    const float echoSeconds = static_cast<float>(3.0 * 60.0 / s.bpm / 4.0);
    Delay leadEcho(echoSeconds, 0.35f, 3500.f, kSr), arpEcho(echoSeconds * 2.f, 0.3f, 3000.f, kSr);
    // Echo and reverb tails are gone within a few seconds, so that much of the end warms them up.
    constexpr double kWarmup = 6.0;
    lead.Process([&](float x) { return x + s.echo * leadEcho.Process(x); }, kWarmup);
    arp.Process([&](float x) { return x + s.echo * arpEcho.Process(x); }, kWarmup);

    SoundBuffer mix(kSr, length, true);
    for (std::size_t i = 0; i < length; ++i) {
        const float p = pads[i] * s.padLevel, l = lead[i] * s.leadLevel, a = arp[i] * s.arpLevel;
        mix[i] = drums[i] * s.drumLevel + bass[i] * s.bassLevel + p + l + a;
        space[i] = space[i] * s.drumLevel + p + 0.7f * l + a;
    }
    Reverb room(0.55f, 0.45f, kSr);
    Biquad roomTone(Biquad::Type::HighPass, 250.f, 0.7f, kSr);
    space.Process([&](float x) { return room.Process(roomTone.Process(x)); }, kWarmup);
    OnePole rumble(28.f, kSr);
    for (std::size_t i = 0; i < length; ++i) mix[i] += space[i] * s.reverb;
    mix.Process([&](float x) { return rumble.HighPass(x); }, kWarmup);
    mix.Master(-1.f, -14.f);
    return mix;
}

} // namespace content::audio
