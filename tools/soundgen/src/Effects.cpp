#include "Effects.h"

namespace soundgen {

// Levels: everything is normalised, so the peaks set how loud each effect is
// against the others. Shots and hums that repeat all battle long are quiet;
// explosions, fanfares and the siren stand out. All of them together sit
// level with the battle music: a battle as a whole measures about -16 LUFS.
namespace {
constexpr float kEffectsLevel = 0.42f;
constexpr float kQuiet = 0.35f * kEffectsLevel;
constexpr float kMedium = 0.55f * kEffectsLevel;
constexpr float kLoud = 0.8f * kEffectsLevel;
// At the bottom of what a boom means: takes out the offset of uneven square
// waves and falling sweeps, so every effect, and every second of a battle, is centred.
constexpr double kLowCut = 35;

Sound finish(Sound s, float peak)
{
    s.softClip();
    s.highPass(kLowCut, false);
    s.normalize(peak);
    return s;
}

// 0: a button, check box or page control is tapped: a short, dry tick.
Sound click()
{
    Sound s = Sound::silence(0.06);
    add(s, Tone{Shape::Sine, 0, 0.06, 1500, 900, 0.8, 0.001, 0.012});
    add(s, Noise{0, 0.015, 9000, 3000, 0.3, 0.0005, 0.004, 0, 11});
    return finish(s, kMedium);
}

// 1: the plane is hit and survives: a crunch with a falling buzz.
Sound heroHurt()
{
    Sound s = Sound::silence(0.25);
    add(s, Noise{0, 0.25, 5000, 600, 0.7, 0.001, 0.06, 0.02, 12});
    add(s, Tone{Shape::Square, 0, 0.22, 420, 110, 0.35, 0.002, 0.08, 0.03, 0, 0, 0.3});
    return finish(s, kMedium);
}

// 2: a power item: a quick rising arpeggio, brighter at the top.
Sound powerItem()
{
    Sound s = Sound::silence(0.42);
    const int notes[] = {60, 64, 67, 72, 76};
    for (int i = 0; i < 5; ++i)
        add(s, Tone{Shape::Square, 0.055 * i, 0.16, noteHz(notes[i]), noteHz(notes[i]), 0.35, 0.002, 0.05, 0.02,
                    0, 0, 0.25});
    add(s, Tone{Shape::Sine, 0.2, 0.22, noteHz(84), noteHz(84), 0.25, 0.005, 0.08});
    return finish(s, kMedium);
}

// 3: a coin: the classic two-note chime.
Sound coin()
{
    Sound s = Sound::silence(0.22);
    add(s, Tone{Shape::Square, 0, 0.06, noteHz(83), noteHz(83), 0.4, 0.001, 0.05, 0.04, 0, 0, 0.25});
    add(s, Tone{Shape::Square, 0.05, 0.17, noteHz(88), noteHz(88), 0.4, 0.001, 0.06, 0.02, 0, 0, 0.25});
    return finish(s, kQuiet);
}

// 4: the plane's guns (asked for every frame, heard five times a second): a laser zap.
Sound laserShot()
{
    Sound s = Sound::silence(0.11);
    add(s, Tone{Shape::Square, 0, 0.11, 1900, 260, 0.5, 0.001, 0.035, 0, 0, 0, 0.35});
    add(s, Tone{Shape::Sine, 0, 0.08, 2600, 700, 0.25, 0.001, 0.025});
    return finish(s, kQuiet);
}

// 5: plane 0's slay attack: a long charge sweeping up into a roar.
Sound slayCharge()
{
    Sound s = Sound::silence(0.95);
    add(s, Tone{Shape::Saw, 0, 0.95, 110, 880, 0.4, 0.3, 0.2, 0.3, 7, 0.02});
    add(s, Tone{Shape::Saw, 0, 0.95, 111.5, 893, 0.3, 0.3, 0.2, 0.3, 6, 0.02});
    add(s, Noise{0.15, 0.8, 800, 9000, 0.45, 0.4, 0.15, 0.1, 51});
    return finish(s, kLoud);
}

// 6: side missiles or a missile volley: a launch thump and a rushing whoosh.
Sound missiles()
{
    Sound s = Sound::silence(0.45);
    add(s, Tone{Shape::Sine, 0, 0.12, 160, 50, 0.7, 0.001, 0.04});
    add(s, Noise{0.01, 0.44, 1200, 6000, 0.5, 0.05, 0.12, 0.05, 61});
    return finish(s, kMedium);
}

// 7: a turret shot off or a small ship blown up: a short, sharp blast.
Sound smallExplosion()
{
    Sound s = Sound::silence(0.4);
    add(s, Noise{0, 0.4, 7000, 300, 0.9, 0.001, 0.09, 0.01, 71});
    add(s, Tone{Shape::Sine, 0, 0.2, 140, 45, 0.6, 0.001, 0.06});
    return finish(s, kMedium);
}

// 8: a page opens in the menu, or the plane is lost for good: a soft falling sweep.
Sound pageSweep()
{
    Sound s = Sound::silence(0.45);
    add(s, Noise{0, 0.35, 3000, 700, 0.25, 0.06, 0.1, 0.02, 81});
    add(s, Tone{Shape::Triangle, 0, 0.45, noteHz(76), noteHz(64), 0.45, 0.01, 0.12, 0.1});
    add(s, Tone{Shape::Triangle, 0.06, 0.39, noteHz(71), noteHz(59), 0.3, 0.01, 0.12, 0.08});
    return finish(s, kMedium);
}

// 9: a turret ship or the plane explodes: a deep boom with a long rumble.
Sound bigExplosion()
{
    Sound s = Sound::silence(1.3);
    add(s, Noise{0, 1.3, 5000, 120, 1.0, 0.002, 0.35, 0.05, 91});
    add(s, Noise{0.08, 0.9, 1500, 200, 0.6, 0.01, 0.25, 0.05, 92});
    add(s, Tone{Shape::Sine, 0, 0.8, 90, 32, 0.9, 0.002, 0.25});
    return finish(s, kLoud);
}

// 10: plane 1's slay volley: a ripple of launches, one after the other.
Sound volley()
{
    Sound s = Sound::silence(0.75);
    for (int i = 0; i < 6; ++i) {
        double t = 0.07 * i;
        add(s, Tone{Shape::Square, t, 0.12, 900.0 - 60 * i, 180, 0.3, 0.001, 0.04, 0, 0, 0, 0.3});
        add(s, Noise{t, 0.3, 2500, 5000, 0.3, 0.02, 0.08, 0.02, 100u + static_cast<unsigned>(i)});
    }
    return finish(s, kLoud);
}

// 11: plane 1's lock-on beam holding a target (heard five times a second, so
// each piece runs into the next): an electric hum.
Sound lockBeam()
{
    Sound s = Sound::silence(0.24);
    add(s, Tone{Shape::Saw, 0, 0.24, 220, 220, 0.35, 0.01, 0.1, 0.13, 31, 0.05});
    add(s, Tone{Shape::Square, 0, 0.24, 330, 330, 0.15, 0.01, 0.1, 0.13, 23, 0.03, 0.2});
    add(s, Noise{0, 0.24, 6000, 6000, 0.1, 0.01, 0.1, 0.13, 111});
    return finish(s, kQuiet);
}

// 12: plane 2's slay attack: the lasers power up in a rising, shimmering chord.
Sound laserCharge()
{
    Sound s = Sound::silence(1.0);
    const int chord[] = {57, 64, 69, 76};
    for (int i = 0; i < 4; ++i) {
        double hz = noteHz(chord[i]);
        add(s, Tone{Shape::Sine, 0.04 * i, 0.96 - 0.04 * i, hz / 2, hz, 0.35, 0.25, 0.3, 0.35, 9.0 + i, 0.01});
    }
    add(s, Tone{Shape::Saw, 0.3, 0.7, 440, 1760, 0.2, 0.2, 0.2, 0.2});
    return finish(s, kLoud);
}

// 13: not asked for by this game's screens; a plain alert blip keeps the id whole.
Sound alertBlip()
{
    Sound s = Sound::silence(0.2);
    add(s, Tone{Shape::Triangle, 0, 0.09, noteHz(79), noteHz(79), 0.5, 0.002, 0.04, 0.03});
    add(s, Tone{Shape::Triangle, 0.1, 0.1, noteHz(79), noteHz(79), 0.5, 0.002, 0.04, 0.03});
    return finish(s, kMedium);
}

// 14: a battle is started from the menu: a short fanfare.
Sound fanfare()
{
    Sound s = Sound::silence(1.0);
    const int notes[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i)
        add(s, Tone{Shape::Square, 0.09 * i, 0.12, noteHz(notes[i]), noteHz(notes[i]), 0.3, 0.002, 0.04, 0.06,
                    0, 0, 0.3});
    for (int n : {72, 76, 79, 84})
        add(s, Tone{Shape::Square, 0.27, 0.73, noteHz(n), noteHz(n), 0.2, 0.005, 0.2, 0.25, 5.5, 0.006, 0.4});
    return finish(s, kLoud);
}

// 15: a prop is taken: a bright rising pair with a ring.
Sound propTaken()
{
    Sound s = Sound::silence(0.35);
    add(s, Tone{Shape::Square, 0, 0.09, noteHz(76), noteHz(76), 0.35, 0.002, 0.04, 0.04, 0, 0, 0.25});
    add(s, Tone{Shape::Square, 0.08, 0.27, noteHz(81), noteHz(81), 0.35, 0.002, 0.08, 0.05, 0, 0, 0.25});
    add(s, Tone{Shape::Sine, 0.08, 0.27, noteHz(93), noteHz(93), 0.2, 0.002, 0.1});
    return finish(s, kMedium);
}

// 16: a prop is given back: the same pair, falling.
Sound propReturned()
{
    Sound s = Sound::silence(0.32);
    add(s, Tone{Shape::Square, 0, 0.09, noteHz(81), noteHz(81), 0.35, 0.002, 0.04, 0.04, 0, 0, 0.25});
    add(s, Tone{Shape::Square, 0.08, 0.24, noteHz(74), noteHz(74), 0.35, 0.002, 0.07, 0.04, 0, 0, 0.25});
    return finish(s, kMedium);
}

// 17: a stored energy charge appears on the HUD: a sparkling glissando.
Sound chargeStored()
{
    Sound s = Sound::silence(0.5);
    add(s, Tone{Shape::Sine, 0, 0.5, 700, 2800, 0.5, 0.01, 0.15, 0.12, 18, 0.03});
    add(s, Tone{Shape::Triangle, 0.05, 0.45, 1400, 5600, 0.2, 0.01, 0.15, 0.1, 14, 0.02});
    return finish(s, kMedium);
}

// 18: a combo item: a quick triangle arpeggio up two octaves.
Sound comboItem()
{
    Sound s = Sound::silence(0.42);
    const int notes[] = {69, 73, 76, 81, 85, 88};
    for (int i = 0; i < 6; ++i)
        add(s, Tone{Shape::Triangle, 0.04 * i, 0.18, noteHz(notes[i]), noteHz(notes[i]), 0.45, 0.002, 0.06, 0.02});
    return finish(s, kMedium);
}

// 19: a repair item: a warm, rising swell with a slow shimmer.
Sound repairItem()
{
    Sound s = Sound::silence(0.65);
    add(s, Tone{Shape::Sine, 0, 0.65, noteHz(60), noteHz(72), 0.5, 0.08, 0.2, 0.15, 6, 0.015});
    add(s, Tone{Shape::Sine, 0, 0.65, noteHz(67), noteHz(79), 0.35, 0.08, 0.2, 0.15, 6.5, 0.015});
    add(s, Tone{Shape::Triangle, 0.2, 0.45, noteHz(84), noteHz(84), 0.15, 0.05, 0.1, 0.12, 8, 0.01});
    return finish(s, kMedium);
}

// 20: the boss warning banner: a two-tone siren, twice.
Sound warningSiren()
{
    Sound s = Sound::silence(1.7);
    for (int i = 0; i < 4; ++i) {
        bool high = i % 2 == 1;
        double t = 0.42 * i;
        add(s, Tone{Shape::Square, t, 0.42, high ? 720.0 : 940.0, high ? 940.0 : 720.0, 0.3, 0.01, 0.36, 0.03, 0, 0, 0.4});
        add(s, Tone{Shape::Saw, t, 0.42, high ? 360.0 : 470.0, high ? 470.0 : 360.0, 0.2, 0.01, 0.36, 0.03});
    }
    return finish(s, kLoud);
}
} // namespace

const std::vector<Effect>& effects()
{
    static const std::vector<Effect> list = {
        {0, "button tap", click},
        {1, "plane hit", heroHurt},
        {2, "power item", powerItem},
        {3, "coin", coin},
        {4, "plane's guns", laserShot},
        {5, "plane 0 slay attack", slayCharge},
        {6, "missiles", missiles},
        {7, "small explosion", smallExplosion},
        {8, "page opens / plane lost", pageSweep},
        {9, "big explosion", bigExplosion},
        {10, "plane 1 slay volley", volley},
        {11, "lock-on beam", lockBeam},
        {12, "plane 2 slay attack", laserCharge},
        {13, "alert blip", alertBlip},
        {14, "battle start", fanfare},
        {15, "prop taken", propTaken},
        {16, "prop given back", propReturned},
        {17, "energy charge stored", chargeStored},
        {18, "combo item", comboItem},
        {19, "repair item", repairItem},
        {20, "boss warning", warningSiren},
    };
    return list;
}

} // namespace soundgen
