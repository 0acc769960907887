/*
 * Checks the daily gift and the floating notice. The gift tests set a clock by hand and follow the
 * two-step protocol: checkGift compares today with the saved date and decides whether a gift is
 * due, then GetGift pays it once, moves the streak on and saves the record. The state between the
 * two steps lives in publicres::resource and the streak in the shared user record, so tests that
 * imitate a new launch reset both. The notice tests run real frames and look at the node tree, the
 * drawn quads and the timing of the fade.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SaveDir.h"
#include "engine/base/Random.h"
#include "engine/label/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"
#include "support/Printers.h"
#include "persistence/UserInfo.h"
#include "persistence/publicres.h"

namespace {

struct Date {
    int year, month, day;
};

std::string show(const Date& d)
{
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// A fresh save folder and a clock the test sets by hand.
class DailyGift : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The check's result is kept in this static object, so one left by an earlier test could
        // otherwise allow or refuse a gift here.
        publicres::resource = publicres();
        // The lambda reads today at each call, so a test moves the clock just by assigning to it.
        // std::tm counts years from 1900 and months from 0, so 1 June 2024 is year 124, month 5,
        // day 1.
        publicres::setLocalTimeSource([this] {
            std::tm t {};
            t.tm_year = today.year - 1900;
            t.tm_mon = today.month - 1;
            t.tm_mday = today.day;
            return t;
        });
        // A fixed seed makes the random rewards the same on each run.
        engine::seedRandom(20240601);
    }
    void TearDown() override
    {
        // The source captured this fixture, so it must not stay installed once the fixture is
        // gone.
        publicres::setLocalTimeSource(nullptr);
        publicres::resource = publicres();
    }

    // Checks and, when the menu would offer it, collects; returns the coins (0 when not offered).
    int collectOn(const Date& d)
    {
        today = d;
        // A refused check skips GetGift, as the menu would, so 0 here means that no gift was
        // offered.
        if (publicres::checkGift() == 0) return 0;
        return publicres::GetGift();
    }

    // Changes only the record in memory. The values reach the disk with the next save, such as the
    // one made by a successful collection.
    void setSavedGift(int days, const Date& d)
    {
        UserInfo* user = UserInfo::shareUserInfo();
        user->giftDays = days;
        user->giftYear = d.year;
        user->giftMonth = d.month;
        user->giftDay = d.day;
    }

    SaveDir dir;
    Date today {2024, 6, 1};
};

} // namespace

TEST_F(DailyGift, FirstRunStartsAStreakAndRecordsTheDate)
{
    today = {2024, 6, 15};
    EXPECT_EQ(publicres::checkGift(), 1);
    EXPECT_TRUE(publicres::resource.newStreak);
    EXPECT_EQ(publicres::GetGift(), 1000);

    UserInfo* user = UserInfo::shareUserInfo();
    EXPECT_EQ(user->money, 1000);
    EXPECT_EQ(user->giftDays, 1);
    // The coins are piece 1 of the text, and the streak and date are pieces 13 to 16, here
    // 1;2024;6;15. The other pieces keep their defaults.
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"),
              std::optional<std::string>("1000;0;1;1;0;0;0;0;0;0;0;0;1;2024;6;15;1;0;0"))
        << "collecting saves the record at once";
}

TEST_F(DailyGift, StreakRewardsFollowConsecutiveCalendarDays)
{
    // A range is needed because rewards are random from the sixth day; where both ends are equal
    // the amount is exact.
    struct Step {
        Date date;
        int low, high; // coins granted, inclusive range
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The first five days in a row pay 1000 times the day's number, the sixth pays 1 to 9999 and
    // later days 5000 to 9999. A streak goes on only when the saved date is the calendar day
    // before today. That is why 28 February to 1 March continues in 2023 and 1900 but restarts in
    // 2024, where the 29th lies between. Matching only the day number, or the day and month, is
    // not enough, as the cases a month or a year apart show.
    const Case cases[] = {
        {"nine days in one month",
         {{{2024, 6, 1}, 1000, 1000}, {{2024, 6, 2}, 2000, 2000}, {{2024, 6, 3}, 3000, 3000},
          {{2024, 6, 4}, 4000, 4000}, {{2024, 6, 5}, 5000, 5000}, {{2024, 6, 6}, 1, 9999},
          {{2024, 6, 7}, 5000, 9999}, {{2024, 6, 8}, 5000, 9999}, {{2024, 6, 9}, 5000, 9999}}},
        {"across the end of a 31-day month", {{{2024, 1, 30}, 1000, 1000}, {{2024, 1, 31}, 2000, 2000},
                                              {{2024, 2, 1}, 3000, 3000}}},
        {"across the end of a 30-day month", {{{2024, 4, 30}, 1000, 1000}, {{2024, 5, 1}, 2000, 2000}}},
        {"28 February to 1 March in a common year", {{{2023, 2, 28}, 1000, 1000}, {{2023, 3, 1}, 2000, 2000}}},
        {"29 February to 1 March in a leap year", {{{2024, 2, 29}, 1000, 1000}, {{2024, 3, 1}, 2000, 2000}}},
        {"28 February to 1 March in a leap year skips a day",
         {{{2024, 2, 28}, 1000, 1000}, {{2024, 3, 1}, 1000, 1000}}},
        {"2000 was a leap year", {{{2000, 2, 28}, 1000, 1000}, {{2000, 2, 29}, 2000, 2000},
                                  {{2000, 3, 1}, 3000, 3000}}},
        {"1900 was not", {{{1900, 2, 28}, 1000, 1000}, {{1900, 3, 1}, 2000, 2000}}},
        {"across the end of a year", {{{2023, 12, 30}, 1000, 1000}, {{2023, 12, 31}, 2000, 2000},
                                      {{2024, 1, 1}, 3000, 3000}, {{2024, 1, 2}, 4000, 4000}}},
        {"a missed day restarts", {{{2024, 6, 5}, 1000, 1000}, {{2024, 6, 6}, 2000, 2000},
                                   {{2024, 6, 8}, 1000, 1000}, {{2024, 6, 9}, 2000, 2000}}},
        {"the same day of the next month restarts", {{{2024, 6, 5}, 1000, 1000}, {{2024, 7, 6}, 1000, 1000}}},
        {"a skipped month restarts", {{{2024, 1, 31}, 1000, 1000}, {{2024, 3, 1}, 1000, 1000}}},
        {"the next day a year later restarts", {{{2023, 6, 5}, 1000, 1000}, {{2024, 6, 6}, 1000, 1000}}},
        {"31 December to 1 January two years on restarts", {{{2022, 12, 31}, 1000, 1000}, {{2024, 1, 1}, 1000, 1000}}},
        {"a clock set back restarts", {{{2024, 6, 5}, 1000, 1000}, {{2024, 6, 4}, 1000, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartSaveState();
        // The restart reloads what the case before saved in the same folder, so the streak, date
        // and coins are cleared by hand. A date of all zeros counts as no earlier gift.
        setSavedGift(0, {0, 0, 0});
        UserInfo::shareUserInfo()->money = 0;
        int expectedMoney = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(show(s.date));
            int coins = collectOn(s.date);
            EXPECT_GE(coins, s.low);
            EXPECT_LE(coins, s.high);
            expectedMoney += coins;
        }
        // The returned amounts have to add up to the balance, so a gift that is reported but not
        // added, or added twice, shows up here.
        EXPECT_EQ(UserInfo::shareUserInfo()->money, expectedMoney);
    }
}

TEST_F(DailyGift, ALongStreakKeepsItsRewardsAcrossRestarts)
{
    // A month-and-a-half run over two month ends and a year end, with the
    // record reloaded from disk between days as separate launches would.
    Date d {2023, 11, 20};
    // Fifty days from 20 November 2023 end on 8 January 2024. The streak has to come back from
    // disk each time, as both the record and the check's state are dropped before each collection.
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(show(d));
        restartSaveState();
        publicres::resource = publicres();
        int coins = collectOn(d);
        if (n <= 5) EXPECT_EQ(coins, n * 1000);
        else if (n == 6) EXPECT_TRUE(coins >= 1 && coins <= 9999) << coins;
        else EXPECT_TRUE(coins >= 5000 && coins <= 9999) << coins;
        EXPECT_EQ(UserInfo::shareUserInfo()->giftDays, n);
        std::tm t {};
        t.tm_year = d.year - 1900;
        t.tm_mon = d.month - 1;
        // The day may run past the end of the month, and mktime turns it into a real date: 31
        // November becomes 1 December, and 32 December becomes 1 January of the next year.
        t.tm_mday = d.day + 1;
        // Noon leaves room on both sides, so a daylight-saving shift of an hour cannot move the
        // result to a neighbouring day.
        t.tm_hour = 12;
        std::mktime(&t);
        d = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
    }
}

TEST_F(DailyGift, CollectingTwiceOnOneDayIsImpossible)
{
    today = {2024, 3, 31};
    // A check that says yes allows a single payment, and GetGift uses it up, so the second call
    // pays nothing.
    ASSERT_EQ(publicres::checkGift(), 1);
    EXPECT_EQ(publicres::GetGift(), 1000);
    EXPECT_EQ(publicres::GetGift(), 0) << "a second tap after one check";
    EXPECT_EQ(publicres::checkGift(), 0);
    EXPECT_EQ(publicres::GetGift(), 0) << "collecting after a check that said no";

    // With the memory state gone, only the saved date of 31 March can tell that today's gift was
    // taken.
    restartSaveState();
    publicres::resource = publicres();
    EXPECT_EQ(publicres::checkGift(), 0) << "the next launch on the same day";
    EXPECT_EQ(publicres::GetGift(), 0);

    EXPECT_EQ(UserInfo::shareUserInfo()->money, 1000);
    EXPECT_EQ(UserInfo::shareUserInfo()->giftDays, 1);
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"),
              std::optional<std::string>("1000;0;1;1;0;0;0;0;0;0;0;0;1;2024;3;31;1;0;0"));
}

TEST_F(DailyGift, NothingIsGrantedWithoutACheck)
{
    // No check has said yes, so the call pays nothing and saves nothing; the row is still absent
    // afterwards.
    EXPECT_EQ(publicres::GetGift(), 0);
    EXPECT_EQ(UserInfo::shareUserInfo()->money, 0);
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::nullopt);
    today = {2024, 6, 2};
    EXPECT_EQ(publicres::checkGift(), 1) << "the unpaid call did not take today's gift";
    EXPECT_EQ(publicres::GetGift(), 1000);
}

TEST_F(DailyGift, SavedDatesThatAreNoRealDayStartANewStreak)
{
    struct Case {
        const char* name;
        int savedDays;
        Date saved;
        Date today;
        int coins;
    };
    // The impossible dates are chosen to look like the day before today if only their numbers were
    // compared, such as month 13, day 31 before 1 January. They break the streak, so the pay is
    // 1000 and not the fifth day's 5000. With a real yesterday the saved 4 becomes 5 and pays
    // 5000, while a saved -3 still earns the first reward.
    const Case cases[] = {
        {"first run", 0, {0, 0, 0}, {2024, 1, 1}, 1000},
        {"30 February", 4, {2024, 2, 30}, {2024, 3, 1}, 1000},
        {"day 0", 4, {2024, 3, 0}, {2024, 3, 1}, 1000},
        {"month 13", 4, {2023, 13, 31}, {2024, 1, 1}, 1000},
        {"month 0", 4, {2024, 0, 31}, {2024, 1, 1}, 1000},
        {"a real yesterday continues", 4, {2024, 2, 29}, {2024, 3, 1}, 5000},
        {"a streak below one earns the first reward", -3, {2024, 2, 29}, {2024, 3, 1}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartSaveState();
        publicres::resource = publicres();
        setSavedGift(c.savedDays, c.saved);
        EXPECT_EQ(collectOn(c.today), c.coins);
    }
}

TEST_F(DailyGift, ABrokenStreakIsClearedAtTheCheck)
{
    // The last gift was on the 1st and today is the 3rd, so the 2nd was missed.
    setSavedGift(9, {2024, 6, 1});
    today = {2024, 6, 3};
    EXPECT_EQ(publicres::checkGift(), 1);
    EXPECT_TRUE(publicres::resource.newStreak);
    // The check alone clears the streak; nothing has been collected at this point.
    EXPECT_EQ(UserInfo::shareUserInfo()->giftDays, 0);

    // Now the saved date is yesterday, so the check leaves the 9 as it is. The count goes up only
    // when the gift is collected.
    setSavedGift(9, {2024, 6, 2});
    EXPECT_EQ(publicres::checkGift(), 1);
    EXPECT_FALSE(publicres::resource.newStreak);
    EXPECT_EQ(UserInfo::shareUserInfo()->giftDays, 9);
    // The check also leaves the date it used in the shared state.
    EXPECT_EQ(publicres::resource.year, 2024);
    EXPECT_EQ(publicres::resource.month, 6);
    EXPECT_EQ(publicres::resource.day, 3);
}

TEST_F(DailyGift, RandomRewardsUseTwoDrawsEveryTime)
{
    struct Case {
        const char* name;
        int savedDays; // the collection makes it one more
    };
    const Case cases[] = {{"first day", 0}, {"day six", 5}, {"day seven", 6}, {"day forty", 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartSaveState();
        publicres::resource = publicres();
        setSavedGift(c.savedDays, {2024, 6, 1});
        today = {2024, 6, 2};

        // Takes the same numbers the collection will see after the reseed below, and one more to
        // find out where the sequence should stand afterwards.
        engine::seedRandom(77);
        float f1 = engine::randomFraction();
        float f2 = engine::randomFraction();
        float next = engine::randomFraction();
        // Day six uses the first draw and later days the second. A first draw of 0.5 would give
        // 0.5 * 9998 + 1 = 5000 coins, and a second draw of 0.5 would give 7499.5, cut to 7499.
        // The formula has to use the same float arithmetic and truncation as the game, or the
        // results could differ by one.
        int expected = c.savedDays == 5 ? static_cast<int>(f1 * 9998.0f + 1.0f)
                     : c.savedDays >= 6 ? static_cast<int>(f2 * 4999.0f + 5000.0f)
                                        : 1000;
        engine::seedRandom(77);
        EXPECT_EQ(collectOn(today), expected);
        // Holds for the fixed first-day reward as well, so the length of the streak does not
        // change which random numbers the rest of the game gets.
        EXPECT_EQ(engine::randomFraction(), next) << "exactly two draws were taken";
    }
}

namespace {

using FloatingNotice = testing_support::EngineTest;

const engine::Color3B kTextColour(3, 6, 13);
const engine::Color3B kOutlineColour(3, 211, 241);

} // namespace

TEST_F(FloatingNotice, IsOutlinedByFourCopiesOnePointOff)
{
    engine::LabelTTF* notice = publicres::tip("Not enough coins");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getString(), "Not enough coins");
    EXPECT_EQ(notice->getFontName(), "Arial");
    EXPECT_EQ(notice->getFontSize(), 30);
    EXPECT_EQ(notice->getColor(), kTextColour);
    EXPECT_EQ(notice->getPosition(), engine::Vec2(240, 720));
    EXPECT_EQ(notice->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    // The order matters, since copy i is compared with offset i and, further down, with quad i.
    const engine::Vec2 offsets[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    ASSERT_EQ(notice->getChildrenCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("copy " + std::to_string(i));
        auto* copy = static_cast<engine::LabelTTF*>(notice->getChildren()[i]);
        EXPECT_EQ(copy->getString(), "Not enough coins");
        EXPECT_EQ(copy->getFontName(), "Arial");
        EXPECT_EQ(copy->getFontSize(), 30);
        EXPECT_EQ(copy->getColor(), kOutlineColour);
        // Anchored at its lower left corner and as large as the notice, a copy at (0, 0) would
        // cover it exactly, so its position is just the offset of the outline.
        EXPECT_EQ(copy->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_EQ(copy->getPosition(), offsets[i]);
        // A negative order draws a child before its parent, which puts the outline behind the
        // text.
        EXPECT_EQ(copy->getZOrder(), -1);
        EXPECT_EQ(copy->getContentSize(), notice->getContentSize());
    }

    // Drawn: the four copies first, each a pixel off the text's centre, then the text on top.
    engine::Scene* scene = startScene();
    scene->addChild(notice);
    runFrames(1);
    auto quads = recording().quadCentres();
    // One quad for each label: four copies and the notice itself. A label without a usable font
    // would draw none.
    ASSERT_EQ(quads.size(), 5u) << "the font could not be opened";
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("copy " + std::to_string(i));
        EXPECT_NEAR(quads[i].x, 240 + offsets[i].x, 0.01f);
        // Height 720 from the bottom is 80 from the top, so the scene is 800 high. The copy one
        // point lower has offset -1 and is drawn at 81.
        EXPECT_NEAR(quads[i].y, 80 - offsets[i].y, 0.01f); // pixels count down from the top
        EXPECT_EQ(quads[i].color, engine::Color4B(kOutlineColour, 255));
    }
    EXPECT_NEAR(quads[4].x, 240, 0.01f);
    EXPECT_NEAR(quads[4].y, 80, 0.01f);
    EXPECT_EQ(quads[4].color, engine::Color4B(kTextColour, 255));
}

TEST_F(FloatingNotice, WaitsThenDriftsUpWhileFadingAndRemovesItself)
{
    engine::Scene* scene = startScene();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    engine::LabelTTF* notice = publicres::tip("getMenoy:1000");
    layer->addChild(notice);
    notice->retain(); // to look at it after it has gone

    struct Check {
        int frame; // frames run since it was added
        float y;
        int opacity;
        bool onStage;
    };
    // At 60 frames a second the delay started by frame 1 ends at frame 61, and the next 60 frames
    // move the notice up 100 points while it fades. Frame 91 is 30 frames in, so y is 720 + 50 and
    // the opacity half of 255. Frame 120 is 59 of 60 frames in, so y is about 720 + 98.3.
    const Check checks[] = {
        {1, 720, 255, true},    // the first frame starts the delay
        {60, 720, 255, true},   // a second of reading
        {91, 770, 127, true},   // half way up and half faded
        {120, 818.3f, 2, true}, // a frame before the end
        {121, 820, 0, false},   // the move and the fade end together, and it goes at once
    };
    int ran = 0;
    for (const Check& c : checks) {
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        // The checks count frames from the start, so only the difference is run: 1, 59, 31, 29 and
        // 1.
        runFrames(c.frame - ran);
        ran = c.frame;
        EXPECT_NEAR(notice->getPositionY(), c.y, 2);
        EXPECT_EQ(notice->getPositionX(), 240);
        EXPECT_NEAR(notice->getOpacity(), c.opacity, 5);
        // Checks the exact frame of removal: still a child of the layer at frame 120, gone at 121.
        EXPECT_EQ(notice->getParent() == layer, c.onStage);
        if (c.onStage && c.opacity > 0) {
            // The outline fades with the text.
            EXPECT_NEAR(notice->getChildren()[0]->getDisplayedOpacity(), c.opacity, 5);
        }
    }
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Balances the retain above; the layer has already let go of the notice.
    notice->release();
}

TEST_F(FloatingNotice, AMissingTextShowsAnEmptyNotice)
{
    // A text-table key that is absent gives null; the menu passes it on as it is.
    engine::LabelTTF* notice = publicres::tip(nullptr);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getString(), "");
    // The outline is built even for an empty text, so the notice has the same structure as any
    // other.
    EXPECT_EQ(notice->getChildrenCount(), 4u);
    engine::Scene* scene = startScene();
    scene->addChild(notice);
    // Longer than the 121 frames a notice lives, so an empty one also has to remove itself.
    runFrames(130);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
