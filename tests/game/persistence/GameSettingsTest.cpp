/*
 * Checks that player settings survive a restart, that damaged files fall back to the defaults and
 * that key and pad capture binds or refuses input. Each test runs in a writable folder of its own,
 * changes the shared settings object through its setters or writes the settings file by hand, then
 * often calls restart(), so that what it sees next came from the file. The settings, the sound
 * switch and the audio volumes outlive a test, so the fixture puts them back afterwards.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <gtest/gtest.h>

#include "SaveDir.h"
#include "effects/SoundManger.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "persistence/GameSettings.h"
#include "support/LogCapture.h"

using testing_support::LogCapture;

namespace {

// The settings text uses the same codes: `key SLAY 41 0` below is refused because Escape is kept,
// and `key UP 22 26` because S already serves another control by default.
constexpr int kJ = 13, kEscape = 41, kS = 22;

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is complete before the next
// load. Binary mode keeps line ends and zero bytes as given.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A new start of the game: nothing in memory, the sound switch as a fresh process has it.
void restart()
{
    GameSettings::shared().resetToDefaults();
    // Must come before load(): a stored `sound off` is applied there, and switching on afterwards
    // would hide it.
    SoundManger::shareManger()->makeSound(true);
    GameSettings::shared().load();
}

class GameSettingsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        GameSettings::shared().resetToDefaults();
        SoundManger::shareManger()->makeSound(true);
        engine::Audio::getInstance().setMusicVolume(1);
        engine::Audio::getInstance().setEffectsVolume(1);
    }
    // Outlives TearDown(), so the resets above still run with the test's own folder in place.
    SaveDir dir;
};

} // namespace

TEST_F(GameSettingsTest, EveryChoiceSurvivesARestart)
{
    GameSettings& s = GameSettings::shared();
    s.load();
    s.setMusicVolume(30);
    s.setEffectsVolume(70);
    s.setFullscreen(true);
    s.setReducedFlashing(true);
    s.setClearBullets(true);
    ASSERT_TRUE(s.bindKey(ControlBindings::Slay, 0, kJ));
    ASSERT_TRUE(s.bindPadButton(ControlBindings::PadSlay, 3));
    s.setSoundOn(false);
    // A copy, because restart() rewrites the settings that get() reports.
    Settings chosen = s.get();

    restart();
    EXPECT_EQ(s.get(), chosen) << fileText(GameSettings::filePath());
    EXPECT_FLOAT_EQ(engine::Audio::getInstance().musicVolume(), 0.3f) << "volumes are applied at start";
    EXPECT_FLOAT_EQ(engine::Audio::getInstance().effectsVolume(), 0.7f);
}

TEST_F(GameSettingsTest, TextRoundTripsForVariedSettings)
{
    Settings quiet;
    quiet.soundOn = false;
    quiet.musicVolume = 0;
    quiet.effectsVolume = 100;
    Settings rebound;
    rebound.reducedFlashing = true;
    {
        // Lines ended the other system's way read the same.
        Settings read;
        std::string why;
        EXPECT_TRUE(parseSettings("wingstorm settings 1\r\nsound off\r\n", read, why)) << why;
        EXPECT_FALSE(read.soundOn);
    }
    ASSERT_TRUE(rebound.bindings.bindKey(ControlBindings::Up, 1, kJ));
    // Between them these hold the defaults, both ends of the volume range (0 and 100) and a second
    // key on UP.
    for (const Settings& original : {Settings(), quiet, rebound}) {
        Settings read;
        read.musicVolume = 55; // overwritten by the text
        std::string why;
        ASSERT_TRUE(parseSettings(settingsText(original), read, why)) << why;
        EXPECT_EQ(read, original) << settingsText(original);
    }
}

TEST_F(GameSettingsTest, TheSoundSwitchIsKeptAcrossStarts)
{
    GameSettings& s = GameSettings::shared();
    s.load();
    s.setSoundOn(false);
    restart();
    EXPECT_FALSE(SoundManger::shareManger()->isEnabled()) << "the game starts silent as it was left";
    s.setSoundOn(true);
    restart();
    EXPECT_TRUE(SoundManger::shareManger()->isEnabled());
}

TEST_F(GameSettingsTest, ANewPlayerGetsTheDefaultsWithoutALogLine)
{
    LogCapture log;
    restart();
    EXPECT_EQ(GameSettings::shared().get(), Settings());
    EXPECT_EQ(log.count("settings"), 0) << log.text();
    EXPECT_FALSE(std::ifstream(GameSettings::filePath()).good()) << "reading writes nothing";
}

TEST_F(GameSettingsTest, DamagedOrUnknownFilesGiveTheDefaultsAndOneLogLine)
{
    const std::string good = settingsText(Settings());
    // Most cases put a valid `sound off` ahead of the damage: a loader that applied lines as it
    // read them would leave the game silent, so the file must be taken whole or not at all. The
    // explicit length 12 keeps the zero bytes that a plain C string would end at. The oversized
    // case is a good file followed by 102400 newlines.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"another format", "wingstorm settings 2\nsound off\n"},
        {"not text", std::string("\x89PNG\r\n\x1a\n\0\0\0", 12)},
        {"unknown setting", "wingstorm settings 1\nsound off\nturbo on\n"},
        {"volume out of range", "wingstorm settings 1\nsound off\nmusic 101\n"},
        {"volume not a number", "wingstorm settings 1\nsound off\nmusic loud\n"},
        {"cut short", "wingstorm settings 1\nsound off\nkey UP 82"},
        {"unknown control", "wingstorm settings 1\nsound off\nkey JUMP 13 0\n"},
        {"two controls on one key", "wingstorm settings 1\nsound off\nkey UP 22 26\n"},
        {"a kept key bound", "wingstorm settings 1\nsound off\nkey SLAY 41 0\n"},
        {"far too large", good + std::string(100 * 1024, '\n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        writeFile(GameSettings::filePath(), c.second);
        LogCapture log;
        restart();
        EXPECT_EQ(GameSettings::shared().get(), Settings());
        EXPECT_TRUE(SoundManger::shareManger()->isEnabled()) << "a damaged file's sound off is not taken";
        EXPECT_EQ(log.count("settings:"), 1) << log.text();
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

TEST_F(GameSettingsTest, ACapturedKeyIsBoundOrRefusedAndNeverReachesTheGame)
{
    GameSettings& s = GameSettings::shared();
    s.load();
    EXPECT_FALSE(s.offerKey(kJ)) << "without a capture keys play the game";

    s.captureKey(ControlBindings::Slay, 0);
    EXPECT_TRUE(s.offerKey(kJ));
    EXPECT_FALSE(s.isCapturing());
    EXPECT_EQ(s.bindings().key(ControlBindings::Slay, 0), kJ);
    EXPECT_EQ(s.lastCaptureResult(), "SLAY: J");

    // S is taken by another control, so UP keeps its default 82, yet offerKey() still returns true
    // and the key goes no further.
    s.captureKey(ControlBindings::Up, 0);
    EXPECT_TRUE(s.offerKey(kS)) << "a refused key is still the screen's";
    EXPECT_EQ(s.bindings().key(ControlBindings::Up, 0), 82);
    EXPECT_NE(s.lastCaptureResult().find("REFUSED"), std::string::npos) << s.lastCaptureResult();

    // Escape cancels: it is consumed, and nothing is bound.
    s.captureKey(ControlBindings::Up, 0);
    EXPECT_TRUE(s.offerKey(kEscape));
    EXPECT_EQ(s.lastCaptureResult(), "NOT CHANGED");

    s.capturePadButton(ControlBindings::PadBack);
    EXPECT_FALSE(s.offerKey(kJ)) << "waiting for a pad button, keys play on";
    EXPECT_TRUE(s.offerPadButton(3));
    EXPECT_EQ(s.bindings().padButton(ControlBindings::PadBack), 3);

    s.resetBindings();
    EXPECT_EQ(s.bindings(), ControlBindings());
    restart();
    EXPECT_EQ(s.bindings(), ControlBindings()) << "the reset is kept";
}

TEST_F(GameSettingsTest, AnUnwritableFolderKeepsTheChoiceForThisRun)
{
    GameSettings& s = GameSettings::shared();
    s.load();
    // A file where the folder should be: the folder can never be made.
    writeFile(dir.path() + "/blocker", "");
    // A path below a plain file fails for the superuser too, which permission bits would not
    // ensure.
    engine::FileUtils::getInstance().setWritablePath(dir.path() + "/blocker/sub");
    LogCapture log;
    s.setReducedFlashing(true);
    EXPECT_TRUE(s.reducedFlashing());
    EXPECT_EQ(log.count("settings: cannot write"), 1) << log.text();
    engine::FileUtils::getInstance().setWritablePath(dir.path());
}
