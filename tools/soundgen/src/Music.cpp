/*
 * Composes the two tracks as sums of short synth voices. The part functions turn a chord and a bar
 * number into tones and noises, and Score converts bar and step into seconds and mixes them into
 * its one sound buffer. Mixing is plain addition, so parts can be laid in any order. finish() must
 * come last, because it filters, saturates and scales the whole mix in place.
 */
#include "Music.h"

#include <vector>

namespace soundgen {

namespace {
// Tied to the division by 4 in Score's constructor: four steps to a beat, four beats to a bar.
// Changing one without the other shifts the bar lines against the tempo.
constexpr int kStepsPerBar = 16; // sixteenth notes in 4/4
constexpr float kMusicPeak = 0.6f; // under the effects
constexpr double kMusicTone = 6000; // Hz: the music sits behind the effects' bright edges
// Lies outside the MIDI range 0..127, so it cannot be mistaken for a note.
constexpr int kRest = -1;

struct Note {
    int midi; // kRest for a pause
    int steps;
};

// Places notes on a grid of sixteenth notes of `step` seconds.
class Score {
public:
    // At 100 beats a minute a step is 60 / 100 / 4 = 0.15 s, so 8 bars last 19.2 s. The buffer
    // gets its full length here, and later voices wrap round that length.
    Score(double bpm, int bars) : step_(60.0 / bpm / 4), bars_(bars), sound_(Sound::silence(step_ * kStepsPerBar * bars)) {}

    double step() const { return step_; }
    // `step` may run past 15 and simply carries into the following bars, which melody() relies on
    // for phrases longer than one bar.
    double at(int bar, int step) const { return (bar * kStepsPerBar + step) * step_; }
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

    // A melody from `bar` on, in the given voice.
    void melody(int bar, const std::vector<Note>& notes, Tone voice)
    {
        // Counts on through rests as well, so a pause moves the next note later. The caller's
        // voice supplies timbre and volume only; its start, length and pitch are overwritten for
        // each note.
        int step = 0;
        for (const Note& n : notes) {
            if (n.midi != kRest) {
                voice.start = at(bar, step);
                // The missing 5% leaves a small gap that separates repeated notes: 4 steps of 0.1
                // s sound for 0.38 s.
                voice.length = n.steps * step_ * 0.95;
                voice.from = voice.to = noteHz(n.midi);
                tone(voice);
            }
            step += n.steps;
        }
    }

    void kick(int bar, int step, double volume)
    {
        // The body is a sine falling from 150 to 42 Hz; the 10 ms noise burst below adds the click
        // of the beater.
        tone(Tone{Shape::Sine, at(bar, step), 0.22, 150, 42, volume, 0.001, 0.07});
        noise(Noise{at(bar, step), 0.01, 4000, 2000, volume * 0.3, 0.0005, 0.003});
    }
    void snare(int bar, int step, double volume, std::uint64_t seed)
    {
        noise(Noise{at(bar, step), 0.2, 7000, 2500, volume, 0.001, 0.05, 0, seed});
        tone(Tone{Shape::Triangle, at(bar, step), 0.09, 220, 160, volume * 0.5, 0.001, 0.03});
    }
    void hat(int bar, int step, double volume, std::uint64_t seed)
    {
        noise(Noise{at(bar, step), 0.035, 11000, 9000, volume, 0.0005, 0.01, 0, seed});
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

Sound finish(Score& score)
{
    Sound& s = score.sound();
    // Filtering comes first so that saturation acts on the softened mix, and scaling comes last
    // because both earlier steps change the peak.
    s.lowPass(kMusicTone, true);
    s.softClip();
    s.normalize(kMusicPeak);
    return s;
}

// --- the menu: 100 beats a minute, A minor ----------------------------------

void menuPad(Score& score, int bar, const Chord& chord)
{
    for (int midi : triad(chord, 2)) {
        double hz = noteHz(midi);
        double length = score.at(bar + 1, 0) - score.at(bar, 0);
        // Attack 0.4 s plus hold leaves the last 0.2 s of the bar for the release, so the pad is
        // still sounding when the next chord swells in.
        score.tone(Tone{Shape::Triangle, score.at(bar, 0), length, hz, hz, 0.09, 0.4, 0.5, length - 0.6, 4.5, 0.004});
        // A copy tuned 0.4% sharp beats slowly against the first: 440 Hz against about 441.8 Hz.
        score.tone(Tone{Shape::Triangle, score.at(bar, 0), length, hz * 1.004, hz * 1.004, 0.07, 0.4, 0.5, length - 0.6});
    }
}

void menuArpeggio(Score& score, int bar, const Chord& chord)
{
    std::vector<int> up = triad(chord, 3);
    const int order[] = {0, 1, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3}; // 3, 4: the next octave
    for (int step = 0; step < kStepsPerBar; ++step) {
        int i = order[step];
        // Indexes 3 and 4 reuse the root and third an octave up, keeping the access inside the
        // three-note triad.
        int midi = i < 3 ? up[static_cast<std::size_t>(i)] : up[static_cast<std::size_t>(i - 3)] + 12;
        double hz = noteHz(midi);
        // At 1.6 steps long, notes overlap their successors, and the last one of the track rings
        // on into its first bar.
        score.tone(Tone{Shape::Square, score.at(bar, step), score.step() * 1.6, hz, hz, 0.11, 0.002, 0.09, 0, 0, 0, 0.25});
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

// --- the battle: 150 beats a minute, E minor --------------------------------

void battleBass(Score& score, int bar, const Chord& chord)
{
    const int pattern[] = {0, 0, 12, 0, 0, 7, 12, 0}; // eighth notes: root, octave, fifth
    for (int i = 0; i < 8; ++i) {
        // The pattern holds semitones above the chord root; 2 * i below turns eighth notes into
        // grid steps.
        double hz = noteHz(chord.root + pattern[i]);
        score.tone(Tone{Shape::Saw, score.at(bar, 2 * i), score.step() * 1.8, hz, hz, 0.32, 0.002, 0.08, 0.05});
        score.tone(Tone{Shape::Square, score.at(bar, 2 * i), score.step() * 1.8, hz / 2, hz / 2, 0.18, 0.002, 0.08, 0.05, 0, 0, 0.5});
    }
}

void battleDrums(Score& score, int bar, bool fill)
{
    // Seeds are spaced 100 per bar, and the offsets (4 and 12, 20 to 34, 63 to 65) do not overlap,
    // so no two hits of the battle drums share a seed. Keep new offsets below 100 and clear of
    // these.
    auto seed = static_cast<std::uint64_t>(bar) * 100;
    for (int step : {0, 6, 8}) score.kick(bar, step, 0.8);
    for (int step : {4, 12}) score.snare(bar, step, 0.45, seed + static_cast<std::uint64_t>(step));
    if (fill)
        for (int step : {13, 14, 15}) score.snare(bar, step, 0.3, seed + 50 + static_cast<std::uint64_t>(step));
    for (int step = 0; step < kStepsPerBar; step += 2)
        score.hat(bar, step, step % 4 == 2 ? 0.2 : 0.12, seed + 20 + static_cast<std::uint64_t>(step));
}

void battleStabs(Score& score, int bar, const Chord& chord)
{
    // Steps 3 and 11 fall between the kicks and the regular snares, so the chords answer the
    // drums.
    for (int step : {3, 11})
        for (int midi : triad(chord, 2)) {
            double hz = noteHz(midi);
            score.tone(Tone{Shape::Square, score.at(bar, step), score.step() * 1.5, hz, hz, 0.05, 0.002, 0.05, 0.02, 0, 0, 0.3});
        }
}
} // namespace

Sound menuMusic()
{
    const Chord chords[] = {{45, true}, {41, false}, {48, false}, {43, false}}; // Am F C G
    Score score(100, 8);
    for (int bar = 0; bar < score.bars(); ++bar) {
        const Chord& chord = chords[bar % 4];
        menuPad(score, bar, chord);
        menuArpeggio(score, bar, chord);
        // The arrangement builds up: bass from bar 2, a second kick from bar 4. Each repeat of the
        // track thins out again at bar 0.
        if (bar >= 2) menuBass(score, bar, chord);
        score.kick(bar, 0, 0.35);
        if (bar >= 4) score.kick(bar, 8, 0.25);
        for (int step = 2; step < kStepsPerBar; step += 4) score.hat(bar, step, 0.08, 900u + static_cast<unsigned>(bar * 16 + step));
    }
    return finish(score);
}

Sound battleMusic()
{
    // Em Em C D | C D B B, twice; the B chord leads back into Em at the loop.
    const Chord chords[] = {{40, true}, {40, true}, {36, false}, {38, false},
                            {36, false}, {38, false}, {35, false}, {35, false}};
    // Each phrase adds up to 32 steps, exactly two bars. Keep that sum when editing, or the melody
    // drifts against the chords and overlaps the next phrase.
    const std::vector<std::vector<Note>> phrases = {
        {{76, 4}, {74, 2}, {71, 2}, {74, 4}, {76, 4}, {79, 6}, {78, 2}, {76, 4}, {74, 4}},
        {{71, 4}, {72, 2}, {74, 2}, {76, 8}, {74, 2}, {72, 2}, {71, 4}, {69, 8}},
        {{72, 4}, {76, 4}, {79, 4}, {76, 4}, {74, 4}, {78, 4}, {81, 8}},
        {{78, 4}, {75, 2}, {78, 2}, {83, 8}, {kRest, 4}, {71, 2}, {75, 2}, {78, 8}},
    };
    // The four zeros are start, length and both pitches, which melody() fills in. Laid directly,
    // this voice would have no length.
    Tone lead{Shape::Square, 0, 0, 0, 0, 0.22, 0.004, 0.25, 0.06, 5.5, 0.008, 0.3};
    Tone harmony{Shape::Triangle, 0, 0, 0, 0, 0.2, 0.004, 0.25, 0.06};
    Score score(150, 16);
    for (int bar = 0; bar < score.bars(); ++bar) {
        const Chord& chord = chords[bar % 8];
        battleBass(score, bar, chord);
        // The snare fill lands in bars 7 and 15, at the end of each pass through the eight chords.
        battleDrums(score, bar, bar % 8 == 7);
        battleStabs(score, bar, chord);
    }
    for (int i = 0; i < 4; ++i) {
        score.melody(2 * i, phrases[static_cast<std::size_t>(i)], lead);
        score.melody(8 + 2 * i, phrases[static_cast<std::size_t>(i)], lead);
        // The second time round a lower voice doubles the lead an octave down.
        score.melody(8 + 2 * i, phrases[static_cast<std::size_t>(i)], harmony);
    }
    return finish(score);
}

} // namespace soundgen
