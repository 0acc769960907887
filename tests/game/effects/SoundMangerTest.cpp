/*
 * Checks which sound requests the manager accepts, what reaches the audio service, and how music
 * follows the sound switch. Ids 1, 3, 7 and 9 share a short window and ids 4 and 11 a long one;
 * each window has a timer that update() moves forward and an accepted request sets back to zero.
 * The timers outlive the manager, so tests begin with freshManger() where they matter. Plays and
 * music starts are compared as differences, because the audio service keeps counting from test to
 * test.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "effects/SoundManger.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"

using engine::Audio;

namespace {

// The windows are process-wide and only an accepted request restarts them,
// so each test first lets both run out and restarts them with one request each.
SoundManger* freshManger()
{
    SoundManger::purgeManger();
    SoundManger* sound = SoundManger::shareManger();
    // One second is longer than either window, so both requests below must be accepted, whatever
    // an earlier test left behind.
    sound->update(1.0f);
    EXPECT_TRUE(sound->playSound(4, false));
    EXPECT_TRUE(sound->playSound(1, false));
    EXPECT_EQ(SoundManger::getShortTimer(), 0.0f);
    EXPECT_EQ(SoundManger::getLongTimer(), 0.0f);
    return sound;
}

} // namespace

// Every accepted request for an id with a sound is played once by the audio
// service; a dropped one is not.
TEST(SoundManger, ThrottleWindows)
{
    struct Request {
        float waitBefore; // seconds of frames before the request
        int id;
        bool accepted;
    };
    struct Case {
        const char* name;
        std::vector<Request> requests;
    };
    // The waits bracket the windows: a short one refuses at 0.08 s and accepts at 0.1, a long one
    // refuses at 0.15 and accepts at 0.2. In the dropped requests case the tries come at 0.04,
    // 0.08 and 0.12 s; if a refusal restarted the timer, the third would see only 0.04 and fail.
    const Case cases[] = {
        {"two hits in one frame", {{0.1f, 1, true}, {0.0f, 1, false}}},
        {"a hit inside the short window", {{0.05f, 1, false}, {0.06f, 1, true}}},
        {"a coin right after an accepted hit", {{0.1f, 1, true}, {0.05f, 3, false}, {0.05f, 3, true}}},
        {"hit, coin and both explosions share one window",
         {{0.1f, 7, true}, {0.0f, 9, false}, {0.0f, 3, false}, {0.0f, 1, false}, {0.1f, 9, true}}},
        {"fire and the lock-on beam share the long window",
         {{0.2f, 4, true}, {0.15f, 11, false}, {0.05f, 11, true}, {0.0f, 4, false}}},
        {"the long window is longer than the short one", {{0.15f, 4, false}, {0.0f, 1, true}, {0.05f, 4, true}}},
        {"the windows do not restart each other",
         {{0.2f, 1, true}, {0.0f, 4, true}, {0.0f, 11, false}, {0.0f, 7, false}}},
        {"dropped requests do not restart the window",
         {{0.04f, 3, false}, {0.04f, 3, false}, {0.04f, 3, true}}},
        {"other ids are never dropped",
         {{0.0f, 0, true}, {0.0f, 0, true}, {0.0f, 2, true}, {0.0f, 5, true}, {0.0f, 6, true}, {0.0f, 8, true},
          {0.0f, 10, true}, {0.0f, 12, true}, {0.0f, 13, true}, {0.0f, 14, true}, {0.0f, 15, true},
          {0.0f, 16, true}, {0.0f, 17, true}, {0.0f, 18, true}, {0.0f, 19, true}, {0.0f, 20, true},
          {0.0f, -1, true}, {0.0f, 99, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so every list of waits counts from two timers at zero.
        SoundManger* sound = freshManger();
        for (std::size_t i = 0; i < c.requests.size(); ++i) {
            const Request& r = c.requests[i];
            SCOPED_TRACE("request " + std::to_string(i) + ", id " + std::to_string(r.id));
            // A wait of zero puts the request in the same frame as the one before it.
            if (r.waitBefore > 0) sound->update(r.waitBefore);
            long plays = Audio::getInstance().effectsPlayed();
            EXPECT_EQ(sound->playSound(r.id, false), r.accepted);
            // Ids without a sound, such as -1 and 99, are accepted as well but must not add a
            // play.
            bool hasSound = r.id >= 0 && r.id <= SoundManger::kLastEffect;
            EXPECT_EQ(Audio::getInstance().effectsPlayed() - plays, r.accepted && hasSound ? 1 : 0);
        }
    }
}

TEST(SoundManger, UnthrottledRequestsLeaveTheTimersAlone)
{
    SoundManger* sound = freshManger();
    // Inside both windows and not zero, so a timer restarted by any of these ids would show.
    sound->update(0.03f);
    for (int id : {0, 2, 5, 6, 8, 17, 20}) sound->playSound(id, false);
    EXPECT_FLOAT_EQ(SoundManger::getShortTimer(), 0.03f);
    EXPECT_FLOAT_EQ(SoundManger::getLongTimer(), 0.03f);
}

TEST(SoundManger, FireRequestedEveryFrameSoundsOncePerWindow)
{
    SoundManger* sound = freshManger();
    const float dt = 1.0f / 60.0f;
    std::vector<int> acceptedFrames;
    for (int frame = 0; frame < 600; ++frame) {
        sound->update(dt);
        if (sound->playSound(4, false)) acceptedFrames.push_back(frame);
    }
    ASSERT_GE(acceptedFrames.size(), 40u);
    // Twelve frames of 1/60 s come to 0.2 s, right on the edge of the long window. Rounding in the
    // summed float decides whether the twelfth frame is enough or a thirteenth is needed. The
    // count asserted above keeps this loop from passing with hardly any gaps to check; even at 13
    // frames apart, 600 frames hold about 46.
    for (std::size_t i = 1; i < acceptedFrames.size(); ++i) {
        int gap = acceptedFrames[i] - acceptedFrames[i - 1];
        EXPECT_TRUE(gap == 12 || gap == 13) << "gap " << gap << " before frame " << acceptedFrames[i];
    }
}

TEST(SoundManger, SwitchedOffNothingIsAcceptedAndNoWindowRestarts)
{
    SoundManger* sound = freshManger();
    sound->makeSound(false);
    EXPECT_FALSE(sound->isEnabled());
    // Longer than both windows, so only the switch can be the reason for the refusals. The ids
    // include 0 and 14, which no window holds back.
    sound->update(0.5f);
    long plays = Audio::getInstance().effectsPlayed();
    for (int id : {0, 1, 3, 4, 7, 9, 11, 14}) EXPECT_FALSE(sound->playSound(id, false)) << "id " << id;
    EXPECT_EQ(Audio::getInstance().effectsPlayed(), plays) << "nothing reaches the loudspeaker";
    EXPECT_FLOAT_EQ(SoundManger::getShortTimer(), 0.5f);
    EXPECT_FLOAT_EQ(SoundManger::getLongTimer(), 0.5f);

    // Switching off twice must not need switching on twice.
    sound->makeSound(false);
    sound->makeSound(true);
    EXPECT_TRUE(sound->playSound(1, true)) << "the window ran on while switched off";
    EXPECT_EQ(SoundManger::getShortTimer(), 0.0f);
}

TEST(SoundManger, PurgeMakesANewManagerButTheWindowsLive)
{
    SoundManger* sound = freshManger();
    sound->makeSound(false);
    // Half of the short window: enough to tell a kept timer from a reset one, too little for a hit
    // to be accepted.
    sound->update(0.05f);
    SoundManger::purgeManger();
    // The second purge finds no manager left and must change nothing.
    SoundManger::purgeManger();

    SoundManger* again = SoundManger::shareManger();
    // The old manager was switched off, so being enabled is what shows this one to be new.
    // Comparing pointers would not do, as a new object may get the old address.
    EXPECT_TRUE(again->isEnabled()) << "a new manager starts with sound on";
    EXPECT_FLOAT_EQ(SoundManger::getShortTimer(), 0.05f);
    EXPECT_FALSE(again->playSound(1, false)) << "the short window is still running";
    again->playMusic(0);
    again->playMusic(1);
    again->stopAllSound();
    // Asking for music and stopping all sound must not replace the manager.
    EXPECT_EQ(SoundManger::shareManger(), again);
}

TEST(SoundManger, TheSwitchSilencesEverythingAndTheMusicFollowsIt)
{
    engine::FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
    Audio& audio = Audio::getInstance();
    audio.open(); // SDL's dummy device where the tests run; the same steps without one
    // The steps run in order on one manager, each starting from the state the last one left. The
    // actions are lambdas without captures, so they fit a plain function pointer.
    struct Step {
        const char* name;
        void (*act)(SoundManger*);
        const char* music; // the track playing afterwards
        bool starts;       // a track starts from its beginning
    };
    // Track 1 is asked for while sound is off: nothing starts, but the request is remembered and
    // begins when the switch goes on. Asking for it again then starts nothing, as it is already
    // playing.
    const Step steps[] = {
        {"the menu asks for its music", [](SoundManger* s) { s->playMusic(0); }, "sound/music0.ogg", true},
        {"the music box switches sound off", [](SoundManger* s) { s->makeSound(false); }, "", false},
        {"the battle asks for its music while sound is off", [](SoundManger* s) { s->playMusic(1); }, "", false},
        {"switched on again, the battle's music plays", [](SoundManger* s) { s->makeSound(true); }, "sound/music1.ogg", true},
        {"the same screen built again keeps it going", [](SoundManger* s) { s->playMusic(1); }, "sound/music1.ogg", false},
        {"back to the menu", [](SoundManger* s) { s->playMusic(0); }, "sound/music0.ogg", true},
    };
    SoundManger* sound = freshManger();
    // Music belongs to the audio service and can outlast a manager; stopping it makes the first
    // step a real start.
    audio.stopMusic();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        long started = audio.musicStarted();
        step.act(sound);
        EXPECT_EQ(audio.currentMusic(), step.music);
        // The track name alone could not tell a track that plays on from one begun again; the
        // count of starts can.
        EXPECT_EQ(audio.musicStarted() - started, step.starts ? 1 : 0);
    }
    testing_support::LogCapture log;
    // An unknown id is logged and leaves the current track playing.
    sound->playMusic(5);
    EXPECT_TRUE(log.contains("no music track has id 5")) << log.text();
    EXPECT_EQ(audio.currentMusic(), "sound/music0.ogg");
    audio.close();
}

TEST(SoundManger, AnEffectIsHeardFromTheSideOfTheScreenItHappensOn)
{
    struct Case {
        float x;
        float pan;
    };
    // The pan runs evenly over a width of 480 with the middle at 240: x 120 gives (120 - 240) /
    // 240 = -0.5. Places off the screen are held at the ends, so 530 gives 1 and not about 1.2.
    const Case cases[] = {{0, -1}, {120, -0.5f}, {240, 0}, {360, 0.5f}, {480, 1}, {-50, -1}, {530, 1}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SoundManger::panAt(c.x), c.pan) << "x " << c.x;
    // NaN fails every comparison and can slip through a plain clamp, so it is checked apart: it
    // must give the centre.
    EXPECT_EQ(SoundManger::panAt(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// A request with a place is a request like any other: the same windows and
// the same switch decide it.
TEST(SoundManger, APlacedRequestIsAcceptedOrDroppedAsAnyOther)
{
    SoundManger* sound = freshManger();
    const engine::Vec2 left(10, 400);
    sound->update(0.1f);
    EXPECT_TRUE(sound->playSoundAt(7, left));
    // The placed request just before restarted the short window, so a plain one in the same frame
    // is refused.
    EXPECT_FALSE(sound->playSound(9, false)) << "one short window for both";
    EXPECT_FALSE(sound->playSoundAt(1, left));
    // Brings the long timer to 0.3 s, past its window, so fire is accepted and then blocks id 11.
    sound->update(0.2f);
    EXPECT_TRUE(sound->playSoundAt(4, left));
    EXPECT_FALSE(sound->playSoundAt(11, left));
    EXPECT_TRUE(sound->playSoundAt(6, left)) << "never throttled";
    sound->makeSound(false);
    sound->update(1.0f);
    long plays = Audio::getInstance().effectsPlayed();
    EXPECT_FALSE(sound->playSoundAt(0, left));
    EXPECT_FALSE(sound->playSoundAt(9, left));
    EXPECT_EQ(Audio::getInstance().effectsPlayed(), plays);
    // The short timer was last restarted by the accepted id 7; since then 0.2 and 1.0 s have
    // passed. The refusals in between, by window or by switch, left it alone.
    EXPECT_FLOAT_EQ(SoundManger::getShortTimer(), 1.2f) << "no window restarted while switched off";
    sound->makeSound(true);
}
