// The front-end menu on stage with the generated art and a real save file:
// the gift panel, the title page's taps, the music box, the props and their
// coins, the battle start, play-again and the firing previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameVersion.h"
#include "battle/GameLayer.h"
#include "effects/Particles.h"
#include "effects/SoundManger.h"
#include "engine/app/Director.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/label/LabelTTF.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIHelper.h"
#include "game/persistence/SaveDir.h"
#include "menu/GameMenu.h"
#include "menu/GameMenuLayer.h"
#include "persistence/GameSettings.h"
#include "persistence/ShowTextData.h"
#include "persistence/UserInfo.h"
#include "persistence/publicres.h"
#include "projectiles/Bull0.h"
#include "shell/GameLoadingScene.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The day every test plays on.
std::tm today()
{
    // tm_year counts from 1900 and tm_mon from 0, so 15 May 2024 is stored as 124, 4 and 15. The
    // fields not set stay zero, which leaves the time at midnight.
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4; // May
    t.tm_mday = 15;
    return t;
}

// Runs a real GameMenu against its own save directory and a fixed date. Much of what the menu
// touches is static or shared between tests, so SetUp puts it in a known state and TearDown puts
// it back. Tests usually set the user's record first, then call startMenu(), then tap.
class MenuTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        // Made once per process, before the fixture counts the live objects:
        // a menu that goes away restarts the loading scene's step.
        GameLoadingScene::shareLoading();
        EngineTest::SetUp();
        // Created before anything below reads or writes the user's record, so the tests work on a
        // save directory of their own.
        saveDir_ = std::make_unique<SaveDir>();
        FileUtils::getInstance().setResourceRoot(WS_TEST_ASSETS);
        seedRandom(1);
        // The gift depends on the calendar, so the menu is given a fixed day in place of the real
        // clock.
        publicres::setLocalTimeSource(today);
        SoundManger::shareManger()->makeSound(true);
        ShowTextData::purgeTxtData();
        // The chosen plane and the props are statics of GameLayer that outlive a test, so their
        // values are kept for TearDown to restore.
        savedPlane_ = GameLayer::playerIndex;
        for (int i = 0; i < 5; ++i) savedProps_[i] = GameLayer::propStatus[i];
        GameLayer::isShowPlay = false;
    }
    void TearDown() override
    {
        // The fixture's own references go first, then the stage, and EngineTest::TearDown comes
        // last. A menu or touch still held here would be alive when the base fixture looks at the
        // live objects.
        touch_ = nullptr;
        menu = nullptr;
        Director::getInstance().reset();
        ParticleManger::purgeManger();
        // An empty function takes the fixed date away again.
        publicres::setLocalTimeSource({});
        SoundManger::shareManger()->makeSound(true);
        GameLayer::isShowPlay = false;
        GameLayer::playerIndex = savedPlane_;
        for (int i = 0; i < 5; ++i) GameLayer::propStatus[i] = savedProps_[i];
        saveDir_.reset();
        EngineTest::TearDown();
    }

    UserInfo* user() { return UserInfo::shareUserInfo(); }
    // Takes the menu off stage and drops it, for the next case of a table
    // (the atlases stay loaded).
    void endMenu()
    {
        // Dropping this reference leaves the stage as the menu's holder; replacing the scene and
        // running one frame then lets the switch take place.
        menu = nullptr;
        Director::getInstance().replaceScene(Scene::create());
        runFrames(1);
    }
    // The gift of today was already taken: the title page is free.
    void giftTakenToday()
    {
        // These match today(), except that the record counts months from 1: May is 5 here and 4 in
        // the tm.
        user()->giftYear = 2024;
        user()->giftMonth = 5;
        user()->giftDay = 15;
    }

    // A menu on stage with the atlases its preloader would have loaded.
    GameMenu* startMenu()
    {
        // The fixture keeps the owning reference in menu and hands back a plain pointer. The
        // user's record and the GameLayer statics must be set before this call, since the menu
        // picks its first page from them.
        menu = GameMenu::create();
        for (const std::string& file : menu->getResList()) {
            // A .plist entry names an atlas and goes to the frame cache; any other entry is loaded
            // as a plain texture. Both happen before the menu goes on stage.
            if (file.find(".plist") != std::string::npos) SpriteFrameCache::getInstance().addSpriteFramesWithFile(file);
            else TextureCache::getInstance().addImage(file);
        }
        Director& director = Director::getInstance();
        // The first menu of a test starts the director, and later rounds of a table replace the
        // empty scene that endMenu() left.
        if (director.getRunningScene()) director.replaceScene(menu);
        else director.runWithScene(menu);
        runFrames(1);
        return menu;
    }

    Widget* widget(Widget* page, int tag)
    {
        // A null page is reported like a missing widget: the failure is recorded without stopping
        // the test, and null is returned for the caller to deal with.
        Widget* w = page ? helper::seekWidgetByTag(page, tag) : nullptr;
        EXPECT_NE(w, nullptr) << "no widget " << tag;
        return w;
    }
    static Vec2 centreOf(Widget* w)
    {
        // The middle is taken in the widget's own coordinates and then converted, so the widget's
        // parents are accounted for: a widget of 100 by 40 gives the world position of its point
        // (50, 20).
        const Size& s = w->getSize();
        return w->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    // A finger down and up at a point, as one tap within one frame.
    void tapAt(const Vec2& p)
    {
        touch_ = Touch::create(1, p);
        // The tap passes through the dispatcher as a real finger's would, so whatever lies in
        // front can take it. No frame runs in between, so a page can be checked directly after a
        // tap without running one.
        TouchDispatcher& touches = Director::getInstance().getTouchDispatcher();
        touches.dispatch(TouchDispatcher::Phase::Began, touch_);
        touches.dispatch(TouchDispatcher::Phase::Ended, touch_);
    }
    void tap(Widget* w)
    {
        // The ASSERT ends this helper, not the test, so a missing widget means the tap simply does
        // not happen.
        ASSERT_NE(w, nullptr);
        tapAt(centreOf(w));
    }
    void tapTag(Widget* page, int tag) { tap(widget(page, tag)); }

    std::string page() const { return menu->getPageName(); }
    int shownMoney(Widget* page)
    {
        // Tag 8 is the coin display on both the plane page and the props page. A missing or
        // different widget gives -1, which matches none of the expected amounts.
        auto* label = dynamic_cast<DigitLabel*>(widget(page, 8));
        return label ? std::stoi(label->getStringValue()) : -1;
    }
    // The notices floating over the menu's layer.
    std::vector<std::string> notices() const
    {
        std::vector<std::string> texts;
        // Looks at direct children only, in child order.
        for (Node* n : menu->getGuiLayer()->getChildren())
            if (auto* label = dynamic_cast<LabelTTF*>(n)) texts.push_back(label->getString());
        return texts;
    }
    static bool showsFrame(Sprite* s, const std::string& frame)
    {
        // Compares the frame object with the one in the cache, not the pixels. A null sprite
        // counts as not showing the frame.
        return s && s->getDisplayFrame() == SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    }

    RefPtr<GameMenu> menu;
    RefPtr<Touch> touch_;

private:
    std::unique_ptr<SaveDir> saveDir_;
    int savedPlane_ = 0;
    int savedProps_[5] = {};
};

TEST_F(MenuTest, TheGiftPanelBlocksTheTitlePageUntilCollected)
{
    startMenu();
    ASSERT_NE(menu->getGiftPanel(), nullptr) << "a first run has a gift to collect";
    Widget* title = menu->getMainPanel();
    struct Attempt {
        const char* name;
        std::function<void()> act;
    };
    // The first four go through touch dispatch, where the panel can stop them. The last two call
    // the menu's handler directly, so the handler itself has to refuse while the gift is waiting.
    const Attempt attempts[] = {
        {"a tap above the bar", [&] { tapAt(Vec2(240, 400)); }},
        {"the score board button", [&] { tapTag(title, 59); }},
        {"the about button", [&] { tapTag(title, 63); }},
        {"the music box", [&] { tapTag(title, 62); }},
        {"the score board handler itself", [&] { menu->butnCallBack(widget(title, 59)); }},
        {"the music handler itself", [&] { menu->butnCallBack(widget(title, 62)); }},
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(a.name);
        a.act();
        runFrames(1);
        EXPECT_EQ(page(), "gift");
        EXPECT_TRUE(title->isVisible());
        // The music box would change this switch, so it shows that the tap had no effect even
        // where the page name stays the same.
        EXPECT_TRUE(SoundManger::shareManger()->isEnabled());
    }

    int before = user()->money;
    tapTag(menu->getGiftPanel(), 117);
    EXPECT_EQ(menu->getGiftPanel(), nullptr);
    EXPECT_EQ(user()->money, before + 1000) << "day one of a streak";
    bool noticed = false;
    // This notice hangs on the menu itself rather than on its GUI layer, so notices() would not
    // find it.
    for (Node* n : menu->getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(n)) noticed = label->getString() == "Daily gift coins:1000";
    EXPECT_TRUE(noticed) << "the gift's notice floats over the scene";
    tapTag(title, 59);
    EXPECT_EQ(page(), "ranking") << "the title's buttons work once the gift is in";
}

// The box of the day the streak reaches today shows selected.
TEST_F(MenuTest, TheGiftPanelMarksTodayInTheStreak)
{
    struct Case {
        const char* name;
        int days, year, month, day; // the record before today's visit
        // Day n of the streak is box 164 + n. A record of 3 days last seen on the 14th makes today
        // day four, box 168. Records of 6 and 9 both give 171, the last box, and a visit last made
        // on the 13th has a gap, so the count starts again at 165.
        int box;
    } const cases[] = {
        {"first run", 0, 0, 0, 0, 165},
        {"fourth day in a row", 3, 2024, 5, 14, 168},
        {"seventh day in a row", 6, 2024, 5, 14, 171},
        {"past the seventh day", 9, 2024, 5, 14, 171},
        {"a day missed", 4, 2024, 5, 13, 165},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is written before startMenu(), because the panel is built from it.
        user()->giftDays = c.days;
        user()->giftYear = c.year;
        user()->giftMonth = c.month;
        user()->giftDay = c.day;
        startMenu();
        ASSERT_NE(menu->getGiftPanel(), nullptr);
        // Goes through all seven boxes, so a second box left selected fails as surely as a wrong
        // one.
        for (int tag = 165; tag <= 171; ++tag) {
            auto* box = dynamic_cast<CheckBox*>(widget(menu->getGiftPanel(), tag));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->getSelectedState(), tag == c.box) << "box " << tag;
        }
        endMenu();
    }
}

TEST_F(MenuTest, TitleTapsAboveTheBarOpenThePlanesAndTheBarKeepsItsButtons)
{
    struct Case {
        const char* name;
        Vec2 at;
        const char* page;
    } const cases[] = {
        {"just above the bar", {10, 71}, "select"},
        {"high on the title art", {400, 700}, "select"},
        {"on the bar's top edge", {10, 70}, "title"},
        {"between the bar's buttons", {195, 20}, "title"},
        {"the score board button", {60, 38}, "ranking"},
        {"the about button", {150, 38}, "about"},
        {"the options button", {240, 38}, "options"},
    };
    // Once is enough for the whole table, since the record outlasts the menus that come and go.
    giftTakenToday();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startMenu();
        ASSERT_EQ(menu->getGiftPanel(), nullptr);
        tapAt(c.at);
        EXPECT_EQ(page(), c.page);
        endMenu();
    }
}

TEST_F(MenuTest, TheMusicBoxChoiceIsThereAtTheNextStart)
{
    giftTakenToday();
    // Loads the settings before the menu starts, so the choice is made on top of what the save
    // directory holds.
    GameSettings::shared().load();
    startMenu();
    tapTag(menu->getMainPanel(), 62);
    EXPECT_FALSE(SoundManger::shareManger()->isEnabled());
    endMenu();

    // The next start of the game: the switch as a new process has it, the settings read again.
    GameSettings::shared().resetToDefaults();
    // With the settings back at their defaults and the sound switched on by hand, nothing in
    // memory remembers the choice. If the sound is off afterwards, that can only come from load()
    // reading what the tap saved.
    SoundManger::shareManger()->makeSound(true);
    GameSettings::shared().load();
    startMenu();
    EXPECT_FALSE(SoundManger::shareManger()->isEnabled()) << "the sound stays off";
    auto* box = dynamic_cast<CheckBox*>(widget(menu->getMainPanel(), 62));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getSelectedState()) << "the box shows it";
    // The settings object is shared, so the muted choice is cleared for the tests that follow.
    GameSettings::shared().resetToDefaults();
}

TEST_F(MenuTest, TheAboutPageTakesTheTitleTapsAwayUntilItIsLeft)
{
    giftTakenToday();
    startMenu();
    tapTag(menu->getMainPanel(), 63);
    ASSERT_EQ(page(), "about");
    // The same point is tapped again after the page is left, where it opens the planes. That shows
    // the about page held this tap back, not an unlucky position.
    tapAt(Vec2(240, 500));
    EXPECT_EQ(page(), "about") << "a tap on the about page opens nothing";
    tapTag(menu->getAboutPanel(), 201);
    EXPECT_EQ(page(), "title");
    tapAt(Vec2(240, 500));
    EXPECT_EQ(page(), "select");
}

// The release, between the card and the way back, clear of both.
TEST_F(MenuTest, TheAboutPageShowsTheRelease)
{
    giftTakenToday();
    startMenu();
    tapTag(menu->getMainPanel(), 63);
    ASSERT_EQ(page(), "about");
    auto* version = dynamic_cast<ui::TextLabel*>(helper::seekWidgetByName(menu->getAboutPanel(), "version"));
    ASSERT_NE(version, nullptr);
    // Built from kGameVersion, so a new release number needs no change here.
    EXPECT_EQ(version->getStringValue(), std::string("Version ") + kGameVersion);
    const Rect shown = version->getWorldRect();
    // A label without width would hardly touch anything, and the checks below would pass for
    // nothing.
    EXPECT_GT(shown.size.width, 0);
    for (const char* other : {"back", "card"}) {
        SCOPED_TRACE(other);
        ui::Widget* widget = helper::seekWidgetByName(menu->getAboutPanel(), other);
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(shown.intersectsRect(widget->getWorldRect()));
    }
}

// Selected means sound off; each tap switches it.
TEST_F(MenuTest, TheMusicBoxSwitchesTheSound)
{
    giftTakenToday();
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on at start" : "sound off at start");
        // Set before the menu is built, because the box takes its first state from the switch.
        SoundManger::shareManger()->makeSound(soundOn);
        startMenu();
        auto* box = dynamic_cast<CheckBox*>(widget(menu->getMainPanel(), 62));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getSelectedState(), !soundOn);
        tap(box);
        EXPECT_EQ(SoundManger::shareManger()->isEnabled(), !soundOn);
        EXPECT_EQ(box->getSelectedState(), soundOn);
        // The second tap must bring both back to where they began, so a handler that only ever
        // turned the sound one way would fail in one of the two rounds.
        tap(box);
        EXPECT_EQ(SoundManger::shareManger()->isEnabled(), soundOn);
        EXPECT_EQ(box->getSelectedState(), !soundOn);
        endMenu();
    }
}

// Prices 1500, 2000, 2500, 5000, 3500; coins go when a prop is taken and do
// not come back when it is given back or the page is left.
TEST_F(MenuTest, PropsSpendCoinsThatStaySpent)
{
    struct Case {
        const char* name;
        int money;
        // Tapping a prop already taken gives it back. In the last case 5000 - 1500 leaves 3500,
        // giving it back refunds nothing, and taking it again leaves 2000. With 3000 coins, prop 1
        // leaves 1000, too few for prop 0 at 1500, so that tap brings the notice and changes
        // nothing.
        std::vector<int> taps; // prop buttons 0..4, in order
        int taken[5];
        int moneyAfter;
        bool notice;
    } const cases[] = {
        {"too few coins", 1000, {0}, {0, 0, 0, 0, 0}, 1000, true},
        {"exactly enough", 5000, {3}, {0, 0, 0, 1, 0}, 0, false},
        {"two props", 4000, {0, 2}, {1, 0, 1, 0, 0}, 0, false},
        {"the second is too dear", 3000, {1, 0}, {0, 1, 0, 0, 0}, 1000, true},
        {"given back", 5000, {0, 0}, {0, 0, 0, 0, 0}, 3500, false},
        {"given back and taken again", 5000, {0, 0, 0}, {1, 0, 0, 0, 0}, 2000, false},
    };
    giftTakenToday();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user()->money = c.money;
        startMenu();
        menu->showSelectLayer();
        // On the plane page, tag 19 is the button that leads on to the props; on the props page
        // the same tag is the start button.
        tapTag(menu->getSelectPanel(), 19);
        ASSERT_EQ(page(), "props");
        Widget* props = menu->getPropsPanel();
        EXPECT_EQ(shownMoney(props), c.money);
        // Prop p has the button with tag 151 + p. The taps follow one another without a frame
        // between them.
        for (int p : c.taps) tapTag(props, 151 + p);
        for (int p = 0; p < 5; ++p) {
            EXPECT_EQ(menu->getPropTaken(p), c.taken[p]) << "prop " << p;
            auto* b = dynamic_cast<Button*>(widget(props, 151 + p));
            ASSERT_NE(b, nullptr);
            // The button's picture has to agree with the taken flag, so the two cannot drift apart
            // unnoticed.
            EXPECT_TRUE(showsFrame(b->getNormalImage(), c.taken[p] ? "haveEquip.png" : "equip.png")) << "prop " << p;
        }
        EXPECT_EQ(user()->money, c.moneyAfter);
        EXPECT_EQ(shownMoney(props), c.moneyAfter);
        std::vector<std::string> shown = notices();
        EXPECT_EQ(!shown.empty(), c.notice);
        if (!shown.empty()) {
            // The latest notice is last in the list, so back() reads the newest one when several
            // float at once.
            EXPECT_EQ(shown.back(), "Not enough coins!");
        }
        endMenu();
    }
}

TEST_F(MenuTest, LeavingThePropsPageRebuildsTheMenuAndKeepsTheCoinsSpent)
{
    giftTakenToday();
    user()->money = 3000;
    startMenu();
    menu->showSelectLayer();
    menu->showFitLayer();
    // Button 152 is prop 1 at 2000 coins, which leaves 1000 of the 3000.
    tapTag(menu->getPropsPanel(), 152);
    ASSERT_EQ(user()->money, 1000);
    tapTag(menu->getPropsPanel(), 4);
    GameLoadingScene* loading = GameLoadingScene::shareLoading();
    EXPECT_TRUE(loading->isSwitchPending());
    // Code 0 asks the loading scene for the menu again; starting a battle asks for code 1.
    EXPECT_EQ(loading->getSceneCode(), 0);
    EXPECT_EQ(user()->money, 1000);
    // Leaving hands nothing to the battle, although the prop was paid for.
    for (int p = 0; p < 5; ++p) EXPECT_EQ(GameLayer::propStatus[p], 0) << "prop " << p;
}

// A double tap on start: the first starts the battle with the props taken,
// the second finds the props list gone and does nothing.
TEST_F(MenuTest, StartingTwiceStartsOneBattleWithTheProps)
{
    giftTakenToday();
    // Props 2 and 0 cost 2500 and 1500, so 2000 of these coins should remain at the end.
    user()->money = 6000;
    startMenu();
    menu->showSelectLayer();
    tapTag(menu->getSelectPanel(), 12);
    ASSERT_EQ(menu->getSelectedPlane(), 2);
    tapTag(menu->getSelectPanel(), 19);
    Widget* props = menu->getPropsPanel();
    tapTag(props, 153);
    tapTag(props, 151);

    // Listening begins before the first tap, so a message caused by either tap is caught.
    testing_support::LogCapture log;
    // The button is looked up once and tapped twice with no frame between, as a fast double tap
    // would arrive before the scene has changed.
    Widget* start = widget(props, 19);
    tap(start);
    tap(start);
    const int expected[5] = {1, 0, 1, 0, 0};
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(GameLayer::propStatus[p], expected[p]) << "prop " << p;
        // The choice now lives in GameLayer::propStatus. A second start that copied these cleared
        // flags would wipe it, and the check above would fail.
        EXPECT_EQ(menu->getPropTaken(p), 0) << "prop " << p << " is cleared once handed over";
    }
    EXPECT_EQ(GameLayer::playerIndex, 2);
    // The missing list is what marks the battle as already started.
    EXPECT_EQ(menu->getPropList(), nullptr);
    GameLoadingScene* loading = GameLoadingScene::shareLoading();
    EXPECT_TRUE(loading->isSwitchPending());
    EXPECT_EQ(loading->getSceneCode(), 1);
    EXPECT_FALSE(log.contains("ignored")) << "the second tap never asked for a switch";
    // The coins paid are saved with the start.
    restartSaveState();
    // Read after the save state has been restarted, so the amount comes from what was saved and
    // not from the record in memory.
    EXPECT_EQ(user()->money, 2000);
}

TEST_F(MenuTest, PlayAgainOpensOnThePlanePageWithPlaneZero)
{
    giftTakenToday();
    GameLayer::isShowPlay = true;
    // Set to a plane other than the default, so that finding plane 0 below proves the menu does
    // not carry the old choice over.
    GameLayer::playerIndex = 2; // the plane of the battle just lost
    startMenu();
    EXPECT_FALSE(GameLayer::isShowPlay) << "read and cleared";
    EXPECT_EQ(page(), "select");
    EXPECT_FALSE(menu->getMainPanel()->isVisible());
    EXPECT_EQ(menu->getSelectedPlane(), 0);
    for (int i = 0; i < 3; ++i) {
        auto* box = dynamic_cast<CheckBox*>(widget(menu->getSelectPanel(), 10 + i));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getSelectedState(), i == 0) << "box " << 10 + i;
    }
    EXPECT_TRUE(showsFrame(menu->getPreviewPlane(), "p_0_0_0.png"));
    EXPECT_EQ(shownMoney(menu->getSelectPanel()), user()->money);
}

// What the preview frame holds after the plane has flown in and fired a while.
struct PreviewCount {
    int streams = 0;  // plain shots (kind 0)
    int cannons = 0;  // cannon shots (kind 1), each with its trail
    int bolts = 0;    // plasma bolts (kind 32)
    int beams = 0;    // plane 1's beam flashes
    int blasts = 0;   // blasts on plane 1's target
    int trails = 0;
};

// Sorts the shots of the preview by type and kind. Whatever in the batch is not a Bull0 counts as
// a blast when its z-order is 1000 and as a beam otherwise, so a new sort of node added to the
// batch would be counted as a beam.
PreviewCount countPreview(GameMenu* menu)
{
    PreviewCount c;
    for (Node* n : menu->getPreviewBatch()->getChildren()) {
        if (auto* shot = dynamic_cast<Bull0*>(n)) {
            int kind = shot->getBtype();
            // Each comparison adds 1 or 0, and a shot of any other kind is left uncounted.
            c.streams += kind == 0;
            c.cannons += kind == 1;
            c.bolts += kind == 32;
        } else if (n->getZOrder() == 1000) {
            ++c.blasts;
        } else {
            ++c.beams;
        }
    }
    // The trails are children of the preview frame, not of the batch that holds the shots, so they
    // need a pass of their own.
    for (Node* n : menu->getPreviewFrame()->getChildren()) c.trails += dynamic_cast<JoniyNode*>(n) != nullptr;
    return c;
}

TEST_F(MenuTest, EachPlaneFiresItsOwnPreview)
{
    struct Case {
        const char* name;
        int plane;
        bool streams, cannons, bolts, beams, target;
        int wings;
    } const cases[] = {
        {"plane 0: weaving streams and side cannons", 0, true, true, false, false, false, 0},
        {"plane 1: a beam burning the target", 1, false, false, false, true, true, 0},
        {"plane 2: bolts, and cannons from four wings", 2, false, true, true, false, false, 4},
    };
    giftTakenToday();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startMenu();
        menu->showSelectLayer();
        // Plane 0 is selected when the page opens, so it is left untapped and its preview must
        // start by itself.
        if (c.plane != 0) tapTag(menu->getSelectPanel(), 10 + c.plane);
        ASSERT_EQ(menu->getSelectedPlane(), c.plane);
        // Twenty frames are a third of a second at 60 a second, short of the half second the plane
        // needs to arrive. With the hundred below, two seconds have passed, about one and a half
        // of them firing.
        runFrames(20); // still flying in
        EXPECT_FALSE(menu->isFireStarted());
        runFrames(100); // arrived 0.5 s in, then fired for more than a second
        EXPECT_TRUE(menu->isFireStarted());
        EXPECT_NEAR(menu->getPreviewPlane()->getPositionY(), 100, 0.01f);
        PreviewCount n = countPreview(menu.get());
        EXPECT_EQ(n.streams > 0, c.streams);
        EXPECT_EQ(n.cannons > 0, c.cannons);
        EXPECT_EQ(n.bolts > 0, c.bolts);
        EXPECT_EQ(n.beams > 0, c.beams);
        // The blasts belong to the beam, so they are expected for the same plane and for no other.
        EXPECT_EQ(n.blasts > 0, c.beams);
        EXPECT_GE(n.trails, n.cannons) << "every cannon shot trails smoke";
        Sprite* target = menu->getPreviewTarget();
        // For the other planes a target that does not exist and one that is hidden are equally
        // good.
        EXPECT_EQ(target && target->isVisible(), c.target);
        if (c.target) {
            EXPECT_EQ(target->getPosition(), Vec2(100, 350));
        }
        int wings = 0;
        // The wings are the sprites attached directly to the plane; children of other types are
        // passed over.
        for (Node* child : menu->getPreviewPlane()->getChildren()) wings += dynamic_cast<Sprite*>(child) != nullptr;
        EXPECT_EQ(wings, c.wings);
        endMenu();
    }
}

// Plane 0's side cannons fire beside the plane, one pair a second.
TEST_F(MenuTest, PlaneZeroCannonsFireAPairASecond)
{
    giftTakenToday();
    startMenu();
    menu->showSelectLayer();
    // The pair is due at frame 90 and the next at 150, so 91 frames leave one frame of slack and
    // still just one pair.
    runFrames(30 + 61); // in place after 0.5 s, the first pair after one more second
    std::vector<float> xs;
    for (Node* n : menu->getPreviewBatch()->getChildren())
        if (auto* shot = dynamic_cast<Bull0*>(n); shot && shot->getBtype() == 1) xs.push_back(shot->getPositionX());
    ASSERT_EQ(xs.size(), 2u);
    // The plane stands at x 103, so the shots are expected at 43 and 163. Taking the smaller and
    // the larger makes their order in the batch unimportant.
    EXPECT_FLOAT_EQ(std::min(xs[0], xs[1]), 103 - 60);
    EXPECT_FLOAT_EQ(std::max(xs[0], xs[1]), 103 + 60);
}

TEST_F(MenuTest, ChoosingAPlaneKeepsOneBoxSelectedAndNamesItOnTheGoButton)
{
    giftTakenToday();
    startMenu();
    menu->showSelectLayer();
    Widget* select = menu->getSelectPanel();
    struct Step {
        const char* name;
        int box;
        // Tapping plane 2 twice checks that a second tap on a selected box leaves it selected,
        // where a plain check box would switch itself off.
        int plane;
    } const steps[] = {{"plane 1", 11, 1}, {"plane 2", 12, 2}, {"plane 2 again", 12, 2}, {"back to plane 0", 10, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        tapTag(select, s.box);
        EXPECT_EQ(menu->getSelectedPlane(), s.plane);
        for (int i = 0; i < 3; ++i) {
            auto* box = dynamic_cast<CheckBox*>(widget(select, 10 + i));
            EXPECT_EQ(box->getSelectedState(), i == s.plane) << "box " << 10 + i;
        }
        auto* label = dynamic_cast<ImageView*>(widget(select, 112));
        ASSERT_NE(label, nullptr);
        // The label's texture carries the plane's number, for example butns2.png for plane 2.
        EXPECT_EQ(label->getTextureName(), "butns" + std::to_string(s.plane) + ".png");
    }
}

// Return on the desktop presses the front-most default button: every page
// has one, and on the title page it starts as a tap would.
TEST_F(MenuTest, EveryPageHasADefaultButton)
{
    // The gift is left uncollected here, because the walk through the pages begins at the gift
    // panel.
    startMenu();
    struct Case {
        const char* page;
        std::function<void()> open;
        // A function and not a pointer, so that the button is looked up after open() has brought
        // its page up. Each open() starts from the page before it, so the order of the table
        // matters.
        std::function<Widget*()> expected;
    } const cases[] = {
        {"gift", [] {}, [&] { return widget(menu->getGiftPanel(), 117); }},
        {"title", [&] { tapTag(menu->getGiftPanel(), 117); },
         [&] { return helper::seekWidgetByName(menu->getMainPanel(), "tapHint"); }},
        {"ranking", [&] { tapTag(menu->getMainPanel(), 59); }, [&] { return widget(menu->getRankPanel(), 114); }},
        {"select", [&] { tapTag(menu->getRankPanel(), 114); }, [&] { return widget(menu->getSelectPanel(), 19); }},
        {"props", [&] { tapTag(menu->getSelectPanel(), 19); }, [&] { return widget(menu->getPropsPanel(), 19); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        c.open();
        ASSERT_EQ(page(), c.page);
        Widget* expected = c.expected();
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(helper::findDefaultButton(menu.get()), expected);
    }
}

TEST_F(MenuTest, ReturnOnTheTitlePageOpensThePlanes)
{
    giftTakenToday();
    startMenu();
    // The button Return would press is found first and then tapped like any other, which ties the
    // two ways of starting together.
    Widget* start = helper::findDefaultButton(menu.get());
    ASSERT_NE(start, nullptr);
    tap(start);
    EXPECT_EQ(page(), "select");
    // Tag 4 is the way back from the plane page to the title, where the about button can be
    // reached.
    tapTag(menu->getSelectPanel(), 4);
    tapTag(menu->getMainPanel(), 63);
    ASSERT_EQ(page(), "about");
    // The title page still exists behind the about page, so this checks that its default button no
    // longer wins.
    EXPECT_EQ(helper::findDefaultButton(menu.get()), widget(menu->getAboutPanel(), 201));
}

// Art the code adds to a widget sits on the widget's centre.
void expectCentredOn(Widget* holder)
{
    ASSERT_NE(holder, nullptr);
    // A holder without art would skip the loop and pass without testing anything.
    ASSERT_GT(holder->getChildrenCount(), 0u);
    const Size& hs = holder->getSize();
    Vec2 centre = holder->convertToWorldSpace(Vec2(hs.width / 2, hs.height / 2));
    for (Node* art : holder->getChildren()) {
        const Size& s = art->getContentSize();
        // Both centres are compared in world coordinates, so art with its own anchor or scale is
        // still judged by where it appears.
        Vec2 world = art->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        EXPECT_NEAR(world.x, centre.x, 0.5f);
        EXPECT_NEAR(world.y, centre.y, 0.5f);
    }
}

TEST_F(MenuTest, PortraitsAndShinesSitCentredOnTheirWidgets)
{
    startMenu();
    {
        SCOPED_TRACE("the gift's collect button");
        expectCentredOn(widget(menu->getGiftPanel(), 117));
    }
    tapTag(menu->getGiftPanel(), 117);
    menu->showSelectLayer();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("plane box " + std::to_string(10 + i));
        expectCentredOn(widget(menu->getSelectPanel(), 10 + i));
    }
}

} // namespace

namespace {

// Built by the loading scene as in the game, the menu has preloaded every
// atlas its pages use: walking through all of them reports no missing art.
TEST_F(MenuTest, ItsPreloadListHoldsEverythingItsPagesShow)
{
    // Started before the loading scene runs, so problems during the preload are counted as well as
    // those met while walking the pages.
    testing_support::LogCapture log;
    GameLoadingScene::shareLoading()->runScene();
    // Waits up to 300 frames, five seconds, for the menu to become the running scene. Until then
    // the cast gives null, and the loop ends as soon as it succeeds. startMenu() is not used,
    // since it loads the art itself.
    for (int i = 0; i < 300 && !menu; ++i) {
        runFrames(1);
        menu = dynamic_cast<GameMenu*>(Director::getInstance().getRunningScene());
    }
    ASSERT_NE(menu, nullptr) << "the loading scene fades to the menu";
    tapTag(menu->getGiftPanel(), 117);
    tapTag(menu->getMainPanel(), 63);
    tapTag(menu->getAboutPanel(), 201);
    tapTag(menu->getMainPanel(), 59);
    runFrames(70); // the score board's shine runs
    tapTag(menu->getRankPanel(), 114);
    // Plane 0 is already selected, so it comes last: in this order each tap changes the plane and
    // starts another preview.
    for (int box : {11, 12, 10}) {
        tapTag(menu->getSelectPanel(), box);
        runFrames(100); // each plane flies in and fires
    }
    tapTag(menu->getSelectPanel(), 19);
    // Brings the last prop into view, since a tap lands on a screen position and needs the button
    // to be there.
    menu->getPropList()->jumpToBottom();
    tapTag(menu->getPropsPanel(), 155);
    runFrames(10);
    for (const char* problem : {"not found", "missing", "cannot", "GameMenu"}) {
        SCOPED_TRACE(problem);
        // The words are looked for one at a time, and the whole log is printed on a failure so the
        // missing piece can be named.
        EXPECT_EQ(log.count(problem), 0) << log.text();
    }
}

} // namespace

namespace {

// Pieces of a page that a player must see apart: none covers another.
TEST_F(MenuTest, PagesKeepTheirPiecesApart)
{
    giftTakenToday();
    startMenu();
    // Both later pages are opened before the table is filled, because their widgets are looked up
    // there and then.
    menu->showSelectLayer();
    menu->showFitLayer();
    auto named = [](Widget* page, const char* name) { return helper::seekWidgetByName(page, name); };
    struct Pair {
        const char* name;
        Widget* a;
        Widget* b;
    } const pairs[] = {
        {"title page: start hint and bottom bar", named(menu->getMainPanel(), "tapHint"),
         named(menu->getMainPanel(), "bottomBar")},
        {"title page: title and start hint", widget(menu->getMainPanel(), 64), named(menu->getMainPanel(), "tapHint")},
        {"selection: coins and the first plane", named(menu->getSelectPanel(), "moneyPanel"),
         widget(menu->getSelectPanel(), 10)},
        {"selection: heading and coins", named(menu->getSelectPanel(), "title"),
         named(menu->getSelectPanel(), "moneyPanel")},
        {"selection: preview and plane card", widget(menu->getSelectPanel(), 22), widget(menu->getSelectPanel(), 13)},
        {"props: heading and coins", named(menu->getPropsPanel(), "title"), named(menu->getPropsPanel(), "moneyPanel")},
        {"props: list and start", widget(menu->getPropsPanel(), 114), widget(menu->getPropsPanel(), 19)},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.a && p.b);
        // The boxes are compared by position alone, so it does not matter that the title and plane
        // pages have been left by now.
        EXPECT_FALSE(p.a->getWorldRect().intersectsRect(p.b->getWorldRect()));
    }
}

} // namespace
