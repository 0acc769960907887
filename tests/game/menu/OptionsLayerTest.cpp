// The options screen over a paused battle: reached from the pause panel and
// left back to it, every widget changing its setting through a real tap, the
// rebinding waiting for its key, and the choices kept in the settings file.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "effects/SoundManger.h"
#include "engine/platform/Audio.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIHelper.h"
#include "game/hud/HudFixture.h"
#include "menu/OptionsLayer.h"
#include "persistence/GameSettings.h"

using namespace engine;
using CB = ControlBindings;

namespace {

// A fixture that drives the options screen by taps on widgets found by tag. GameSettings and
// SoundManger are shared objects that outlive a single test, so both ends of a test put them back
// to a known state.
class OptionsLayerTest : public HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        GameSettings::shared().load(); // the test's own empty save folder: the defaults
        SoundManger::shareManger()->makeSound(true);
    }
    void TearDown() override
    {
        // Tests here mute the sound and lower the volumes, and those changes would leak into
        // whichever test runs next. The audio volumes are set back directly as well, not left to
        // the settings reset.
        GameSettings::shared().resetToDefaults();
        SoundManger::shareManger()->makeSound(true);
        engine::Audio::getInstance().setMusicVolume(1);
        engine::Audio::getInstance().setEffectsVolume(1);
        HudTest::TearDown();
    }
    // The battle paused and the options screen opened from the pause panel.
    OptionsLayer* openFromPause()
    {
        // Gives null when the battle does not start or the pause panel has no options button, so
        // callers check the result with ASSERT_NE before they tap anything.
        if (!startHud()) return nullptr;
        realHud->pauseGame();
        runExact(1); // the buttons have dropped in
        ui::Widget* button = ui::helper::seekWidgetByTag(realHud->getPausePanel(), HudLayer::kOptionsTag);
        if (!button) return nullptr;
        tap(centreOf(button));
        runExact(0.25f);
        return realHud->getOptionsLayer();
    }
    // Looks the widget up afresh on each call, so no test holds a widget pointer across a screen
    // change. Null means no options layer or no widget with that tag.
    ui::Widget* option(int tag) const
    {
        OptionsLayer* o = realHud->getOptionsLayer();
        return o ? ui::helper::seekWidgetByTag(o, tag) : nullptr;
    }
    // The ASSERT_NE leaves only this helper, not the calling test: a missing widget is reported as
    // a failure and the test goes on with its next line.
    void press(int tag)
    {
        ui::Widget* w = option(tag);
        ASSERT_NE(w, nullptr) << "tag " << tag;
        tap(centreOf(w));
        runExact(1.0f / 32);
    }
    // The "(none)" fallback turns a missing or non-text widget into a readable mismatch instead of
    // a null dereference.
    std::string label(int tag) const
    {
        auto* l = dynamic_cast<ui::TextLabel*>(option(tag));
        return l ? l->getStringValue() : "(none)";
    }
    // Reads the disk rather than the settings in memory, so it proves a choice was really written.
    // A file that cannot be opened gives an empty string, which fails the searches made on it.
    static std::string fileText()
    {
        std::ifstream in(GameSettings::filePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace

TEST_F(OptionsLayerTest, OpensFromThePausePanelAndGoesBackToIt)
{
    OptionsLayer* options = openFromPause();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isOpen());
    EXPECT_FALSE(realHud->isPauseShowing()) << "the panel makes way";
    EXPECT_EQ(layer->getGameStatus(), kGamePaused) << "the battle stays paused under the options";
    press(OptionsLayer::kDoneButton);
    EXPECT_FALSE(options->isOpen());
    EXPECT_TRUE(realHud->isPauseShowing());
    EXPECT_EQ(layer->getGameStatus(), kGamePaused);
}

TEST_F(OptionsLayerTest, EachWidgetSetsItsChoiceAndTheFileKeepsIt)
{
    // Each row pairs the tag to tap with a check on the live state and the text expected in the
    // file. The sound row asks both the setting and the sound manager, since a box that changed
    // only one would be half working. The volume rows expect a single tap from the defaults to
    // land on 90.
    const struct {
        const char* what;
        int tag;
        std::function<bool()> done;
        const char* inFile;
    } cases[] = {
        {"sound off", OptionsLayer::kSoundBox,
         [] { return !GameSettings::shared().get().soundOn && !SoundManger::shareManger()->isEnabled(); }, "sound off"},
        {"fullscreen", OptionsLayer::kFullscreenBox, [] { return GameSettings::shared().get().fullscreen; },
         "fullscreen on"},
        {"reduced flashing", OptionsLayer::kCalmBox, [] { return GameSettings::shared().reducedFlashing(); },
         "reduced-flashing on"},
        {"clear bullets", OptionsLayer::kClearBulletsBox, [] { return GameSettings::shared().clearBullets(); },
         "clear-bullets on"},
        {"music down", OptionsLayer::kMusicDown, [] { return GameSettings::shared().get().musicVolume == 90; },
         "music 90"},
        {"effects down", OptionsLayer::kEffectsDown, [] { return GameSettings::shared().get().effectsVolume == 90; },
         "effects 90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes the rows independent of each other: without it the sound would still be off from
        // the first row when the later ones run.
        GameSettings::shared().resetToDefaults();
        SoundManger::shareManger()->makeSound(true);
        ASSERT_NE(openFromPause(), nullptr);
        press(c.tag);
        EXPECT_TRUE(c.done());
        // The test never saves by itself, so the tap alone must have brought the file up to date.
        EXPECT_NE(fileText().find(c.inFile), std::string::npos) << fileText();
        // Ends this battle so that the next row's openFromPause can start its own.
        endBattle();
    }
}

TEST_F(OptionsLayerTest, AKeyButtonWaitsForTheKeyAndShowsIt)
{
    ASSERT_NE(openFromPause(), nullptr);
    // Key button tags run control by control, one per slot, so this is Slay's first slot. With two
    // slots a control, a control numbered 4 would start 8 tags after the first. The label showing
    // a button's key has the button's tag plus 100.
    const int slayKey = OptionsLayer::kFirstKeyButton + CB::Slay * CB::kSlots;
    const int slayLabel = slayKey + 100;
    EXPECT_EQ(label(slayLabel), "SPACE");
    press(slayKey);
    EXPECT_TRUE(GameSettings::shared().isCapturingKey(CB::Slay, 0));
    EXPECT_EQ(label(slayLabel), "...");
    EXPECT_TRUE(GameSettings::shared().offerKey(13)); // J, as the host hands it over
    // The key goes to the settings and not through a widget, so the screen gets a short step to
    // catch up before its labels are read.
    runExact(1.0f / 32);
    EXPECT_EQ(label(slayLabel), "J");
    EXPECT_EQ(label(OptionsLayer::kStatusLabel), "SLAY: J");

    // A key that plays another control is refused, and the screen says why.
    press(slayKey);
    // The offer returns true although the binding is refused: true tells that the waiting capture
    // took the key, not that the key was bound.
    EXPECT_TRUE(GameSettings::shared().offerKey(19)); // P pauses
    runExact(1.0f / 32);
    EXPECT_EQ(label(slayLabel), "J");
    EXPECT_NE(label(OptionsLayer::kStatusLabel).find("already plays PAUSE"), std::string::npos);

    // Pad controls have one button each, so the tag needs no slot factor.
    const int padPause = OptionsLayer::kFirstPadButton + CB::PadPause;
    press(padPause);
    EXPECT_TRUE(GameSettings::shared().isCapturingPad(CB::PadPause));
    press(padPause);
    EXPECT_FALSE(GameSettings::shared().isCapturing()) << "a second tap gives up";

    press(OptionsLayer::kResetButton);
    EXPECT_EQ(label(slayLabel), "SPACE");
    // Comparing the whole table also catches a change left in a control whose label is not looked
    // at here.
    EXPECT_EQ(GameSettings::shared().bindings(), ControlBindings());
}
