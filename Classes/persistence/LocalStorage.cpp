#include "persistence/LocalStorage.h"

#include <sqlite3.h>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// One connection for the whole run; the statements are prepared once and
// reused, so a save costs a bind and a step.
sqlite3* db = nullptr;
sqlite3_stmt* readStmt = nullptr;
sqlite3_stmt* writeStmt = nullptr;
sqlite3_stmt* deleteStmt = nullptr;
bool opened = false;
LocalStorage* instance = nullptr;

bool isFailure(int combined, bool rowIsFine)
{
    if (combined == SQLITE_OK || combined == SQLITE_DONE) return false;
    return !(rowIsFine && combined == SQLITE_ROW);
}

int createTable()
{
    sqlite3_stmt* create = nullptr;
    int ok = sqlite3_prepare_v2(db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);", -1,
                                &create, nullptr);
    // A statement that failed to prepare is null; stepping it would be a
    // misuse, so its failure stands for the step as well.
    ok |= create ? sqlite3_step(create) : SQLITE_MISUSE;
    ok |= sqlite3_finalize(create);
    return ok;
}

int prepare(const char* sql, sqlite3_stmt** stmt) { return sqlite3_prepare_v2(db, sql, -1, stmt, nullptr); }

int bindText(sqlite3_stmt* stmt, int index, const char* text)
{
    return sqlite3_bind_text(stmt, index, text ? text : "", -1, SQLITE_TRANSIENT);
}

} // namespace

LocalStorage* LocalStorage::shareLS()
{
    if (!instance) instance = new LocalStorage();
    return instance;
}

void LocalStorage::localStorageInit()
{
    if (opened) return;
    std::string path = engine::FileUtils::getInstance().getWritablePath() + "save.db";
    int ret = sqlite3_open(path.c_str(), &db);
    if (ret != SQLITE_OK) engine::log("error:%s", sqlite3_errmsg(db));

    if (isFailure(createTable(), false)) engine::log("Error in CREATE TABLE");

    int readRet = prepare("SELECT value FROM data WHERE key=?;", &readStmt);
    int writeRet = prepare("REPLACE INTO data (key, value) VALUES (?,?);", &writeStmt);
    int deleteRet = prepare("DELETE FROM data WHERE key=?;", &deleteStmt);
    if (ret != SQLITE_OK || readRet != SQLITE_OK || writeRet != SQLITE_OK || deleteRet != SQLITE_OK)
        engine::log("Error initializing DB");

    // Marked open even after a failure: the game carries on with its defaults
    // rather than retrying a database that will not open.
    opened = true;
}

const char* LocalStorage::localStorageGetItem(const char* key)
{
    if (!readStmt) {
        engine::log("Error in localStorage.getItem()");
        return nullptr;
    }
    int ok = sqlite3_reset(readStmt);
    ok |= bindText(readStmt, 1, key);
    int step = sqlite3_step(readStmt);
    ok |= step;
    const char* text = step == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(readStmt, 0)) : nullptr;
    if (isFailure(ok, true)) engine::log("Error in localStorage.getItem()");
    return text;
}

void LocalStorage::localStorageSetItem(const char* key, const char* value)
{
    if (!writeStmt) {
        engine::log("Error in localStorage.setItem()");
        return;
    }
    int ok = bindText(writeStmt, 1, key);
    ok |= bindText(writeStmt, 2, value);
    ok |= sqlite3_step(writeStmt);
    ok |= sqlite3_reset(writeStmt);
    if (isFailure(ok, false)) engine::log("Error in localStorage.setItem()");
}

void LocalStorage::localStorageRemoveItem(const char* key)
{
    if (!deleteStmt) {
        engine::log("Error in localStorage.removeItem()");
        return;
    }
    int ok = bindText(deleteStmt, 1, key);
    ok |= sqlite3_step(deleteStmt);
    ok |= sqlite3_reset(deleteStmt);
    if (isFailure(ok, false)) engine::log("Error in localStorage.removeItem()");
}

void LocalStorage::localStorageFree()
{
    sqlite3_finalize(readStmt);
    sqlite3_finalize(writeStmt);
    sqlite3_finalize(deleteStmt);
    readStmt = writeStmt = deleteStmt = nullptr;
    sqlite3_close(db);
    db = nullptr;
    opened = false;
    // The caller's pointer dies here; nothing of this object is touched after.
    LocalStorage* self = instance;
    instance = nullptr;
    delete self;
}
