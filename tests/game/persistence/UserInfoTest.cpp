/*
 * Checks how the player's record is parsed, saved and merged, by comparing the object in memory
 * with the semicolon-separated text stored under "gameArchive". Most tests put a text in the
 * database while the game's store is closed, let shareUserInfo load it, change fields and save,
 * then read the row back through a separate connection. The record and the store are shared by the
 * whole process, so restartSaveState has to run before a newly written text can be seen. Several
 * tests hold the database locked from a second connection to show that a record which could not be
 * read is kept on disk and later joined with what the run earned.
 */
#include <array>
#include <climits>
#include <fstream>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "SaveDir.h"
#include "engine/platform/FileUtils.h"
#include "persistence/LocalStorage.h"
#include "persistence/UserInfo.h"
#include "support/LogCapture.h"

using testing_support::LogCapture;

namespace {

using Record = std::array<int, 19>;

// The same values as kDefaultText, in the order of recordOf. Pieces 3, 4 and 17 start at 1 and the
// rest at 0, so a case can tell a default that was kept from an empty piece read as 0.
const Record kDefaults = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
const char* const kDefaultText = "0;0;1;1;0;0;0;0;0;0;0;0;0;0;0;0;1;0;0";
const char* const kUnreadableLine = "UserInfo: the saved record cannot be read; this run keeps its coins in memory "
                                    "and leaves the stored record as it is";
const char* const kRecoveredLine = "UserInfo: the saved record can be read again; this run's earnings are added to it";

// The fields in the order the record text lists them.
Record recordOf(const UserInfo& u)
{
    // Position here is position in the stored text, so a field put in the wrong place would make
    // every comparison below check the wrong piece.
    return {u.money,         u.reserved2,     u.reserved3,     u.reserved4,     u.highScores[0],
            u.highScores[1], u.highScores[2], u.highScores[3], u.highScores[4], u.highScores[5],
            u.highScores[6], u.highScores[7], u.giftDays,      u.giftYear,      u.giftMonth,
            u.giftDay,       u.reserved17,    u.reserved18,    u.helpDone};
}

// Joins the fields in the stored form, so a record can be compared directly with a saved text and
// a failed check prints something readable. The separator is left out only while the result is
// still empty, that is before the first value.
std::string show(const Record& r)
{
    std::string s;
    for (int v : r) s += (s.empty() ? "" : ";") + std::to_string(v);
    return s;
}

// A stored record loaded as the game would at start.
UserInfo* loadFrom(const SaveDir& dir, const char* text)
{
    // The game's connection has to be closed before writeStored opens its own, and the old record
    // dropped, or shareUserInfo would return it without looking at the new text.
    restartSaveState();
    writeStored(dir.dbPath(), "gameArchive", text);
    return UserInfo::shareUserInfo();
}

} // namespace

TEST(UserInfo, FirstRunReadsTheDefaultsAndTheFirstSaveWritesThem)
{
    SaveDir dir;
    LogCapture log;
    UserInfo* user = UserInfo::shareUserInfo();
    EXPECT_EQ(show(recordOf(*user)), show(kDefaults));
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::nullopt) << "loading writes nothing";

    user->saveUserInfo();
    // Saving writes the complete record even though no field was changed, so the row now exists
    // with all nineteen pieces.
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>(kDefaultText));
    user->money = 250;
    user->helpDone = 1;
    user->saveUserInfo();
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"),
              std::optional<std::string>("250;0;1;1;0;0;0;0;0;0;0;0;0;0;0;0;1;0;1"));
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST(UserInfo, StoredRecordsReadPieceByPiece)
{
    struct Case {
        const char* name;
        const char* stored;
        Record expected;
    };
    // A piece that is missing because the text ends early keeps its default: "4321" sets only the
    // money and piece 17 stays 1. An empty piece depends on its place: among the first 12 it keeps
    // the default, from 13 on it reads as 0, so piece 17 becomes 0. A damaged piece gives its
    // leading whole number, so "12abc" is 12, "1e5" is 1, "0x10" is 0 and "2.5" is 2. Numbers too
    // large for 32 bits stop at the nearest limit, and pieces after the nineteenth are ignored.
    const Case cases[] = {
        {"full record", "12;7;8;9;900;800;700;600;500;400;300;200;3;2024;5;17;4;5;1",
         {12, 7, 8, 9, 900, 800, 700, 600, 500, 400, 300, 200, 3, 2024, 5, 17, 4, 5, 1}},
        {"four pieces", "12;0;1;1", {12, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"four pieces, other reserved values", "12;5;0;7", {12, 5, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"money only", "4321", {4321, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"empty text", "", kDefaults},
        {"up to the scores", "5;0;1;1;90;80", {5, 0, 1, 1, 90, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"fourteen pieces", "5;0;1;1;0;0;0;0;0;0;0;0;6;2023", {5, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 6, 2023, 0, 0, 1, 0, 0}},
        {"empty pieces 1 to 12 keep the defaults", ";;;;;;;;;;;;3;2024;1;2;9;9;1",
         {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2024, 1, 2, 9, 9, 1}},
        {"empty pieces 13 to 19 read as 0", "77;0;1;1;5;4;3;2;1;0;0;0;;;;;;;",
         {77, 0, 1, 1, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"trailing separator opens an empty last piece", "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0}},
        {"leading digits of damaged pieces", "12abc;x;7z;-3;+40; 30;1e5;0x10;;;;;2.5;;;;;;",
         {12, 0, 7, -3, 40, 30, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0}},
        {"more than nineteen pieces", "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"numbers beyond 32 bits saturate", "99999999999;-99999999999;1;1;2147483648",
         {INT_MAX, INT_MIN, 1, 1, INT_MAX, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"not a record at all", "hello", {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
    };
    // One folder serves all the cases, as loadFrom replaces the stored row each time.
    SaveDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        UserInfo* user = loadFrom(dir, c.stored);
        EXPECT_EQ(show(recordOf(*user)), show(c.expected));
        // A short or damaged text still counts as a record that was read, so it must not be
        // reported the way a database failure is.
        EXPECT_TRUE(log.lines().empty()) << log.text();
    }
}

TEST(UserInfo, SavingWritesEveryFieldBackAsItWasRead)
{
    const char* stored = "123;4;5;6;90;80;70;60;50;40;30;20;3;2024;12;31;7;8;1";
    SaveDir dir;
    UserInfo* user = loadFrom(dir, stored);
    // Nothing changed since loading, so the saved text must equal the stored one character for
    // character, including the reserved fields.
    user->saveUserInfo();
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>(stored));

    // Negative numbers and both 32-bit limits have to survive the trip. The eighth score is piece
    // 12 of the text and reserved18 is piece 18.
    user->money = -1;
    user->highScores[7] = INT_MIN;
    user->reserved18 = INT_MAX;
    user->saveUserInfo();
    const char* extremes = "-1;4;5;6;90;80;70;60;50;40;30;-2147483648;3;2024;12;31;7;2147483647;1";
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>(extremes));
    // Drops the object holding these values, so the comparison below is with what was parsed back
    // from disk.
    restartSaveState();
    EXPECT_EQ(show(recordOf(*UserInfo::shareUserInfo())), extremes);
}

TEST(UserInfo, HighScoreInsertion)
{
    using Scores = std::array<int, 8>;
    struct Case {
        const char* name;
        Scores before;
        int score;
        Scores after;
    };
    // A new score goes behind every score that is at least as high, and the lower ones move down a
    // place. With 100, 80, 50, 40 a new 50 passes the first three, takes the fourth place and
    // pushes 40 to the fifth. In a full table the last score falls off, and a score no higher than
    // the eighth changes nothing.
    const Case cases[] = {
        {"zero into an empty table", {0, 0, 0, 0, 0, 0, 0, 0}, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"one into an empty table", {0, 0, 0, 0, 0, 0, 0, 0}, 1, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"a tie goes after the equal score", {100, 80, 50, 40, 0, 0, 0, 0}, 50, {100, 80, 50, 50, 40, 0, 0, 0}},
        {"a tie with several equal scores", {90, 50, 50, 50, 10, 0, 0, 0}, 50, {90, 50, 50, 50, 50, 10, 0, 0}},
        {"a new best drops the eighth", {80, 70, 60, 50, 40, 30, 20, 10}, 99, {99, 80, 70, 60, 50, 40, 30, 20}},
        {"beats only the eighth", {80, 70, 60, 50, 40, 30, 20, 10}, 11, {80, 70, 60, 50, 40, 30, 20, 11}},
        {"equal to the eighth of a full table", {80, 70, 60, 50, 40, 30, 20, 10}, 10, {80, 70, 60, 50, 40, 30, 20, 10}},
        {"below every score", {80, 70, 60, 50, 40, 30, 20, 10}, 5, {80, 70, 60, 50, 40, 30, 20, 10}},
        {"negative into an empty table", {0, 0, 0, 0, 0, 0, 0, 0}, -5, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    SaveDir dir;
    UserInfo* user = UserInfo::shareUserInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is set directly in the shared record, so each case starts from its own scores
        // and not from the result of the case before.
        std::copy(c.before.begin(), c.before.end(), user->highScores);
        user->updateScore(c.score);
        Scores got;
        std::copy(user->highScores, user->highScores + 8, got.begin());
        EXPECT_EQ(got, c.after);
    }
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::nullopt) << "inserting a score does not save";
}

TEST(UserInfo, WithoutADatabaseTheGameRunsOnDefaultsAndSavesAreHarmless)
{
    SaveDir dir;
    // A regular file stands where the folder should be. No file can be created below it, so
    // opening the database there fails.
    std::ofstream(dir.path() + "/plain") << "x";
    engine::FileUtils::getInstance().setWritablePath(dir.path() + "/plain");

    LogCapture log;
    UserInfo* user = UserInfo::shareUserInfo();
    // The whole sequence is compared, so both the order and the absence of further lines matter:
    // opening fails first, then the table and the read, and last the record says it will stay in
    // memory.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"error:unable to open database file", "Error in CREATE TABLE",
                                                     "Error initializing DB", "Error in localStorage.getItem()",
                                                     kUnreadableLine}));
    EXPECT_EQ(show(recordOf(*user)), show(kDefaults));

    // Each save tries the read again first and, as it still fails, writes nothing.
    log.clear();
    user->money += 300;
    user->saveUserInfo();
    user->saveUserInfo();
    // One failed read for each of the two saves. There is no setItem line, because no write is
    // tried, and the notice about the unreadable record is not repeated.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"Error in localStorage.getItem()", "Error in localStorage.getItem()"}));
    EXPECT_EQ(user->money, 300) << "a failed save leaves the coins in play";
}

TEST(UserInfo, SavingAtAnyMomentKeepsWhatIsStored)
{
    // Going to the background or quitting saves at moments the game did not
    // choose: before the record was ever asked for, twice in a row, or after
    // the store was closed.
    const char* stored = "5000;0;1;1;300;200;0;0;0;0;0;0;2;2024;6;1;1;0;1";
    SaveDir dir;
    writeStored(dir.dbPath(), "gameArchive", stored);
    // Nothing has asked for the record yet, so the save below is the very first access and has to
    // load the stored text before it writes.
    restartSaveState();

    LogCapture log;
    UserInfo::shareUserInfo()->saveUserInfo();
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>(stored));

    UserInfo::shareUserInfo()->money += 25;
    UserInfo::shareUserInfo()->saveUserInfo();
    // Saving again with nothing new must not count the 25 coins twice.
    UserInfo::shareUserInfo()->saveUserInfo();
    const char* earned = "5025;0;1;1;300;200;0;0;0;0;0;0;2;2024;6;1;1;0;1";
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>(earned));

    // Closes only the store; the record stays in memory with 5025 coins. The next save has to work
    // all the same, giving 5030.
    LocalStorage::shareLS()->localStorageFree();
    UserInfo::shareUserInfo()->money += 5;
    UserInfo::shareUserInfo()->saveUserInfo();
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"),
              std::optional<std::string>("5030;0;1;1;300;200;0;0;0;0;0;0;2;2024;6;1;1;0;1"));
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

namespace {
// Short enough that a test which meets a locked database on purpose does not spend long waiting
// for it.
constexpr int kTestTimeoutMs = 50;

// Restores the store's own busy timeout when a test shortened it.
struct ShortBusyTimeout {
    ShortBusyTimeout() { LocalStorage::setBusyTimeout(kTestTimeoutMs); }
    ~ShortBusyTimeout() { LocalStorage::setBusyTimeout(LocalStorage::kBusyTimeoutMs); }
};
} // namespace

TEST(UserInfo, ARecordLockedAtStartIsNeverOverwrittenAndGetsTheRunsCoinsOnceReadable)
{
    const char* stored = "5000;0;1;1;300;200;0;0;0;0;0;0;2;2024;6;1;1;0;1";
    SaveDir dir;
    writeStored(dir.dbPath(), "gameArchive", stored);
    restartSaveState();
    ShortBusyTimeout quick;
    LogCapture log;
    // Held by pointer so the lock can be dropped in the middle of the test, while the record that
    // was loaded under it lives on.
    auto lock = std::make_unique<OtherProgramLock>(dir.dbPath());

    UserInfo* user = UserInfo::shareUserInfo();
    EXPECT_TRUE(user->storedRecordUnreadable());
    EXPECT_EQ(show(recordOf(*user)), show(kDefaults)) << "the run plays on from the defaults";
    // These coins go on top of the default 0, so the run has earned 120 and then 30 more, 150 in
    // all, when the lock goes.
    user->money += 120;
    user->saveUserInfo();
    user->money += 30;
    user->saveUserInfo();
    EXPECT_EQ(log.count(kUnreadableLine), 1) << log.text();
    EXPECT_EQ(log.count("Error in localStorage.setItem()"), 0) << "nothing is even tried: " << log.text();
    // The lock has to go before the check below, as it would keep readStored from reading the row
    // too. The two saves made under it must have left the row as it was.
    lock.reset();
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>(stored));

    // This save tries the read again, and now it succeeds. The stored 5000 coins and the 150
    // earned give 5150, while the scores, gift date and finished tutorial come from the stored
    // text and not from the defaults.
    user->saveUserInfo();
    EXPECT_FALSE(user->storedRecordUnreadable());
    EXPECT_EQ(log.count(kRecoveredLine), 1) << log.text();
    const char* both = "5150;0;1;1;300;200;0;0;0;0;0;0;2;2024;6;1;1;0;1";
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>(both));
    EXPECT_EQ(show(recordOf(*user)), both) << "the game goes on with both";
}

TEST(UserInfo, WhatARunEarnedWhileTheRecordWasUnreadableJoinsTheStoredRecord)
{
    struct Case {
        const char* name;
        const char* stored;
        std::function<void(UserInfo&)> play;
        const char* saved;
    };
    const char* stored = "5000;7;8;9;300;200;50;0;0;0;0;0;2;2024;6;1;1;0;0";
    // Each part of the record joins in its own way. Coins are added, so 5000 and 700 give 5700,
    // and the sum stops at the largest 32-bit value. Scores are inserted one by one: 250 lands
    // between 300 and 200, and 10 follows 50. A gift taken during the run replaces the stored
    // streak and date together, so the streak goes from 2 to 1, and a tutorial finished in the run
    // is kept. What the run did not touch keeps its stored value, the reserved fields included.
    const Case cases[] = {
        {"nothing earned", stored, [](UserInfo&) {}, stored},
        {"coins", stored, [](UserInfo& u) { u.money += 700; }, "5700;7;8;9;300;200;50;0;0;0;0;0;2;2024;6;1;1;0;0"},
        {"coins near the top saturate", "2147483000;0;1;1;0;0;0;0;0;0;0;0;0;0;0;0;1;0;0",
         [](UserInfo& u) { u.money += 5000; }, "2147483647;0;1;1;0;0;0;0;0;0;0;0;0;0;0;0;1;0;0"},
        {"new scores take their places", stored,
         [](UserInfo& u) {
             u.updateScore(250);
             u.updateScore(10);
         },
         "5000;7;8;9;300;250;200;50;10;0;0;0;2;2024;6;1;1;0;0"},
        {"a gift taken and the tutorial done", stored,
         [](UserInfo& u) {
             u.giftDays = 1;
             u.giftYear = 2025;
             u.giftMonth = 3;
             u.giftDay = 4;
             u.money += 1000;
             u.helpDone = 1;
         },
         "6000;7;8;9;300;200;50;0;0;0;0;0;1;2025;3;4;1;0;1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDir dir;
        writeStored(dir.dbPath(), "gameArchive", c.stored);
        restartSaveState();
        ShortBusyTimeout quick;
        // Declared after the folder, so if the assertion below ends the test early the lock is let
        // go before the folder is removed.
        auto lock = std::make_unique<OtherProgramLock>(dir.dbPath());
        UserInfo* user = UserInfo::shareUserInfo();
        ASSERT_TRUE(user->storedRecordUnreadable());
        c.play(*user);
        lock.reset();
        user->saveUserInfo();
        EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>(c.saved));
    }
}

TEST(UserInfo, ALockAtTheExitSaveShorterThanTheTimeoutDoesNotDropTheSave)
{
    SaveDir dir;
    writeStored(dir.dbPath(), "gameArchive", kDefaultText);
    restartSaveState();
    // The record is loaded before the lock exists, so only the save has to deal with it.
    UserInfo* user = UserInfo::shareUserInfo();
    user->money += 40;
    LogCapture log;
    {
        OtherProgramLock lock(dir.dbPath());
        // The store keeps its normal busy timeout here, which has to be longer than these 300
        // milliseconds for the save to wait the lock out and still succeed.
        lock.releaseAfter(300);
        user->saveUserInfo();
    }
    // The lock object has been destroyed by now and its thread joined, so this connection finds
    // the database free.
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"),
              std::optional<std::string>("40;0;1;1;0;0;0;0;0;0;0;0;0;0;0;0;1;0;0"));
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST(UserInfo, CoinsAddedToABalanceNearTheTopSaturate)
{
    // A damaged or edited record can hold the largest balance there is; the
    // next coin once wrapped it to the most negative.
    struct Case {
        const char* name;
        int32_t start;
        int coins;
        int32_t expected;
    };
    // INT32_MAX - 10 plus 50 would pass the top by 40 and stops at INT32_MAX; taking 1 from
    // INT32_MIN stops there too. Sums within range are exact in both directions.
    const Case cases[] = {
        {"plain", 100, 25, 125},
        {"at the top", INT32_MAX, 1, INT32_MAX},
        {"just below the top", INT32_MAX - 10, 50, INT32_MAX},
        {"taken at the bottom", INT32_MIN, -1, INT32_MIN},
        {"taken", 500, -200, 300},
    };
    SaveDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo* user = UserInfo::shareUserInfo();
        // Written straight into the shared record, so the cases do not build on each other.
        user->money = c.start;
        user->addMoney(c.coins);
        EXPECT_EQ(user->money, c.expected);
    }
}
