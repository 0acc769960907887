// The battle HUD over a real battle: combo counter and orbs, energy and
// charges, life bars, announcements, the pause panel, the super-attack offer
// and its notice, and the five purchases of a battle.
#include <string>
#include <vector>

#include "effects/SoundManger.h"
#include "engine/label/LabelAtlas.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/UIHelper.h"
#include "game/hud/HudFixture.h"
#include "game/persistence/SaveDir.h"
#include "hud/HelpLayer.h"
#include "player/Hero.h"
#include "persistence/UserInfo.h"

using namespace engine;

namespace {

// Combo positions expected below are worked out from this x of 240: a two-digit number, for
// example, has its label at 240 - 56.
const Vec2 kHit(240, 500);

// A null widget and a widget of another type both give "(no label)", because dynamic_cast of null
// is null. A wrong tag therefore fails a text comparison instead of crashing the test.
std::string digits(ui::Widget* w)
{
    auto* label = dynamic_cast<ui::DigitLabel*>(w);
    return label ? label->getStringValue() : "(no label)";
}

// Hands `points` to the gauge as an orb arriving would.
void feedOrb(HudLayer* hud, int points)
{
    Node* orb = Node::create();
    // An orb carries its points in its tag, the same place orbPoints() reads them from. Going
    // through removeBatter puts the points under the gauge's own rules for filling and overflow,
    // which setting a number directly would bypass.
    orb->setTag(points);
    hud->getComboLayer()->addChild(orb);
    hud->removeBatter(orb);
}

} // namespace

// The finders search the combo layer afresh on each call and know nodes by their type. A result
// holds only until time runs on, since numbers fade out and orbs arrive; ask again after running
// frames.
class HudLayerTest : public HudTest {
protected:
    /// The combo counter's label on screen, or null.
    LabelAtlas* comboLabel() const
    {
        for (Node* n : realHud->getComboLayer()->getChildren())
            if (auto* l = dynamic_cast<LabelAtlas*>(n)) return l;
        return nullptr;
    }
    /// Orbs in flight and the points each carries.
    std::vector<int> orbPoints() const
    {
        std::vector<int> points;
        // Particle systems among the children count as orbs. The points come back in child order,
        // so comparing with a list checks the number of orbs as well as their values.
        for (Node* n : realHud->getComboLayer()->getChildren())
            if (dynamic_cast<ParticleSystem*>(n)) points.push_back(n->getTag());
        return points;
    }
    // The search stays inside one panel because the offer and the notice use the same button tags.
    // A search over the whole HUD could return the button of the other dialog.
    ui::Widget* panelWidget(ui::Widget* panel, int tag) const { return ui::helper::seekWidgetByTag(panel, tag); }
};

// --- combo counter ----------------------------------------------------------------------

TEST_F(HudLayerTest, ASmallComboWaitsWhileHitsComeFasterThanAFifthOfASecond)
{
    ASSERT_NE(startHud(), nullptr);
    realHud->clearData(); // every timer at 0
    // 89 frames and the 7 below make 96, and 96/64 is exactly 1.5 s, which at 2 points a second
    // gives the 3 points expected. The hit in between must not restart the time since the last
    // gain, or the second hit would earn nothing.
    runFrames(89, kExactFrame);
    realHud->updateBatterNum(kHit, 0); // the first hit of a run earns nothing
    runFrames(7, kExactFrame);         // 1.5 s since the last gain, 0.11 s since the last hit
    realHud->updateBatterNum(kHit, 0);
    EXPECT_EQ(realHud->getComboPoints(), 3) << "2 points a second since the last gain";
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // 6/64 s is 0.094 s, under the fifth of a second that counts as a pause. The eight gaps
        // add up to 0.75 s, yet the points must stay at 3 and no number may appear.
        runFrames(6, kExactFrame); // 0.09 s apart
        realHud->updateBatterNum(kHit, 0);
        EXPECT_EQ(realHud->getComboPoints(), 3);
        EXPECT_EQ(comboLabel(), nullptr) << "still waiting for the hits to pause";
    }
    // 14/64 s is 0.219 s, just over 0.2 s. The next hit therefore releases the waiting 3 points as
    // a number and a word, and the count goes back to 0.
    runFrames(14, kExactFrame); // a pause of 0.22 s
    realHud->updateBatterNum(kHit, 0);
    ASSERT_NE(comboLabel(), nullptr);
    EXPECT_EQ(comboLabel()->getString(), "3");
    EXPECT_EQ(comboNodesTagged(3), 1) << "the word carries the points";
    EXPECT_EQ(realHud->getComboPoints(), 0);
}

// Follows one combo from the hit to the gauge. The points are scaled, shown at once as a number
// and a word, split into five equal orbs by whole division, and added to the gauge as the orbs
// arrive.
TEST_F(HudLayerTest, CombosOverNineShowAtOnceBesideTheHitAndTurnIntoOrbs)
{
    struct Case {
        const char* name;
        float eneryAdd;
        int points;
        std::string shown;
        float labelX, wordX; // label 28 further left and word 14 further right per extra digit
        std::vector<int> orbs;
        int energyAfter; // a remainder of the split is lost, and so is a gauge's overflow
    };
    // Worked through: 50 x 1.3 is 65, or five orbs of 13. 12 / 5 gives orbs of 2, so 2 points
    // vanish and the gauge ends at 10. 104 / 5 gives orbs of 20, whose 100 points fill the gauge
    // and leave it at 0.
    const Case cases[] = {
        {"combo item", 1.0f, 50, "50", 240 - 56, 240 + 42, {10, 10, 10, 10, 10}, 50},
        {"combo item with faster energy", 1.3f, 50, "65", 240 - 56, 240 + 42, {13, 13, 13, 13, 13}, 65},
        {"a dozen", 1.0f, 12, "12", 240 - 56, 240 + 42, {2, 2, 2, 2, 2}, 10},
        {"three digits", 1.0f, 104, "104", 240 - 84, 240 + 56, {20, 20, 20, 20, 20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(startHud(), nullptr);
        // The factor has to be set before the hit, because the number shown is already the scaled
        // one: 65 for 50 points at 1.3.
        realHud->setEneryAdd(c.eneryAdd);
        realHud->updateBatterNum(kHit, c.points);
        LabelAtlas* label = comboLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.shown);
        // The number is tagged -100, not with its points, so the word is the one node that carries
        // them and the count by tag below can expect exactly 1.
        EXPECT_EQ(label->getTag(), -100);
        EXPECT_FLOAT_EQ(label->getPositionX(), c.labelX);
        int shown = std::stoi(c.shown);
        ASSERT_EQ(comboNodesTagged(shown), 1);
        Node* word = nullptr;
        // The assertion above found exactly one node with this tag, so word is not null after the
        // loop.
        for (Node* n : realHud->getComboLayer()->getChildren())
            if (n->getTag() == shown) word = n;
        EXPECT_FLOAT_EQ(word->getPositionX(), c.wordX);
        EXPECT_FLOAT_EQ(word->getScale(), 0.3f);

        // The orbs have to be read while still in flight. After the longer run below they have
        // been taken in, and just the energy is left to check.
        runExact(0.25f); // popped: the word has become orbs, the number flies off
        EXPECT_EQ(comboNodesTagged(shown), 0);
        EXPECT_EQ(orbPoints(), c.orbs);
        runExact(1.7f); // every orb has reached the gauge
        EXPECT_EQ(realHud->getEnergy(), c.energyAfter);
        EXPECT_EQ(comboLabel(), nullptr) << "the number has faded out";
        endBattle();
    }
}

// --- energy and charges ---------------------------------------------------------------

TEST_F(HudLayerTest, AFullGaugeBecomesACharge_TheExcessIsLost_AndThreeIsTheMost)
{
    struct Case {
        const char* name;
        int stored, energy, orb;
        int energyAfter, cellsAfter;
        bool flyIn;
    };
    // Reaching 100 is enough: 95 + 5 makes a charge, 86 + 13 = 99 does not. 90 + 13 = 103 also
    // leaves 0, so the 3 points over are not carried into the next charge.
    const Case cases[] = {
        {"90 and 13 make a charge", 0, 90, 13, 0, 1, true},
        {"99 is still the gauge", 0, 86, 13, 99, 0, false},
        {"the second charge", 1, 95, 5, 0, 2, true},
        {"with three stored the gauge still empties", 3, 90, 13, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(startHud(), nullptr);
        runExact(1); // the HUD has slid in
        realHud->setCellsFull(c.stored);
        // The gauge of a new battle is empty and each starting value is under 100, so one orb sets
        // it without making a charge. The assertion confirms this before the orb under test is
        // fed.
        feedOrb(realHud, c.energy);
        ASSERT_EQ(realHud->getEnergy(), c.energy);
        feedOrb(realHud, c.orb);
        EXPECT_EQ(realHud->getEnergy(), c.energyAfter);
        EXPECT_EQ(dynamic_cast<ui::LoadingBar*>(widget(HudLayer::kEnergyBarTag))->getPercent(), c.energyAfter);
        EXPECT_EQ(realHud->getCellsFull(), c.cellsAfter);
        int stars = 0;
        // A star is told from other sprites in the layer by having exactly one child. Giving the
        // stars more children, or another sprite a single child, would upset this count.
        for (Node* n : realHud->getComboLayer()->getChildren())
            if (dynamic_cast<Sprite*>(n) && n->getChildrenCount() == 1) ++stars;
        EXPECT_EQ(stars, c.flyIn ? 3 : 0) << "three stars fly to the new icon";
        if (c.flyIn) {
            // Icons count from 0, so the charge that brings the total to 2 lights icon 1. The
            // total rises at once, while its icon stays hidden until the stars have flown.
            int icon = c.cellsAfter - 1;
            EXPECT_FALSE(realHud->isCellShown(icon));
            // 0.6875 s is 44 frames and the 2 frames below bring it to 0.719 s, so the two checks
            // stand on either side of the 0.7 s mark.
            runExact(0.6875f);
            EXPECT_FALSE(widget(HudLayer::kFirstCellTag + icon)->isVisible()) << "not before 0.7 s";
            runExact(0.03125f);
            EXPECT_TRUE(realHud->isCellShown(icon));
            EXPECT_TRUE(widget(HudLayer::kFirstCellTag + icon)->isVisible());
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(realHud->isCellShown(i), i < c.cellsAfter) << "icon " << i;
        endBattle();
    }
}

// Charges go from the highest icon down: with 2 left, icons 0 and 1 stay visible. No frames run
// between calls, so both setting the total and spending a charge must change the icons at once. A
// call with none left returns false and leaves the total at 0.
TEST_F(HudLayerTest, SpendingAChargeTakesTheLastIconShown)
{
    ASSERT_NE(startHud(), nullptr);
    realHud->setCellsFull(3);
    for (int left = 2; left >= 0; --left) {
        SCOPED_TRACE(left);
        EXPECT_TRUE(realHud->energyConsumption());
        EXPECT_EQ(realHud->getCellsFull(), left);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(widget(HudLayer::kFirstCellTag + i)->isVisible(), i < left);
    }
    EXPECT_FALSE(realHud->energyConsumption()) << "none shown";
    EXPECT_EQ(realHud->getCellsFull(), 0);
}

// --- life bars and labels -------------------------------------------------------------

TEST_F(HudLayerTest, TheLifeBarSlidesDownBigDropsAndTheTrailFollows)
{
    struct Step {
        int target;
        int life, trail;
    };
    // One 0.1 s step per row: drops of more than 5 slide 5 a step, others
    // (and every rise) jump; the trail jumps up and drains a point a step.
    const Step steps[] = {
        {50, 95, 99}, {50, 90, 98}, {50, 85, 97}, {88, 88, 96},   {84, 84, 95},
        {20, 79, 94}, {20, 74, 93}, {100, 100, 100}, {29, 95, 99}, {29, 90, 98},
    };
    ASSERT_NE(startHud(), nullptr);
    runExact(0.09375f); // just after a step
    for (const Step& s : steps) {
        SCOPED_TRACE(s.target);
        realHud->updateLeft(s.target);
        // Six frames are 0.094 s and seven are 0.109 s, so seven is the smallest whole number of
        // frames that goes past the 0.1 s step.
        runFrames(7, kExactFrame); // one step falls in these 0.11 s
        EXPECT_EQ(realHud->getLifeShown(), s.life);
        EXPECT_EQ(realHud->getTrailShown(), s.trail);
        EXPECT_EQ(dynamic_cast<ui::LoadingBar*>(widget(HudLayer::kLifeBarTag))->getPercent(), s.life);
        EXPECT_EQ(dynamic_cast<ui::LoadingBar*>(widget(HudLayer::kLifeTrailTag))->getPercent(), s.trail);
    }
    struct Warn {
        int target;
        bool shown;
    } warnings[] = {{29, true}, {30, false}, {10, true}, {100, false}};
    for (const Warn& w : warnings) {
        SCOPED_TRACE(w.target);
        realHud->updateLeft(w.target);
        // Long enough for each slide to finish. The longest, from 90 to 29, needs twelve steps of
        // 5 down to 30 and one jump of 1, about 1.4 s.
        runExact(3);
        EXPECT_EQ(realHud->isLowLifeShowing(), w.shown);
        EXPECT_EQ(widget(HudLayer::kLowLifeTag)->isVisible(), w.shown);
        EXPECT_EQ(ui::LayoutAnimationManager::getInstance().isPlaying("gameIng_1.ExportJson", "Animation1"), w.shown)
            << "the vignette throbs only while shown";
    }
}

TEST_F(HudLayerTest, ANewBestShowsAtOnceAndAsksForTheRecordNotice)
{
    // The best score is set before the HUD is built, so the label can already read 500 when the
    // battle starts.
    UserInfo::shareUserInfo()->highScores[0] = 500;
    ASSERT_NE(startHud(), nullptr);
    EXPECT_EQ(digits(widget(HudLayer::kBestLabelTag)), "500");
    struct Case {
        int score;
        std::string bestShown;
        bool notice;
    } cases[] = {{499, "500", false}, {500, "500", false}, {501, "501", true}};
    // Equalling the best is not a new one: 500 changes nothing, and 501 moves the label and raises
    // the notice. The scores must rise in this order, because they share one battle.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        realHud->updateScore(c.score);
        EXPECT_EQ(digits(widget(HudLayer::kScoreTag)), std::to_string(c.score));
        EXPECT_EQ(digits(widget(HudLayer::kBestLabelTag)), c.bestShown);
        EXPECT_EQ(layer->isRecordShown(), c.notice);
    }
}

// --- announcements ---------------------------------------------------------------------

TEST_F(HudLayerTest, PercentagesAreAnnouncedFromTenAt20sUpTo99ThenFromTenAgain)
{
    ASSERT_NE(startHud(), nullptr);
    auto& animations = ui::LayoutAnimationManager::getInstance();
    // Tens and units are separate labels, so the percentage is read by joining their texts, "1"
    // and "0" for 10.
    auto shown = [&] { return digits(widget(HudLayer::kPercentTensTag)) + digits(widget(HudLayer::kPercentUnitsTag)); };
    // 1279 frames and the one startHud ran make 1280, and 1280/64 is exactly 20 s. The
    // announcement needs more than 20 s, so it comes with the single frame played after the pause.
    runFrames(1279, kExactFrame); // with the first frame: exactly 20 s
    EXPECT_FALSE(animations.isPlaying("gameIng_3.ExportJson", "overtake"));
    layer->setGameStatus(kGamePaused);
    runExact(5);
    layer->setGameStatus(kGamePlaying);
    EXPECT_FALSE(animations.isPlaying("gameIng_3.ExportJson", "overtake")) << "paused time does not count";
    runFrames(1, kExactFrame);
    EXPECT_TRUE(animations.isPlaying("gameIng_3.ExportJson", "overtake"));
    EXPECT_EQ(shown(), "10");
    layer->setGameStatus(kGamePaused); // the HUD animates on, the next announcement waits
    runExact(0.5f);
    EXPECT_LT(widget(HudLayer::kBestPanelTag)->getOpacity(), 10) << "the best score steps aside";
    runExact(5);
    EXPECT_EQ(widget(HudLayer::kBestPanelTag)->getOpacity(), 255);
    layer->setGameStatus(kGamePlaying);

    std::vector<std::string> announced = {shown()};
    for (int n = 2; n <= 20; ++n) {
        SCOPED_TRACE(n);
        // The wait is read again in each round because it can differ between announcements,
        // anywhere from 60 to 70 s.
        float interval = realHud->getOvertakeInterval();
        EXPECT_GE(interval, 60);
        EXPECT_LE(interval, 70);
        int count = realHud->getOvertakeCount();
        // Calling update directly lets one call stand for a minute of play. This relies on the
        // timer starting from zero after an announcement: if the 0.01 s left over were kept, the
        // next full interval would already announce.
        realHud->update(interval); // not more than the interval: nothing yet
        EXPECT_EQ(realHud->getOvertakeCount(), count);
        realHud->update(0.01f);
        // The check is for a change, not for one more, because the count has to start over after
        // 99. The twentieth announcement reads 10 again.
        EXPECT_NE(realHud->getOvertakeCount(), count);
        announced.push_back(shown());
    }
    const std::vector<std::string> expected = {"10", "15", "20", "25", "30", "35", "40", "45", "50", "55",
                                               "60", "65", "70", "75", "80", "85", "90", "95", "99", "10"};
    EXPECT_EQ(announced, expected);
}

TEST_F(HudLayerTest, AWipedOutFormationPopsTwentyCoinsTwoSecondsIn)
{
    ASSERT_NE(startHud(), nullptr);
    realHud->showWipedTake();
    EXPECT_TRUE(ui::LayoutAnimationManager::getInstance().isPlaying("gameIng_3.ExportJson", "wiped"));
    // 126 frames are 1.969 s, just short of the 2 s delay, and 4 more make 2.031 s. The layer must
    // be empty at the first point and hold the coins at the second.
    runExact(1.96875f);
    EXPECT_EQ(realHud->getComboLayer()->getChildrenCount(), 0u);
    runExact(0.0625f);
    Node* coin = nullptr;
    LabelAtlas* amount = nullptr;
    // The layer was empty a moment ago, so the label found is the amount and the node of another
    // type is the coin.
    for (Node* n : realHud->getComboLayer()->getChildren()) {
        if (auto* l = dynamic_cast<LabelAtlas*>(n)) amount = l;
        else coin = n;
    }
    ASSERT_TRUE(coin && amount);
    EXPECT_EQ(amount->getString(), "20");
    EXPECT_FLOAT_EQ(coin->getPositionX(), 190);
    EXPECT_FLOAT_EQ(amount->getPositionX(), 250);
    // About 0.97 s into the 1 s rise the coin is near its top but still there. The 0.125 s below
    // carries it past the end, where both nodes must have been removed.
    runExact(0.9375f);
    EXPECT_GT(coin->getPositionY(), 570) << "rising 60 points in 1 s";
    EXPECT_LE(coin->getPositionY(), 580);
    runExact(0.125f);
    EXPECT_EQ(realHud->getComboLayer()->getChildrenCount(), 0u);
}

// --- pause panel ---------------------------------------------------------------------------

TEST_F(HudLayerTest, ThePausePanelAnswersOnlyWhilePaused)
{
    struct Case {
        const char* name;
        int tag;
        _GameStatus state;
        _GameStatus after;
        bool panelAfter, helpAfter, soundAfter;
    };
    // Each case opens the panel properly and then forces the state to be tested. In the last three
    // rows the panel is visible but the battle is not paused, so the tap must leave the state, the
    // panel and the sound as they were.
    const Case cases[] = {
        {"resume", HudLayer::kResumeTag, kGamePaused, kGamePlaying, false, false, true},
        {"help", HudLayer::kHelpTag, kGamePaused, kGamePaused, false, true, true},
        {"sound off", HudLayer::kSoundTag, kGamePaused, kGamePaused, true, false, false},
        {"resume while offering", HudLayer::kResumeTag, kGameBsOffer, kGameBsOffer, true, false, true},
        {"help while playing", HudLayer::kHelpTag, kGamePlaying, kGamePlaying, true, false, true},
        {"menu while playing", HudLayer::kMenuTag, kGamePlaying, kGamePlaying, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sound manager and the user data are shared between cases. Without this reset the
        // "sound off" case would leave the next ones silent.
        SoundManger::shareManger()->makeSound(true);
        UserInfo::shareUserInfo()->highScores[0] = 0;
        ASSERT_NE(startHud(), nullptr);
        layer->setScore(4321);
        realHud->pauseGame();
        ASSERT_TRUE(realHud->isPauseShowing());
        ASSERT_EQ(layer->getGameStatus(), kGamePaused);
        // The button's centre is read after the drop, so the tap lands where the button has come
        // to rest.
        runExact(1); // the buttons have dropped in
        // The state is changed only after pauseGame, which opens the panel just for a battle in
        // play.
        layer->setGameStatus(c.state);
        ui::Widget* button = panelWidget(realHud->getPausePanel(), c.tag);
        ASSERT_NE(button, nullptr);
        tap(centreOf(button));
        EXPECT_EQ(layer->getGameStatus(), c.after);
        EXPECT_EQ(realHud->isPauseShowing(), c.panelAfter);
        EXPECT_EQ(realHud->isHelpShowing(), c.helpAfter);
        EXPECT_EQ(SoundManger::shareManger()->isEnabled(), c.soundAfter);
        EXPECT_EQ(UserInfo::shareUserInfo()->highScores[0], 0) << "only leaving records the score";
        if (c.helpAfter) {
            EXPECT_EQ(realHud->getHelpLayer()->getShowType(), 1);
            EXPECT_EQ(realHud->getHelpLayer()->getPageView()->getPageCount(), HelpLayer::kHelpPages);
        }
        endBattle();
    }
    SoundManger::shareManger()->makeSound(true);
}

TEST_F(HudLayerTest, BackToTheMenuRecordsTheScoreAndLeaves)
{
    checkLeaks_ = false; // the loading scene it asks for lives as long as the process
    ASSERT_NE(startHud(), nullptr);
    layer->setScore(4321);
    realHud->pauseGame();
    runExact(1);
    tap(centreOf(panelWidget(realHud->getPausePanel(), HudLayer::kMenuTag)));
    EXPECT_EQ(UserInfo::shareUserInfo()->highScores[0], 4321);
    // The user data is fetched again after this call, so the check below reads what was saved and
    // not what was merely in memory.
    restartSaveState();
    EXPECT_EQ(UserInfo::shareUserInfo()->highScores[0], 4321) << "and saved";
}

TEST_F(HudLayerTest, TwoTapsOnTheWayOutBeforeTheScreenSwitchesRecordTheScoreOnce)
{
    checkLeaks_ = false; // the loading scene it asks for lives as long as the process
    ASSERT_NE(startHud(), nullptr);
    layer->setScore(4321);
    realHud->pauseGame();
    runExact(1);
    ui::Widget* menu = panelWidget(realHud->getPausePanel(), HudLayer::kMenuTag);
    tap(centreOf(menu));
    tap(centreOf(menu)); // in the same frame: the screen has not switched yet
    layer->simpleDPadTouch(2); // and the command once more, as a key might send it
    // This reference is used only up to restartSaveState. The checks after it ask shareUserInfo
    // again, since the old data may no longer be the current one.
    const auto& best = UserInfo::shareUserInfo()->highScores;
    EXPECT_EQ(best[0], 4321);
    // A second recording would put the same 4321 in the next place of the list, so that place is
    // checked as well as the first.
    EXPECT_NE(best[1], 4321) << "the score is among the best ones once";
    restartSaveState();
    EXPECT_EQ(UserInfo::shareUserInfo()->highScores[0], 4321);
    EXPECT_NE(UserInfo::shareUserInfo()->highScores[1], 4321) << "and saved once";
}

TEST_F(HudLayerTest, TheSoundBoxIsTickedWhileSoundIsOffAndEachTapTurnsIt)
{
    SoundManger::shareManger()->makeSound(false);
    ASSERT_NE(startHud(), nullptr);
    realHud->pauseGame();
    runExact(1);
    auto* box = dynamic_cast<ui::CheckBox*>(panelWidget(realHud->getPausePanel(), HudLayer::kSoundTag));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getSelectedState()) << "ticked means silent";
    // Sound starts off, so three taps give on, off, on. The box must show the opposite each time,
    // and the test ends with the shared sound manager switched on.
    const bool expectedOn[] = {true, false, true};
    for (bool on : expectedOn) {
        SCOPED_TRACE(on);
        tap(centreOf(box));
        EXPECT_EQ(SoundManger::shareManger()->isEnabled(), on);
        EXPECT_EQ(box->getSelectedState(), !on);
    }
}

TEST_F(HudLayerTest, PausingNeedsABattleInPlay)
{
    ASSERT_NE(startHud(), nullptr);
    // A battle already paused is in the list too: pausing again must not bring up the panel.
    const _GameStatus states[] = {kGameHelp, kGameBsOffer, kGameRevive, kGameFailed, kGamePaused};
    for (_GameStatus s : states) {
        SCOPED_TRACE(s);
        layer->setGameStatus(s);
        realHud->pauseGame();
        EXPECT_EQ(layer->getGameStatus(), s);
        EXPECT_FALSE(realHud->isPauseShowing());
    }
}

// --- super-attack offer and notice --------------------------------------------------------

TEST_F(HudLayerTest, TheOfferAndTheNoticeTakeTurnsAndEachGetsItsOwnAnimation)
{
    ASSERT_NE(startHud(), nullptr);
    // One coin short of the price of 1500, so each attempt to buy leads to the notice and the
    // coins stay at 1499.
    UserInfo::shareUserInfo()->money = 1499;
    runExact(1);
    tap(centreOf(widget(HudLayer::kBsButtonTag)));
    EXPECT_EQ(layer->getGameStatus(), kGameBsOffer);
    ASSERT_TRUE(realHud->isOfferShowing());
    ui::Widget* offer = realHud->getOfferPanel();
    // The spring scales the child named "panel" and not the dialog's root, so the root's own scale
    // would not show it.
    auto panelScale = [](ui::Widget* root) { return ui::helper::seekWidgetByName(root, "panel")->getScale(); };
    runExact(0.5f);
    EXPECT_FLOAT_EQ(offer->getOpacity(), 255);

    struct Step {
        const char* name;
        int tag;
        _GameStatus after;
        bool offerShown, noticeShown;
        int coins;
    };
    // The same two tags mean different things in the two dialogs. In the offer they buy or
    // decline; in the notice both lead back to the offer. The repeated rounds check that a dialog
    // springs up each time it returns, not only the first time.
    const Step steps[] = {
        {"buy with 1499 coins: the notice", HudLayer::kBsBuyTag, kGameBsNoMoney, false, true, 1499},
        {"its OK: back to the offer", HudLayer::kBsBuyTag, kGameBsOffer, true, false, 1499},
        {"buy again: the notice again", HudLayer::kBsBuyTag, kGameBsNoMoney, false, true, 1499},
        {"OK", HudLayer::kBsBuyTag, kGameBsOffer, true, false, 1499},
        {"buy once more: the notice", HudLayer::kBsBuyTag, kGameBsNoMoney, false, true, 1499},
        {"the notice's other button: back to the offer too", HudLayer::kBsDeclineTag, kGameBsOffer, true, false, 1499},
        {"no thanks", HudLayer::kBsDeclineTag, kGamePlaying, false, false, 1499},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Picks the dialog on screen before the tap, because the tag alone would fit either of
        // them.
        ui::Widget* showing = realHud->isOfferShowing() ? realHud->getOfferPanel() : realHud->getNoMoneyPanel();
        tap(centreOf(panelWidget(showing, s.tag)));
        EXPECT_EQ(layer->getGameStatus(), s.after);
        // Four frames in, the spring has not finished. If the animation had started on the other
        // dialog, this one would already stand at full scale and the checks below would fail.
        runExact(0.0625f);
        // The dialog coming in springs up; its twin of the same file, going out, does not.
        if (s.offerShown) {
            EXPECT_LT(panelScale(realHud->getOfferPanel()), 0.99f);
        }
        if (s.noticeShown) {
            EXPECT_LT(panelScale(realHud->getNoMoneyPanel()), 0.99f);
        }
        runExact(0.5f);
        EXPECT_EQ(realHud->isOfferShowing(), s.offerShown);
        EXPECT_EQ(realHud->isNoMoneyShowing(), s.noticeShown);
        EXPECT_EQ(UserInfo::shareUserInfo()->money, s.coins);
        for (ui::Widget* panel : {realHud->getOfferPanel(), realHud->getNoMoneyPanel()}) {
            // A dialog that is not visible is skipped, since its scale and opacity while hidden
            // are not part of the rule.
            if (panel && panel->isVisible()) {
                EXPECT_FLOAT_EQ(panelScale(panel), 1);
                EXPECT_EQ(panel->getOpacity(), 255);
            }
        }
    }
    ui::Widget* notice = realHud->getNoMoneyPanel();
    ASSERT_NE(notice, nullptr);
    // Both dialogs come from one file, so the title picture tells them apart. The offer's is
    // checked as well, to show that the notice changed its own copy only.
    EXPECT_EQ(dynamic_cast<ui::ImageView*>(panelWidget(notice, HudLayer::kBsTitleTag))->getTextureName(),
              "no_menoy_title.png");
    EXPECT_EQ(dynamic_cast<ui::ImageView*>(panelWidget(offer, HudLayer::kBsTitleTag))->getTextureName(),
              "bs_title.png");
}

TEST_F(HudLayerTest, FivePurchasesDimTheButtonUntilANewTry)
{
    ASSERT_NE(startHud(), nullptr);
    // Five purchases cost 7500 and leave 2500, enough for a sixth. The button therefore goes dim
    // because of the limit of five and not for lack of coins.
    UserInfo::shareUserInfo()->money = 10000;
    runExact(1);
    ui::Widget* button = widget(HudLayer::kBsButtonTag);
    for (int bought = 1; bought <= 5; ++bought) {
        SCOPED_TRACE(bought);
        tap(centreOf(button));
        ASSERT_EQ(layer->getGameStatus(), kGameBsOffer);
        tap(centreOf(panelWidget(realHud->getOfferPanel(), HudLayer::kBsBuyTag)));
        EXPECT_EQ(layer->getGameStatus(), kGamePlaying);
        EXPECT_EQ(realHud->getBsLeft(), 5 - bought);
        EXPECT_EQ(digits(widget(HudLayer::kBsLeftTag)), std::to_string(5 - bought));
        EXPECT_EQ(UserInfo::shareUserInfo()->money, 10000 - 1500 * bought);
        EXPECT_EQ(button->isBright(), bought < 5);
        runExact(0.25f);
        // While the attack runs the button does nothing.
        tap(centreOf(button));
        EXPECT_EQ(layer->getGameStatus(), kGamePlaying);
        // Ends the attack by hand. While it runs the button does nothing, so without this line the
        // next round could not open the offer, and the tap after the loop would not prove that
        // dimness alone refuses it.
        layer->getHero()->setActionState(kActionNormal);
    }
    EXPECT_FALSE(realHud->isBsButtonActive());
    tap(centreOf(button));
    EXPECT_EQ(layer->getGameStatus(), kGamePlaying) << "a dim button takes no touches";
    EXPECT_FALSE(realHud->isOfferShowing());

    // clearData brings the five purchases back along with the lit button, and the tap below
    // confirms that the offer opens again.
    realHud->clearData();
    EXPECT_TRUE(button->isBright());
    EXPECT_TRUE(realHud->isBsButtonActive());
    EXPECT_EQ(digits(widget(HudLayer::kBsLeftTag)), "5");
    tap(centreOf(button));
    EXPECT_EQ(layer->getGameStatus(), kGameBsOffer);
}

TEST_F(HudLayerTest, OfferButtonsOutsideTheirStatesCloseEverythingAndResume)
{
    ASSERT_NE(startHud(), nullptr);
    realHud->showBuybs();
    ASSERT_TRUE(realHud->isOfferShowing());
    realHud->showBuybsSure(); // the notice over it
    // The paused state belongs to neither dialog. The buy button must then close both and return
    // to play, even though the notice was on top and would normally lead back to the offer.
    layer->setGameStatus(kGamePaused);
    realHud->bsCallBack(panelWidget(realHud->getNoMoneyPanel(), HudLayer::kBsBuyTag));
    EXPECT_EQ(layer->getGameStatus(), kGamePlaying);
    EXPECT_FALSE(realHud->isOfferShowing());
    EXPECT_FALSE(realHud->isNoMoneyShowing());
    // With the offer now closed, the same call that worked above must show nothing.
    realHud->showBuybsSure();
    EXPECT_FALSE(realHud->isNoMoneyShowing()) << "the notice only ever covers an open offer";
}

// --- the battlefield under the HUD ---------------------------------------------------------

TEST_F(HudLayerTest, TouchesAwayFromItsButtonsGoToThePlane)
{
    ASSERT_NE(startHud(), nullptr);
    runExact(1);
    Hero* hero = layer->getHero();
    // Touches are given in world points, while the plane's position is relative to its parent, so
    // it is converted first.
    Vec2 start = hero->getParent()->convertToWorldSpace(hero->getPosition());
    EXPECT_EQ(realHud->widgetAt(start), nullptr);
    touch(TouchDispatcher::Phase::Began, start.x, start.y);
    // The drag is spread over ten frames of 6 by 4 points, 60 by 40 in all, so the plane gets a
    // frame to respond to each move.
    for (int i = 1; i <= 10; ++i) {
        touch(TouchDispatcher::Phase::Moved, start.x + 6 * i, start.y + 4 * i);
        runFrames(1, kExactFrame);
    }
    touch(TouchDispatcher::Phase::Ended, start.x + 60, start.y + 40);
    // Half of the 60 points is enough to pass, so the test does not depend on how closely the
    // plane keeps up with the finger.
    EXPECT_GT(hero->getPositionX(), start.x + 30) << "the drag steered the plane";
    // The same lookup that found nothing over the plane must find the pause button at its centre,
    // which shows that the earlier null meant free space.
    EXPECT_EQ(realHud->widgetAt(centreOf(widget(HudLayer::kPauseButtonTag))), widget(HudLayer::kPauseButtonTag));
}
