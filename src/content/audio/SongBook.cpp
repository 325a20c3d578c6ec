/*
 * Holds five hand-written songs as plain data and hands them out by reference. Small helper
 * functions return a complete instrument Patch for a bass, pad, lead or pluck, exposing only the
 * values that differ most between songs. One builder per song fills a SongStyle with key, chords,
 * step patterns, instruments and section order, then adjusts single Patch fields where the
 * helper's sound does not fit. Each style is built on first use and kept for the rest of the run,
 * so callers share one constant copy. No sound is made here; a style becomes audio when it is
 * passed to MusicComposer.
 */
#include "content/audio/SongBook.h"

#include <algorithm>

namespace content::audio {

namespace {

using Wave = Oscillator::Wave;

// Scales, as semitones of the seven degrees.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
// The bass strings and chord lists index these tables by degree, so changing one entry shifts
// every chord and bass note that lands on that degree.
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
// Differs from kMinor in the sixth degree, 9 instead of 8. That makes the chord on degree 3 major:
// its third lies 9 - 5 = 4 semitones up, where kMinor gives 3.
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
// The seventh is raised from 10 to 11, so the chord on degree 4 turns major: its third is 11 - 7 =
// 4 semitones above its root.
constexpr std::array<int, 7> kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};

// Returns a whole Patch, so a song must call it before changing single fields; a later call would
// overwrite them. The same holds for the other patch helpers.
Patch SynthBass(float cutoff, float pluck) {
    Patch p;
    p.wave = Wave::Saw;
    p.wave2 = Wave::Square;
    p.level2 = 0.5f;
    p.detune = 4.f;
    p.sub = 0.6f;
    p.attack = 0.003f;
    p.decay = 0.25f;
    p.sustain = 0.6f;
    p.release = 0.06f;
    p.cutoff = cutoff;
    p.envCutoff = pluck;
    p.filterDecay = 0.18f;
    p.q = 1.1f;
    p.drive = 0.8f;
    p.gain = 0.6f;
    return p;
}

// The two saws are detuned against each other, which makes a held chord shimmer. The attack is a
// parameter because the songs range from a slow swell (0.8) to an almost immediate stab (0.004).
Patch SawPad(float cutoff, float attack) {
    Patch p;
    p.wave = Wave::Saw;
    p.wave2 = Wave::Saw;
    p.level2 = 0.9f;
    p.detune = 11.f;
    p.attack = attack;
    p.decay = 1.2f;
    p.sustain = 0.8f;
    p.release = 0.7f;
    p.cutoff = cutoff;
    p.q = 0.7f;
    p.gain = 0.35f;
    return p;
}

// The second wave is a saw unless the song replaces it. The pulse width has an effect on a square
// wave only; Oscillator ignores it for the other shapes.
Patch Lead(Wave wave, float cutoff, float vibratoCents) {
    Patch p;
    p.wave = wave;
    p.wave2 = Wave::Saw;
    p.level2 = 0.45f;
    p.detune = 7.f;
    p.pulseWidth = 0.35f;
    p.attack = 0.012f;
    p.decay = 0.5f;
    p.sustain = 0.65f;
    p.release = 0.18f;
    p.cutoff = cutoff;
    p.envCutoff = 1.2f;
    p.filterDecay = 0.3f;
    p.keyTrack = 0.5f;
    p.q = 1.2f;
    p.vibratoHz = 5.5f;
    p.vibratoCents = vibratoCents;
    p.gain = 0.5f;
    return p;
}

// Sustain is zero, so a note dies away by its decay even when the step is held; the decay argument
// therefore sets how long it rings.
Patch Pluck(Wave wave, float cutoff, float decay) {
    Patch p;
    p.wave = wave;
    p.pulseWidth = 0.3f;
    p.attack = 0.002f;
    p.decay = decay;
    p.sustain = 0.f;
    p.release = 0.05f;
    p.cutoff = cutoff;
    p.envCutoff = 2.f;
    p.filterDecay = 0.09f;
    p.q = 1.f;
    p.gain = 0.5f;
    return p;
}

SongStyle MakeMenu() {
    SongStyle s;
    s.name = "menu";
    s.bpm = 88.0;
    s.root = 41; // F
    s.scale = kMajor;
    // Degrees count from 0 and go through the scale: 2 is 4 semitones, so 41 + 4 = 45, an A. With
    // sevenths on, the first chord stacks degrees 0, 2, 4 and 6, giving 0, 4, 7 and 11 semitones,
    // Fmaj7.
    s.chords = {0, 2, 5, 3}; // Fmaj7 Am7 Dm7 Bbmaj7
    s.sevenths = true;
    // At 88 bpm a sixteenth lasts about 0.170 s, so the odd ones come about 0.031 s late.
    s.swing = 0.18f;
    // The two literals join into one 32-step string, two bars of 16. Each bar must keep exactly 16
    // characters, or everything after it slides off the beat.
    s.kick = "x.......x......."
             "x.......x..x....";
    s.snare = "....x.......x...";
    s.hat = "..o...o...o...oo";
    s.shaker = "o.o.o.o.o.o.o.o.";
    s.bass = "0-----.-4---2-..";
    s.pad = "x---------------";
    s.lead = "x--.x-x-x---..x-"
             "x-x-x---x-------";
    s.arp = "0.2.4.3.1.2.4.6.";
    // The helper supplies the envelope and filter; the next lines swap the saw for a triangle and
    // zero the second wave and the drive, for a rounder bass.
    s.bassPatch = SynthBass(350.f, 1.2f);
    s.bassPatch.wave = Wave::Triangle;
    s.bassPatch.level2 = 0.f;
    s.bassPatch.drive = 0.f;
    s.padPatch = SawPad(800.f, 0.8f);
    s.padPatch.wave = Wave::Triangle;
    s.padPatch.release = 1.2f;
    // A soft electric-piano-like lead: triangle and an octave sine, no vibrato.
    s.leadPatch = Lead(Wave::Triangle, 2200.f, 0.f);
    s.leadPatch.wave2 = Wave::Sine;
    s.leadPatch.interval2 = 12.f;
    s.leadPatch.level2 = 0.25f;
    s.leadPatch.detune = 0.f;
    s.leadPatch.decay = 0.9f;
    s.leadPatch.sustain = 0.3f;
    s.leadPatch.release = 0.45f;
    s.arpPatch = Pluck(Wave::Sine, 2000.f, 0.35f);
    s.drums.kickHz = 52.f;
    s.drums.kickDecay = 0.3f;
    s.drums.kickClick = 0.08f;
    s.drums.snareNoise = 0.35f;
    s.drums.snareDecay = 0.14f;
    s.drums.hatDecay = 0.025f;
    s.drumLevel = 0.55f;
    s.bassLevel = 0.55f;
    s.padLevel = 0.28f;
    s.leadLevel = 0.65f;
    s.arpLevel = 0.45f;
    s.duck = 0.15f;
    s.reverb = 0.4f;
    s.echo = 0.3f;
    // Each entry is bars, parts, tune. The bars add up to 32, or 128 beats, about 87 s at 88 bpm.
    // All lengths are multiples of the four-chord cycle, so each section opens on the first chord.
    s.sections = {
        {4, kPad | kArp, 0},
        {8, kPad | kArp | kKick | kHats | kBass, 0},
        {8, kPad | kDrums | kBass | kLead | kFill, 0},
        {8, kPad | kArp | kDrums | kBass | kLead, 1},
        {4, kPad | kArp | kHats | kBass, 0},
    };
    // A constant, so each build of the style is identical.
    s.seed = 100;
    return s;
}

// Track 1: synthwave drive in A minor, four on the floor, octave bass.
SongStyle MakeRace1() {
    SongStyle s;
    s.name = "tr1";
    s.bpm = 124.0;
    s.root = 45; // A
    s.scale = kMinor;
    s.chords = {0, 5, 2, 6}; // Am F C G
    s.kick = "x...x...x...x...";
    s.snare = "....x.......x...";
    s.clap = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.openHat = "..x...x...x...x.";
    // Steps count along the scale from the chord root, not in semitones. In the second bar the
    // chord is F, degree 5, so '4' is degree 9: the third scale entry an octave up, 3 + 12 = 15
    // semitones above A, a C.
    s.bass = "0.7.0.7.0.7.0.7."
             "0.7.0.7.0.7.4.2.";
    s.pad = "x---------------";
    s.lead = "x--.x-x-x--.x-x-"
             "x---x-x-x-------";
    s.arp = "0124012401240124";
    // Mix levels, duck, reverb and echo are not set in this song, so the defaults in SongStyle
    // apply; changing those defaults changes this track.
    s.bassPatch = SynthBass(380.f, 2.5f);
    s.padPatch = SawPad(1400.f, 0.2f);
    s.leadPatch = Lead(Wave::Square, 2600.f, 18.f);
    s.arpPatch = Pluck(Wave::Square, 1600.f, 0.12f);
    s.drums.kickHz = 48.f;
    s.drums.kickClick = 0.35f;
    // The riser fills the last two bars of each four-bar build-up and leads into a section that
    // opens with a crash. Keep the two flags paired when reordering sections.
    s.sections = {
        {4, kPad | kHats | kRiser, 0},
        {8, kDrums | kBass | kPad | kCrash | kFill, 0},
        {8, kDrums | kBass | kPad | kLead | kCrash | kFill, 0},
        {4, kPad | kArp | kHats | kRiser, 0},
        {8, kDrums | kBass | kPad | kLead | kArp | kCrash, 1},
        {4, kDrums | kBass | kPad | kFill, 0},
    };
    s.seed = 201;
    return s;
}

// Track 2: driving electro-rock in E minor, rock beat and straight eighth bass.
SongStyle MakeRace2() {
    SongStyle s;
    s.name = "tr2";
    s.bpm = 136.0;
    s.root = 40; // E
    s.scale = kMinor;
    // Eight chords span eight bars, so the four-bar opening section covers just half of the list.
    s.chords = {0, 6, 5, 6, 0, 6, 5, 4}; // Em D C D Em D C B(m)
    s.kick = "x.....x.x.......";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.openHat = "..............x.";
    s.bass = "0.0.0.0.0.0.0.0."
             "0.0.0.0.0.0.2.4.";
    s.pad = "x-------x-------";
    s.lead = "x-x-x-x-x---x-x-"
             "x-x-x-----x-x---";
    s.arp = "0.4.2.4.0.4.2.4.";
    s.bassPatch = SynthBass(500.f, 2.f);
    s.bassPatch.drive = 2.f;
    // A near-instant attack, a square second wave and added drive turn the pad into a hard chord
    // struck twice a bar.
    s.padPatch = SawPad(2000.f, 0.02f);
    s.padPatch.wave2 = Wave::Square;
    s.padPatch.drive = 1.5f;
    s.padPatch.gain = 0.3f;
    s.leadPatch = Lead(Wave::Saw, 3000.f, 25.f);
    s.leadPatch.drive = 1.5f;
    s.arpPatch = Pluck(Wave::Saw, 2500.f, 0.1f);
    s.drums.kickHz = 55.f;
    s.drums.kickDecay = 0.28f;
    s.drums.snareHz = 210.f;
    s.drums.snareNoise = 1.f;
    s.drums.snareDecay = 0.22f;
    s.padLevel = 0.2f;
    s.arpLevel = 0.5f;
    s.duck = 0.2f;
    s.reverb = 0.2f;
    s.echo = 0.2f;
    s.sections = {
        {4, kKick | kHats | kBass | kRiser, 0},
        {8, kDrums | kBass | kPad | kCrash | kFill, 0},
        {8, kDrums | kBass | kPad | kLead | kCrash | kFill, 0},
        {8, kDrums | kBass | kArp | kLead | kCrash, 1},
        {8, kDrums | kBass | kPad | kLead | kCrash | kFill, 0},
        {4, kKick | kHats | kBass | kPad, 0},
    };
    s.seed = 202;
    return s;
}

// Track 3: funky D dorian with swung sixteenths, chord stabs and a syncopated bass.
SongStyle MakeRace3() {
    SongStyle s;
    s.name = "tr3";
    s.bpm = 114.0;
    s.root = 38; // D
    s.scale = kDorian;
    s.chords = {0, 3, 0, 3, 0, 3, 5, 4}; // Dm7 G7 ... Bm7b5 Am7
    s.sevenths = true;
    // At 114 bpm a sixteenth is about 0.132 s, so the odd steps land about 0.029 s late.
    s.swing = 0.22f;
    s.kick = "x..x..x...x..x..";
    s.snare = "....x..o....x..o";
    s.hat = "xoxoxoxoxoxoxoxo";
    s.openHat = "......x.........";
    s.bass = "0..0.4..7.0..2.4"
             "0..0.4..7.6.4.2.";
    s.pad = "..x-..x-....x-..";
    s.lead = "x-.x.x--x-.x.x-."
             "x-x.x-.-x-------";
    s.bassPatch = SynthBass(600.f, 2.f);
    s.bassPatch.wave = Wave::Square;
    s.bassPatch.pulseWidth = 0.3f;
    s.bassPatch.sustain = 0.3f;
    // The pad string has short two-step chords, so attack, decay, sustain and release are all cut
    // down; the helper's release of 0.7 would blur one stab into the next.
    s.padPatch = SawPad(2400.f, 0.004f);
    s.padPatch.decay = 0.25f;
    s.padPatch.sustain = 0.35f;
    s.padPatch.release = 0.12f;
    s.padPatch.envCutoff = 1.f;
    s.padPatch.filterDecay = 0.1f;
    s.leadPatch = Lead(Wave::Square, 2000.f, 12.f);
    s.leadPatch.pulseWidth = 0.5f;
    s.leadPatch.wave2 = Wave::Square;
    s.leadPatch.interval2 = 12.f;
    s.leadPatch.level2 = 0.3f;
    s.drums.kickHz = 58.f;
    s.drums.kickDecay = 0.25f;
    s.drums.snareHz = 230.f;
    s.drums.snareDecay = 0.14f;
    s.drums.hatDecay = 0.03f;
    s.padLevel = 0.5f;
    s.duck = 0.1f;
    s.reverb = 0.22f;
    s.echo = 0.15f;
    // No section sets kArp, and this song leaves the arp string and arpPatch at their defaults.
    // Adding the flag means filling in both as well.
    s.sections = {
        {4, kHats | kBass, 0},
        {8, kDrums | kBass | kPad | kFill, 0},
        {8, kDrums | kBass | kPad | kLead | kCrash, 0},
        {4, kKick | kHats | kPad | kFill, 0},
        {8, kDrums | kBass | kPad | kLead | kCrash | kFill, 1},
        {4, kDrums | kBass, 0},
    };
    s.seed = 203;
    return s;
}

// Track 4: high-energy C harmonic minor at 140, breakbeat kick, racing sixteenth arpeggio.
SongStyle MakeRace4() {
    SongStyle s;
    s.name = "tr4";
    s.bpm = 140.0;
    s.root = 36; // C
    s.scale = kHarmonicMinor;
    // The last chord is G major rather than minor because of the raised seventh in the scale,
    // which pulls back to Cm when the list repeats.
    s.chords = {0, 3, 5, 4}; // Cm Fm Ab G
    s.kick = "x.........x....."
             "x.........x..x..";
    s.snare = "....x.......x...";
    s.clap = "............x...";
    s.hat = "xoxoxoxoxoxoxoxo";
    s.openHat = "......x.......x.";
    s.bass = "0-..0-.0..0-..0."
             "0-..0-.0..0-.4-.";
    s.pad = "x---------------";
    s.lead = "x---x---x-x-x---"
             "x-x-x-x-x-------";
    s.arp = "0123210301232103";
    s.bassPatch = SynthBass(300.f, 3.f);
    s.bassPatch.sub = 1.f;
    s.padPatch = SawPad(1800.f, 0.1f);
    s.leadPatch = Lead(Wave::Saw, 3500.f, 20.f);
    s.leadPatch.wave2 = Wave::Square;
    // Negative semitones put the second wave an octave below the played note, thickening the lead.
    s.leadPatch.interval2 = -12.f;
    s.arpPatch = Pluck(Wave::Saw, 1800.f, 0.09f);
    s.drums.kickHz = 45.f;
    s.drums.kickSweep = 4.f;
    s.drums.kickDecay = 0.4f;
    s.drums.hatDecay = 0.025f;
    s.drums.hatHz = 8500.f;
    s.arpLevel = 0.45f;
    // The deepest duck of the five songs, so the pump on pads and arp is strongest here.
    s.duck = 0.5f;
    s.sections = {
        {4, kPad | kArp | kRiser, 0},
        {8, kDrums | kBass | kArp | kCrash | kFill, 0},
        {8, kDrums | kBass | kPad | kLead | kCrash, 0},
        {4, kPad | kHats | kBass | kRiser, 0},
        {8, kDrums | kBass | kPad | kArp | kLead | kCrash | kFill, 1},
        {8, kDrums | kBass | kPad | kArp | kLead | kCrash, 0},
        {4, kDrums | kBass | kArp, 0},
    };
    s.seed = 204;
    return s;
}

} // namespace

// The local static is built on the first call, and C++ makes that initialisation thread-safe.
// Later calls return the same object without building it again.
const SongStyle& SongBook::Menu() {
    static const SongStyle style = MakeMenu();
    return style;
}

// The first call builds all four styles, whichever track is asked for. Clamping comes before the
// subtraction, so the index stays within 0..3: track 0 gives styles[0] and track 9 gives
// styles[3].
const SongStyle& SongBook::Race(int track) {
    static const SongStyle styles[4] = {MakeRace1(), MakeRace2(), MakeRace3(), MakeRace4()};
    return styles[std::clamp(track, 1, 4) - 1];
}

} // namespace content::audio
