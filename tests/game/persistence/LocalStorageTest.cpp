/*
 * Tests the shared SQLite-backed key-value store through its public calls, and checks the results
 * through separate connections, the raw file and the captured log. The store is a single object
 * for the whole process, and its init opens save.db under the writable path set at that moment, so
 * a test creates its SaveDir first and calls openStore() after it. The later tests put the store
 * under stress: a file that cannot be opened, a lock held by another connection, and a database
 * deleted or replaced while it is open.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SaveDir.h"
#include "engine/platform/FileUtils.h"
#include "persistence/LocalStorage.h"
#include "support/LogCapture.h"

using testing_support::LogCapture;

namespace {

// Returns the shared store, which the caller does not own. A writable path must already be set,
// since init opens the database there.
LocalStorage* openStore()
{
    LocalStorage* store = LocalStorage::shareLS();
    store->localStorageInit();
    return store;
}

// A missing file or a folder yields a marker text instead of bytes, so a before-and-after
// comparison also works where save.db is not a plain file.
std::string fileBytes(const std::string& path)
{
    if (!std::filesystem::is_regular_file(path)) return "(not a file)";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(LocalStorage, FirstUseCreatesTheFileWithAnEmptyKeyValueTable)
{
    SaveDir dir;
    ASSERT_FALSE(std::filesystem::exists(dir.dbPath()));
    LogCapture log;
    openStore();
    EXPECT_TRUE(log.lines().empty()) << log.text();
    ASSERT_TRUE(std::filesystem::exists(dir.dbPath()));

    sqlite3* db = nullptr;
    // Read-only, so the check itself can create neither the file nor the table.
    ASSERT_EQ(sqlite3_open_v2(dir.dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name='data';", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Pins the stored statement letter by letter. The text belongs to the statement, so it is
    // compared before the finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                 "CREATE TABLE data(key TEXT PRIMARY KEY,value TEXT)");
    sqlite3_finalize(stmt);
    sqlite3_prepare_v2(db, "SELECT count(*) FROM data;", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(LocalStorage, ValuesRoundTripAsTextAndReachTheFile)
{
    struct Case {
        const char* name;
        const char* key;
        const char* value;
    };
    // Quotes and statement text must arrive as data, never as SQL.
    const Case cases[] = {
        {"record text", "gameArchive", "0;0;1;1;0;0;0;0;0;0;0;0;0;0;0;0;1;0;0"},
        {"empty value", "blank", ""},
        {"single quotes", "it's", "don't'; DROP TABLE data; --"},
        {"double quotes", "\"q\"", "\"x\" OR 1=1"},
        {"utf-8", "\xe9\x87\x91\xe5\xb8\x81", "\xe2\x98\x85 1000"},
        {"placeholder marks", "?", "?,?);"},
    };
    SaveDir dir;
    LogCapture log;
    LocalStorage* store = openStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->localStorageSetItem(c.key, c.value);
        const char* got = store->localStorageGetItem(c.key);
        // Null stands for a missing key, so the empty value has to come back as an empty string
        // and not as null.
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, c.value);
        // The store's own read could show a value that is not yet committed; a second connection
        // sees only what was.
        EXPECT_EQ(readStored(dir.dbPath(), c.key), std::optional<std::string>(c.value));
    }
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>(cases[0].value))
        << "the table survived every value";
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST(LocalStorage, ReplaceRemoveAndAbsentKeys)
{
    SaveDir dir;
    LogCapture log;
    LocalStorage* store = openStore();
    EXPECT_EQ(store->localStorageGetItem("gameArchive"), nullptr) << "nothing stored yet";

    store->localStorageSetItem("gameArchive", "1");
    // Same key twice: `key` is the primary key, so the second save has to replace the row, not add
    // one.
    store->localStorageSetItem("gameArchive", "2");
    EXPECT_STREQ(store->localStorageGetItem("gameArchive"), "2");
    EXPECT_EQ(store->localStorageGetItem("other"), nullptr) << "a miss after a hit on the reused statement";
    EXPECT_STREQ(store->localStorageGetItem("gameArchive"), "2");

    store->localStorageRemoveItem("gameArchive");
    EXPECT_EQ(store->localStorageGetItem("gameArchive"), nullptr);
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::nullopt);
    store->localStorageRemoveItem("never-there");
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST(LocalStorage, AWriteRightAfterAReadIsOnDiskAtOnce)
{
    // The game reads the record at start and may be killed right after its
    // next save; the save must not wait for another read to be committed.
    SaveDir dir;
    LocalStorage* store = openStore();
    store->localStorageSetItem("gameArchive", "old");
    // This read finds its row, and the save that follows has to commit regardless of the state the
    // read statement was left in.
    ASSERT_STREQ(store->localStorageGetItem("gameArchive"), "old");
    store->localStorageSetItem("gameArchive", "new");
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>("new"));
}

TEST(LocalStorage, FreeClosesAndTheNextInitOpensTheCurrentWritableDirectory)
{
    SaveDir first;
    openStore()->localStorageSetItem("k", "first");
    LocalStorage::shareLS()->localStorageFree();

    // A plain folder, because a second SaveDir would drop the store itself and hide what
    // localStorageFree() did.
    std::string second = makeTempDir();
    engine::FileUtils::getInstance().setWritablePath(second);
    LocalStorage* store = openStore();
    EXPECT_EQ(store->localStorageGetItem("k"), nullptr);
    store->localStorageSetItem("k", "second");
    EXPECT_EQ(readStored(first.dbPath(), "k"), std::optional<std::string>("first"));
    EXPECT_EQ(readStored(second + "/save.db", "k"), std::optional<std::string>("second"));
    LocalStorage::shareLS()->localStorageFree();
    std::filesystem::remove_all(second);
}

TEST(LocalStorage, ADatabaseThatCannotBeOpenedReportsEveryOperationAndNeverRetries)
{
    struct Case {
        const char* name;
        // Prepares the save folder; returns the writable path to use.
        std::function<std::string(const std::string& dir)> prepare;
        bool openFails; // the open itself fails, rather than the first use of the file
        // The superuser may write to the folder regardless of its mode, so the open would succeed
        // and the expected errors would not appear.
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"writable path is a file",
         [](const std::string& d) {
             std::ofstream(d + "/plain") << "x";
             return d + "/plain";
         },
         true, false},
        {"save.db is a folder",
         [](const std::string& d) {
             std::filesystem::create_directory(d + "/save.db");
             return d;
         },
         true, false},
        {"save.db is not a database",
         [](const std::string& d) {
             // SQLite opens the file without checking its header until first use, so here the open
             // passes and CREATE TABLE is what fails.
             std::ofstream(d + "/save.db") << std::string(4096, 'G');
             return d;
         },
         false, false},
        {"folder without write permission",
         [](const std::string& d) {
             ::chmod(d.c_str(), 0500);
             return d;
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) {
            std::printf("skipped \"%s\": permissions do not bind the superuser\n", c.name);
            continue;
        }
        // Made anew for each case, so that the store is dropped and opens again instead of keeping
        // the previous case's failure.
        SaveDir dir;
        std::string writable = c.prepare(dir.path());
        engine::FileUtils::getInstance().setWritablePath(writable);
        std::string before = fileBytes(dir.dbPath());

        LogCapture log;
        LocalStorage* store = openStore();
        EXPECT_EQ(log.count("error:unable to open database file"), c.openFails ? 1 : 0) << log.text();
        EXPECT_EQ(log.count("Error in CREATE TABLE"), 1) << log.text();
        EXPECT_EQ(log.count("Error initializing DB"), 1) << log.text();

        log.clear();
        EXPECT_EQ(store->localStorageGetItem("gameArchive"), nullptr);
        store->localStorageSetItem("gameArchive", "1;2;3");
        store->localStorageRemoveItem("gameArchive");
        // Comparing the whole list fixes the order and rules out extra lines: one failed
        // operation, one message.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"Error in localStorage.getItem()",
                                                         "Error in localStorage.setItem()",
                                                         "Error in localStorage.removeItem()"}));
        log.clear();
        store->localStorageInit();
        EXPECT_TRUE(log.lines().empty()) << "the open is not retried: " << log.text();
        EXPECT_EQ(fileBytes(dir.dbPath()), before) << "whatever was there is left alone";
    }
}

namespace {
// Long enough for the store to be waiting when the lock goes, well inside its busy timeout.
constexpr int kShortLockMs = 300;
// A timeout the tests can outlast quickly.
constexpr int kTestTimeoutMs = 50;

// Restores the store's own busy timeout when a test shortened it.
struct ShortBusyTimeout {
    ShortBusyTimeout() { LocalStorage::setBusyTimeout(kTestTimeoutMs); }
    // The timeout is set through a static call and would carry over into later tests; the
    // destructor also runs when an ASSERT ends the test early.
    ~ShortBusyTimeout() { LocalStorage::setBusyTimeout(LocalStorage::kBusyTimeoutMs); }
};
} // namespace

TEST(LocalStorage, AShortLockByAnotherProgramIsWaitedOutAtStartAndAtASave)
{
    SaveDir dir;
    writeStored(dir.dbPath(), "gameArchive", "stored");
    LogCapture log;
    {
        // Locked before openStore(), so the store's first statements meet the lock and have to
        // wait about 300 ms for it.
        OtherProgramLock lock(dir.dbPath());
        lock.releaseAfter(kShortLockMs);
        LocalStorage* store = openStore();
        EXPECT_STREQ(store->localStorageGetItem("gameArchive"), "stored");
        EXPECT_EQ(store->lastReadResult(), LocalStorage::ReadResult::Found);
    }
    {
        // This time the store is already open, and the save is what meets the lock.
        OtherProgramLock lock(dir.dbPath());
        lock.releaseAfter(kShortLockMs);
        EXPECT_TRUE(LocalStorage::shareLS()->localStorageSetItem("gameArchive", "saved"));
    }
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>("saved"));
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST(LocalStorage, NoStatementHoldsTheFileBetweenOperations)
{
    // Another program must be able to take the file right after any
    // operation, above all after a read that found its row.
    SaveDir dir;
    LocalStorage* store = openStore();
    store->localStorageSetItem("gameArchive", "1;2;3");
    // The order matters for the last two: the set puts `k` in place, so the remove has a row to
    // delete.
    const std::function<void()> operations[] = {
        [&] { store->localStorageGetItem("gameArchive"); },
        [&] { store->localStorageGetItem("absent"); },
        [&] { store->localStorageSetItem("k", "v"); },
        [&] { store->localStorageRemoveItem("k"); },
    };
    int index = 0;
    for (const auto& operation : operations) {
        SCOPED_TRACE("operation " + std::to_string(index++));
        operation();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(dir.dbPath().c_str(), &other), SQLITE_OK);
        // A new connection has no busy timeout, so a lock left behind by the store fails this at
        // once instead of being waited out.
        EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
        sqlite3_close(other);
    }
}

TEST(LocalStorage, ALockHeldPastTheTimeoutFailsTheReadWithoutPassingForAnAbsentKey)
{
    SaveDir dir;
    writeStored(dir.dbPath(), "gameArchive", "stored");
    ShortBusyTimeout quick;
    LogCapture log;
    OtherProgramLock lock(dir.dbPath());
    LocalStorage* store = openStore();
    EXPECT_EQ(store->localStorageGetItem("gameArchive"), nullptr);
    // A null result alone could mean a missing key. Failed lets the caller tell a locked record
    // from an absent one, instead of saving defaults over it.
    EXPECT_EQ(store->lastReadResult(), LocalStorage::ReadResult::Failed);
    EXPECT_FALSE(store->localStorageSetItem("gameArchive", "defaults"));
    EXPECT_EQ(log.count("Error in localStorage.getItem()"), 1) << log.text();
    EXPECT_EQ(log.count("Error in localStorage.setItem()"), 1) << log.text();

    // Once the lock goes, the same store reads and writes; each result is
    // judged on its own, so the earlier failure does not taint the next read.
    lock.release();
    log.clear();
    EXPECT_STREQ(store->localStorageGetItem("gameArchive"), "stored");
    EXPECT_EQ(store->lastReadResult(), LocalStorage::ReadResult::Found);
    EXPECT_EQ(store->localStorageGetItem("absent"), nullptr);
    EXPECT_EQ(store->lastReadResult(), LocalStorage::ReadResult::Absent);
    EXPECT_TRUE(store->localStorageSetItem("gameArchive", "saved"));
    EXPECT_TRUE(log.lines().empty()) << log.text();
    EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>("saved"));
}

TEST(LocalStorage, ASaveThatFindsItsDatabaseGoneOrReplacedWritesANewOneAtThePathAndSaysSoOnce)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& db)> underTheGame;
        const char* logged;
        const char* keptBytes; // what must be kept beside the new database, or null
    };
    const Case cases[] = {
        {"deleted", [](const std::string& db) { std::filesystem::remove(db); }, "was removed", nullptr},
        {"replaced by a file that is no database",
         [](const std::string& db) {
             // Removing first gives the path a new file; writing into the old one would change the
             // bytes under the store's open connection.
             std::filesystem::remove(db);
             std::ofstream(db) << "not a database";
         },
         "no database", "not a database"},
        {"replaced by another database",
         [](const std::string& db) {
             // Without the removal writeStored() would only add a row to the store's own database.
             std::filesystem::remove(db);
             writeStored(db, "other", "kept");
         },
         "was removed or replaced", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDir dir;
        LocalStorage* store = openStore();
        ASSERT_TRUE(store->localStorageSetItem("gameArchive", "before"));
        // On POSIX systems an open file lives on after its name is removed, so a store that did
        // not look at the path could save without error into a file that no path leads to.
        c.underTheGame(dir.dbPath());
        LogCapture log;
        EXPECT_TRUE(store->localStorageSetItem("gameArchive", "1000;0;1"));
        // The first save notices the change, makes a new database and logs it; the second finds
        // that database in place and must stay silent, hence a count of 1 below.
        EXPECT_TRUE(store->localStorageSetItem("gameArchive", "1000;0;2"));
        EXPECT_EQ(log.count(dir.dbPath()), 1) << log.text();
        EXPECT_EQ(log.count(c.logged), 1) << log.text();
        EXPECT_EQ(readStored(dir.dbPath(), "gameArchive"), std::optional<std::string>("1000;0;2"));
        if (c.keptBytes) {
            EXPECT_EQ(fileBytes(dir.dbPath() + ".unreadable"), c.keptBytes);
        }
        restartSaveState();
    }
}
