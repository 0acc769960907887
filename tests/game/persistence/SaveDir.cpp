/*
 * Gives persistence tests a private save folder and a way to look at the stored database, or
 * change it, from outside the game. A SaveDir drops the loaded record and closes the store before
 * it redirects the writable path, so a test starts with nothing left over from the one before. The
 * free functions and OtherProgramLock each open their own SQLite connection, so a test sees what
 * is really on disk, or holds a lock that the game's connection must wait for.
 */
#include "SaveDir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/platform/FileUtils.h"
#include "persistence/LocalStorage.h"
#include "persistence/UserInfo.h"

std::string makeTempDir()
{
    // mkdtemp replaces the six X characters inside this buffer, so after the call the pattern
    // itself is the finished path and is what gets returned.
    std::string pattern = (std::filesystem::temp_directory_path() / "wingstorm-save-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr) << "mkdtemp failed";
    return pattern;
}

void restartSaveState()
{
    LocalStorage::shareLS()->localStorageFree();
    UserInfo::purgeUserInfo();
}

SaveDir::SaveDir() : path_(makeTempDir())
{
    restartSaveState();
    engine::FileUtils::getInstance().setWritablePath(path_);
}

SaveDir::~SaveDir()
{
    restartSaveState();
    // The overloads taking an error_code report failure through it instead of throwing, which a
    // destructor must not do.
    std::error_code ignored;
    // Tests may have taken write permission away; give it back so the folder can go.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::optional<std::string> readStored(const std::string& dbPath, const std::string& key)
{
    sqlite3* db = nullptr;
    std::optional<std::string> result;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM data WHERE key=?;", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    } else {
        ADD_FAILURE() << "cannot open " << dbPath << ": " << sqlite3_errmsg(db);
    }
    // A failed open can still hand back a handle, needed for the error text above, so the close
    // runs on both branches.
    sqlite3_close(db);
    return result;
}

void writeStored(const std::string& dbPath, const std::string& key, const std::string& value)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "REPLACE INTO data (key, value) VALUES (?,?);", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

OtherProgramLock::OtherProgramLock(const std::string& dbPath)
{
    EXPECT_EQ(sqlite3_open(dbPath.c_str(), &db_), SQLITE_OK);
    // EXCLUSIVE takes the lock right here; a plain BEGIN would wait until the first statement that
    // touches the database.
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
}

OtherProgramLock::~OtherProgramLock()
{
    // Waits out a pending timed release first, so that the thread never uses this object after it
    // is destroyed.
    if (releaser_.joinable()) releaser_.join();
    release();
}

void OtherProgramLock::release()
{
    // Makes a second call do nothing, as when the destructor follows a release already made by
    // hand or by the thread.
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

void OtherProgramLock::releaseAfter(int milliseconds)
{
    releaser_ = std::thread([this, milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        release();
    });
}
