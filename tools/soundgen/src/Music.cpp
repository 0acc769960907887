#include "Music.h"

#include <cmath>
#include <vector>

#include "Meter.h"

namespace soundgen {

namespace {
constexpr int kStepsPerBar = 16; // sixteenth notes in 4/4
constexpr double kMusicTone = 6000; // Hz: the music sits behind the effects' bright edges
constexpr double kMusicLowCut = 40;  // Hz: nothing below the kick's body, and no offset
// Each track is set to a loudness of its own, LUFS: the menu's is heard
// alone, the battle's under the effects, which together make a battle about
// as loud as the menu. Their peaks are rounded off under the game's limiter,
// so the music alone never works it.
constexpr double kMenuLoudness = -16.5;
constexpr double kBattleLoudness = -17.5;
constexpr float kMusicKnee = 0.5f;
constexpr float kMusicPeak = 0.7f;
constexpr int kLevelPasses = 3;
// Lies outside the MIDI range 0..127, so it cannot be mistaken for a note.
constexpr int kRest = -1;

struct Note {
    int midi; // kRest for a pause
    int steps;
};
using Phrase = std::vector<Note>;

// Places notes on a grid of sixteenth notes of `step` seconds in a stereo
// sound; everything wraps round, so what rings past the end carries on at the start.
class Score {
public:
    Score(double bpm, int bars)
        : step_(60.0 / bpm / 4), bars_(bars), sound_(Sound::silence(step_ * kStepsPerBar * bars, 2))
    {
    }

    double step() const { return step_; }
    double at(int bar, int step) const { return (bar * kStepsPerBar + step) * step_; }
    double bar() const { return step_ * kStepsPerBar; }
    int bars() const { return bars_; }
    Sound& sound() { return sound_; }

    // Takes a copy, so forcing wrap leaves the caller's voice untouched and no part has to
    // remember to set it.
    void tone(Tone t)
    {
        t.wrap = true;
        add(sound_, t);
    }
    void noise(Noise n)
    {
        n.wrap = true;
        add(sound_, n);
    }

    // A melody from `bar` on, in the given voice, `detune` times its pitch.
    void melody(int bar, const Phrase& notes, Tone voice, int transpose = 0, double detune = 1)
    {
        int step = 0;
        for (const Note& n : notes) {
            if (n.midi != kRest) {
                voice.start = at(bar, step);
                voice.length = n.steps * step_ * 0.95;
                voice.from = voice.to = noteHz(n.midi + transpose) * detune;
                tone(voice);
            }
            step += n.steps;
        }
    }

    void kick(int bar, int step, double volume)
    {
        tone(Tone{Shape::Sine, at(bar, step), 0.22, 150, 48, volume, 0.001, 0.07});
        noise(Noise{at(bar, step), 0.01, 4000, 2000, volume * 0.3, 0.0005, 0.003});
    }
    void snare(int bar, int step, double volume, std::uint64_t seed)
    {
        Noise n{at(bar, step), 0.2, 7000, 2500, volume, 0.001, 0.05, 0, seed};
        n.pan = 0.1;
        noise(n);
        tone(Tone{Shape::Triangle, at(bar, step), 0.09, 220, 160, volume * 0.5, 0.001, 0.03});
    }
    void hat(int bar, int step, double volume, std::uint64_t seed)
    {
        Noise n{at(bar, step), 0.035, 11000, 9000, volume, 0.0005, 0.01, 0, seed};
        n.pan = step % 4 < 2 ? -0.35 : 0.35; // the hats step from side to side
        noise(n);
    }
    void crash(int bar, double volume, std::uint64_t seed)
    {
        for (double side : {-0.6, 0.6}) {
            Noise n{at(bar, 0), 1.4, 9000, 3500, volume, 0.001, 0.45, 0, seed + (side < 0 ? 0u : 1u)};
            n.pan = side;
            noise(n);
        }
    }
    // A noise that swells over `bars` bars into the downbeat after them.
    void riser(int bar, int bars, double volume, std::uint64_t seed)
    {
        double length = bars * this->bar();
        noise(Noise{at(bar, 0), length, 500, 9000, volume, length - 0.05, 0.03, 0, seed});
    }

private:
    // Must stay declared before sound_: members initialize in declaration order, and the buffer
    // length is computed from step_.
    double step_;
    int bars_;
    Sound sound_;
};

struct Chord {
    int root; // MIDI note of the bass
    bool minor;
};

// Root, third and fifth, with the root raised by whole octaves. A minor chord on 45 raised by 2
// gives 69, 72, 76.
std::vector<int> triad(const Chord& c, int octaveUp)
{
    int base = c.root + 12 * octaveUp;
    return {base, base + (c.minor ? 3 : 4), base + 7};
}

// Rounds off only what passes the knee, on its way to the peak.
void roundPeaks(Sound& s, float knee, float peak)
{
    float room = peak - knee;
    for (float& v : s.samples) {
        float a = std::fabs(v);
        if (a > knee) v = std::copysign(knee + room * std::tanh((a - knee) / room), v);
    }
}

Sound finish(Score& score, double lufsTarget)
{
    Sound& s = score.sound();
    s.lowPass(kMusicTone, true);
    s.highPass(kMusicLowCut, true);
    auto toTarget = [&] { s.scale(static_cast<float>(std::pow(10.0, (lufsTarget - loudness(s.samples, s.channels, kRate)) / 20))); };
    for (int pass = 0; pass < kLevelPasses; ++pass) {
        toTarget();
        roundPeaks(s, kMusicKnee, kMusicPeak);
    }
    s.highPass(kMusicLowCut, true); // what rounding the peaks of uneven waves moved off the centre
    toTarget(); // the rounding took a little loudness, and the peaks rise as little
    return s;
}

// --- the menu: 100 beats a minute, A minor, 40 bars (96 s) ------------------
//
// dawn (pads and arpeggio), walk (bass and a soft beat come in), song (the
// melody, on new chords), still (a bell over the pads alone), home (all of
// it, the last chord leading back to the first).

const Chord kAm{45, true}, kF{41, false}, kC{48, false}, kG{43, false}, kDm{50, true}, kEm{40, true}, kE{40, false};

void menuPad(Score& score, int bar, const Chord& chord, double volume)
{
    double length = score.bar();
    for (int midi : triad(chord, 2)) {
        double hz = noteHz(midi);
        // Two slightly detuned voices, one each side: a wide, slowly beating pad.
        Tone left{Shape::Triangle, score.at(bar, 0), length, hz, hz, volume, 0.4, 0.5, length - 0.6, 4.5, 0.004};
        left.pan = -0.6;
        Tone right{Shape::Triangle, score.at(bar, 0), length, hz * 1.004, hz * 1.004, volume * 0.8, 0.4, 0.5, length - 0.6};
        right.pan = 0.6;
        score.tone(left);
        score.tone(right);
    }
}

void menuArpeggio(Score& score, int bar, const Chord& chord, bool climbing)
{
    std::vector<int> up = triad(chord, 3);
    const int rolling[] = {0, 1, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3}; // 3, 4: the next octave
    const int climb[] = {0, 2, 1, 3, 2, 4, 3, 5, 4, 3, 2, 1, 0, 1, 2, 3};
    for (int step = 0; step < kStepsPerBar; ++step) {
        int i = climbing ? climb[step] : rolling[step];
        int midi = up[static_cast<std::size_t>(i % 3)] + 12 * (i / 3);
        double hz = noteHz(midi);
        Tone t{Shape::Square, score.at(bar, step), score.step() * 1.6, hz, hz, 0.11, 0.002, 0.09, 0, 0, 0, 0.25};
        t.pan = step % 2 == 0 ? -0.4 : 0.4;
        score.tone(t);
    }
}

void menuBass(Score& score, int bar, const Chord& chord)
{
    double root = noteHz(chord.root);
    // The note on step 14 lasts 3.5 steps and so reaches 1.5 steps into the next bar.
    for (int step : {0, 6, 8, 14}) {
        double hz = step == 6 ? root * 2 : root;
        score.tone(Tone{Shape::Triangle, score.at(bar, step), score.step() * 3.5, hz, hz, 0.4, 0.005, 0.25, 0.1});
    }
}

void menuBeat(Score& score, int bar, bool full)
{
    score.kick(bar, 0, 0.35);
    if (full) score.kick(bar, 8, 0.25);
    for (int step = 2; step < kStepsPerBar; step += 4) score.hat(bar, step, 0.08, 900u + static_cast<unsigned>(bar * 16 + step));
}

// --- the battle: 150 beats a minute, E minor, 60 bars (96 s) ----------------
//
// intro (beat and bass), build (snare, stabs, a riser), theme, theme doubled,
// a second theme on new chords over half-time drums, a breakdown that climbs
// back, the climax (everything, the theme in three voices), and an outro
// that hands back to the intro.

const Chord kB{47, false}, kD{50, false}, kAmLow{45, true}, kGLow{43, false}, kCLow{48, false};

void battleBass(Score& score, int bar, const Chord& chord, bool soft)
{
    const int pattern[] = {0, 0, 12, 0, 0, 7, 12, 0}; // eighth notes: root, octave, fifth
    int root = chord.root - 12;
    for (int i = 0; i < 8; ++i) {
        double hz = noteHz(root + pattern[i]);
        double length = score.step() * 1.8;
        if (!soft) score.tone(Tone{Shape::Saw, score.at(bar, 2 * i), length, hz, hz, 0.32, 0.002, 0.08, 0.05});
        score.tone(Tone{soft ? Shape::Triangle : Shape::Square, score.at(bar, 2 * i), length, hz, hz, soft ? 0.4 : 0.16, 0.002, 0.08, 0.05, 0, 0, 0.5});
    }
}

void battleHeldBass(Score& score, int bar, const Chord& chord)
{
    double hz = noteHz(chord.root - 12), length = score.bar();
    score.tone(Tone{Shape::Saw, score.at(bar, 0), length, hz, hz, 0.25, 0.05, 0.5, length - 0.6});
}

enum class Beat { Intro, Full, HalfTime, Drive };

void battleDrums(Score& score, int bar, Beat beat, bool fill)
{
    auto seed = static_cast<std::uint64_t>(bar) * 100;
    if (beat == Beat::HalfTime) {
        score.kick(bar, 0, 0.8);
        score.kick(bar, 10, 0.6);
        score.snare(bar, 8, 0.5, seed + 8);
    } else {
        for (int step : {0, 6, 8}) score.kick(bar, step, beat == Beat::Intro ? 0.6 : 0.8);
        if (beat == Beat::Drive) score.kick(bar, 14, 0.6);
        if (beat != Beat::Intro)
            for (int step : {4, 12}) score.snare(bar, step, 0.45, seed + static_cast<std::uint64_t>(step));
    }
    if (fill)
        for (int step : {12, 13, 14, 15}) score.snare(bar, step, 0.3, seed + 50 + static_cast<std::uint64_t>(step));
    int every = beat == Beat::Drive ? 1 : 2;
    for (int step = 0; step < kStepsPerBar; step += every)
        score.hat(bar, step, step % 4 == 2 ? 0.2 : 0.12, seed + 20 + static_cast<std::uint64_t>(step));
}

void battleStabs(Score& score, int bar, const Chord& chord)
{
    for (int step : {3, 11})
        for (int midi : triad(chord, 0)) {
            double hz = noteHz(midi + 12);
            Tone t{Shape::Square, score.at(bar, step), score.step() * 1.5, hz, hz, 0.05, 0.002, 0.05, 0.02, 0, 0, 0.3};
            t.pan = step == 3 ? -0.7 : 0.7;
            score.tone(t);
        }
}

void battleArpeggio(Score& score, int bar, const Chord& chord, double volume)
{
    std::vector<int> up = triad(chord, 1);
    for (int step = 0; step < kStepsPerBar; ++step) {
        int i = step % 6 < 3 ? step % 3 : 5 - step % 6 + 1;
        double hz = noteHz(up[static_cast<std::size_t>(i % 3)] + 12 * (step / 8));
        Tone t{Shape::Square, score.at(bar, step), score.step() * 0.9, hz, hz, volume, 0.002, 0.04, 0.01, 0, 0, 0.2};
        t.pan = std::sin(step * 0.8) * 0.5; // circling slowly from side to side
        score.tone(t);
    }
}
} // namespace

Sound menuMusic()
{
    const Chord dawn[] = {kAm, kF, kC, kG};
    const Chord song[] = {kF, kG, kEm, kAm, kDm, kG, kC, kE};
    const Phrase melody[] = {
        {{76, 8}, {74, 4}, {72, 4}, {71, 8}, {72, 4}, {74, 4}},
        {{76, 6}, {79, 2}, {77, 4}, {76, 4}, {74, 12}, {kRest, 4}},
        {{72, 4}, {74, 4}, {76, 8}, {77, 4}, {76, 4}, {74, 4}, {72, 4}},
        {{71, 8}, {72, 4}, {74, 4}, {76, 12}, {kRest, 4}},
    };
    Tone flute{Shape::Triangle, 0, 0, 0, 0, 0.22, 0.03, 0.2, 0.1, 5, 0.006};
    Tone bell{Shape::Sine, 0, 0, 0, 0, 0.2, 0.002, 0.6};
    bell.pan = 0.3;
    Score score(100, 40);
    for (int bar = 0; bar < score.bars(); ++bar) {
        bool inSong = bar >= 16 && bar < 24;
        const Chord& chord = inSong ? song[bar - 16] : bar == 39 ? kE : dawn[bar % 4];
        bool still = bar >= 24 && bar < 32;
        menuPad(score, bar, chord, still ? 0.11 : 0.09);
        if (!still || bar % 2 == 1) menuArpeggio(score, bar, chord, bar >= 32);
        if (bar >= 8 && !still) menuBass(score, bar, chord);
        if (bar >= 4 && !still) menuBeat(score, bar, bar >= 12);
    }
    for (int i = 0; i < 4; ++i) {
        auto phrase = static_cast<std::size_t>(i);
        score.melody(16 + 2 * i, melody[phrase], flute);
        score.melody(24 + 2 * i, melody[phrase], bell, 12);
        score.melody(32 + 2 * i, melody[phrase], flute);
    }
    return finish(score, kMenuLoudness);
}

Sound battleMusic()
{
    // Em Em C D | C D B B: the B chord leads back into Em.
    const Chord theme[] = {{52, true}, {52, true}, kCLow, kD, kCLow, kD, kB, kB};
    const Chord second[] = {kAmLow, kCLow, kGLow, kD, kAmLow, kCLow, kB, kB};
    const Phrase themeLead[] = {
        {{76, 4}, {74, 2}, {71, 2}, {74, 4}, {76, 4}, {79, 6}, {78, 2}, {76, 4}, {74, 4}},
        {{71, 4}, {72, 2}, {74, 2}, {76, 8}, {74, 2}, {72, 2}, {71, 4}, {69, 8}},
        {{72, 4}, {76, 4}, {79, 4}, {76, 4}, {74, 4}, {78, 4}, {81, 8}},
        {{78, 4}, {75, 2}, {78, 2}, {83, 8}, {kRest, 4}, {71, 2}, {75, 2}, {78, 8}},
    };
    const Phrase secondLead[] = {
        {{72, 4}, {71, 4}, {69, 8}, {72, 4}, {76, 4}, {74, 8}},
        {{71, 4}, {74, 4}, {79, 8}, {78, 4}, {74, 4}, {69, 8}},
        {{76, 4}, {77, 2}, {76, 2}, {72, 8}, {76, 4}, {79, 4}, {84, 8}},
        {{83, 8}, {81, 4}, {78, 4}, {75, 8}, {71, 8}},
    };
    Tone lead{Shape::Square, 0, 0, 0, 0, 0.22, 0.004, 0.25, 0.06, 5.5, 0.008, 0.3};
    Tone harmony{Shape::Triangle, 0, 0, 0, 0, 0.2, 0.004, 0.25, 0.06};
    harmony.pan = -0.3;
    Tone sparkle{Shape::Triangle, 0, 0, 0, 0, 0.1, 0.004, 0.15, 0.04};
    sparkle.pan = 0.4;
    // Two quieter copies of the lead, a little flat on the left and a little
    // sharp on the right: a chorus that gives the middle of the mix its width.
    Score score(150, 60);
    auto wideLead = [&](int bar, const Phrase& phrase) {
        score.melody(bar, phrase, lead);
        for (double side : {-0.8, 0.8}) {
            Tone copy = lead;
            copy.volume *= 0.45;
            copy.pan = side;
            copy.vibratoHz = side < 0 ? 4.7 : 6.1;
            score.melody(bar, phrase, copy, 0, side < 0 ? 0.996 : 1.004);
        }
    };
    for (int bar = 0; bar < score.bars(); ++bar) {
        bool secondTheme = bar >= 28 && bar < 44;
        const Chord& chord = secondTheme ? second[bar % 8] : theme[bar % 8];
        bool fill = bar % 8 == 7;
        if (bar < 4) { // intro
            battleBass(score, bar, chord, true);
            battleDrums(score, bar, Beat::Intro, false);
        } else if (bar < 12) { // build
            battleBass(score, bar, chord, false);
            battleDrums(score, bar, Beat::Full, fill);
            if (bar >= 8) battleStabs(score, bar, chord);
        } else if (bar < 28) { // the theme, then doubled
            battleBass(score, bar, chord, false);
            battleDrums(score, bar, Beat::Full, fill);
            battleStabs(score, bar, chord);
        } else if (bar < 36) { // the second theme
            battleBass(score, bar, chord, false);
            battleDrums(score, bar, Beat::HalfTime, fill);
            battleArpeggio(score, bar, chord, 0.06);
        } else if (bar < 44) { // breakdown
            battleHeldBass(score, bar, chord);
            battleArpeggio(score, bar, chord, 0.04 + 0.006 * (bar - 36));
            if (bar >= 40) battleDrums(score, bar, Beat::Intro, bar == 43);
        } else if (bar < 56) { // climax
            battleBass(score, bar, chord, false);
            battleDrums(score, bar, Beat::Drive, fill);
            battleStabs(score, bar, chord);
        } else { // outro
            battleBass(score, bar, chord, false);
            battleDrums(score, bar, Beat::Full, bar == 59);
        }
    }
    score.riser(10, 2, 0.25, 7001);
    score.riser(40, 4, 0.3, 7002);
    for (int bar : {12, 28, 44, 52}) score.crash(bar, 0.3, 7100u + static_cast<unsigned>(bar));
    for (int i = 0; i < 4; ++i) {
        auto phrase = static_cast<std::size_t>(i);
        wideLead(12 + 2 * i, themeLead[phrase]);
        wideLead(20 + 2 * i, themeLead[phrase]);
        score.melody(20 + 2 * i, themeLead[phrase], harmony, -12);
        wideLead(28 + 2 * i, secondLead[phrase]);
        score.melody(36 + 2 * i, secondLead[phrase], sparkle, 12);
        // The climax plays the theme in three voices, and its first half once more.
        for (int bar : {44, 52}) {
            if (bar == 52 && i >= 2) continue;
            wideLead(bar + 2 * i, themeLead[phrase]);
            score.melody(bar + 2 * i, themeLead[phrase], harmony, -12);
            score.melody(bar + 2 * i, themeLead[phrase], sparkle, 12);
        }
    }
    return finish(score, kBattleLoudness);
}

} // namespace soundgen
