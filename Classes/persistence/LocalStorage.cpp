#include "persistence/LocalStorage.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

const char* const kCreateSql = "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY,value TEXT);";
const char* const kReadSql = "SELECT value FROM data WHERE key=?;";
const char* const kWriteSql = "REPLACE INTO data (key, value) VALUES (?,?);";
const char* const kDeleteSql = "DELETE FROM data WHERE key=?;";

// One connection for the whole run; the statements are prepared once and
// reused, so a save costs a bind and a step. Each is reset right after use:
// an active statement would keep a lock on the file.
sqlite3* db = nullptr;
sqlite3_stmt* readStmt = nullptr;
sqlite3_stmt* writeStmt = nullptr;
sqlite3_stmt* deleteStmt = nullptr;
bool opened = false;
bool tableReady = false;
int busyTimeoutMs = LocalStorage::kBusyTimeoutMs;
// The text of the last read, owned here so the statement can be reset at once.
std::string lastText;
LocalStorage::ReadResult lastRead = LocalStorage::ReadResult::Absent;
LocalStorage* instance = nullptr;
// The file the connection has open, known once the table is in it: a save
// that finds another file (or none) at the path knows its own was removed.
std::string storePath;
bool identityKnown = false;
dev_t storeDevice = 0;
ino_t storeInode = 0;
bool recreationReported = false;

std::string databasePath() { return engine::FileUtils::getInstance().getWritablePath() + "save.db"; }

void rememberIdentity()
{
    struct stat st {};
    identityKnown = tableReady && ::stat(storePath.c_str(), &st) == 0;
    storeDevice = st.st_dev;
    storeInode = st.st_ino;
}

bool fileIsGoneOrAnother()
{
    if (!identityKnown) return false;
    struct stat st {};
    return ::stat(storePath.c_str(), &st) != 0 || st.st_dev != storeDevice || st.st_ino != storeInode;
}

bool createTable()
{
    sqlite3_stmt* create = nullptr;
    if (sqlite3_prepare_v2(db, kCreateSql, -1, &create, nullptr) != SQLITE_OK) {
        sqlite3_finalize(create);
        return false;
    }
    int step = sqlite3_step(create);
    int finalize = sqlite3_finalize(create);
    return step == SQLITE_DONE && finalize == SQLITE_OK;
}

bool prepare(const char* sql, sqlite3_stmt** stmt)
{
    if (*stmt) return true;
    return db && sqlite3_prepare_v2(db, sql, -1, stmt, nullptr) == SQLITE_OK;
}

// The table and the statement `sql` needs; a start-up that met a locked or
// unreadable file tries again here, without a log line of its own.
bool ready(const char* sql, sqlite3_stmt** stmt)
{
    if (!db) return false;
    if (!tableReady) {
        tableReady = createTable();
        if (tableReady) rememberIdentity();
    }
    return tableReady && prepare(sql, stmt);
}

bool bindText(sqlite3_stmt* stmt, int index, const char* text)
{
    return sqlite3_bind_text(stmt, index, text ? text : "", -1, SQLITE_TRANSIENT) == SQLITE_OK;
}

// Steps a write or delete once; true when it finished. The statement is
// reset whatever happened.
bool runOnce(sqlite3_stmt* stmt)
{
    int step = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return step == SQLITE_DONE;
}

void closeConnection()
{
    sqlite3_finalize(readStmt);
    sqlite3_finalize(writeStmt);
    sqlite3_finalize(deleteStmt);
    readStmt = writeStmt = deleteStmt = nullptr;
    sqlite3_close(db);
    db = nullptr;
    tableReady = false;
}

bool openConnection()
{
    int ret = sqlite3_open(storePath.c_str(), &db);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    tableReady = ret == SQLITE_OK && createTable();
    return tableReady;
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The database was deleted or replaced under the running game: the record
// goes into a new database at the same path. A file that is no database in
// its place is kept beside it rather than overwritten.
void reopenMovedDatabase()
{
    closeConnection();
    std::string keptAs;
    if (!openConnection() && fileExists(storePath)) {
        closeConnection();
        keptAs = storePath + ".unreadable";
        if (std::rename(storePath.c_str(), keptAs.c_str()) == 0) openConnection();
    }
    rememberIdentity();
    if (recreationReported) return;
    recreationReported = true;
    std::string what = keptAs.empty() ? "removed or replaced"
                                      : "replaced by a file that is no database (kept as " + keptAs + ")";
    engine::log("LocalStorage: %s was %s while the game ran; the record is saved in a new database there",
                storePath.c_str(), what.c_str());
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
    storePath = databasePath();
    int ret = sqlite3_open(storePath.c_str(), &db);
    if (ret != SQLITE_OK) engine::log("error:%s", sqlite3_errmsg(db));
    sqlite3_busy_timeout(db, busyTimeoutMs);

    tableReady = createTable();
    if (!tableReady) engine::log("Error in CREATE TABLE");

    // Without the table the statements cannot be prepared either; trying would
    // only wait out another program's lock three more times.
    bool prepared = tableReady && prepare(kReadSql, &readStmt) && prepare(kWriteSql, &writeStmt) &&
                    prepare(kDeleteSql, &deleteStmt);
    if (ret != SQLITE_OK || !prepared) engine::log("Error initializing DB");
    rememberIdentity();

    // Marked open even after a failure: the connection is not opened again.
    opened = true;
}

const char* LocalStorage::localStorageGetItem(const char* key)
{
    lastRead = ReadResult::Failed;
    if (!ready(kReadSql, &readStmt) || !bindText(readStmt, 1, key)) {
        engine::log("Error in localStorage.getItem()");
        return nullptr;
    }
    int step = sqlite3_step(readStmt);
    const unsigned char* text = step == SQLITE_ROW ? sqlite3_column_text(readStmt, 0) : nullptr;
    if (text) lastText = reinterpret_cast<const char*>(text);
    sqlite3_reset(readStmt);
    sqlite3_clear_bindings(readStmt);
    if (step == SQLITE_ROW && text) lastRead = ReadResult::Found;
    else if (step == SQLITE_DONE || step == SQLITE_ROW) lastRead = ReadResult::Absent; // no row, or a NULL value
    else engine::log("Error in localStorage.getItem()");
    return lastRead == ReadResult::Found ? lastText.c_str() : nullptr;
}

LocalStorage::ReadResult LocalStorage::lastReadResult() const { return lastRead; }

bool LocalStorage::localStorageSetItem(const char* key, const char* value)
{
    if (fileIsGoneOrAnother()) reopenMovedDatabase();
    bool ok = ready(kWriteSql, &writeStmt) && bindText(writeStmt, 1, key) && bindText(writeStmt, 2, value) &&
              runOnce(writeStmt);
    if (!ok) engine::log("Error in localStorage.setItem()");
    return ok;
}

void LocalStorage::localStorageRemoveItem(const char* key)
{
    if (fileIsGoneOrAnother()) reopenMovedDatabase();
    bool ok = ready(kDeleteSql, &deleteStmt) && bindText(deleteStmt, 1, key) && runOnce(deleteStmt);
    if (!ok) engine::log("Error in localStorage.removeItem()");
}

void LocalStorage::localStorageFree()
{
    closeConnection();
    opened = false;
    identityKnown = false;
    recreationReported = false;
    lastRead = ReadResult::Absent;
    // The caller's pointer dies here; nothing of this object is touched after.
    LocalStorage* self = instance;
    instance = nullptr;
    delete self;
}

void LocalStorage::setBusyTimeout(int milliseconds)
{
    busyTimeoutMs = milliseconds;
    if (db) sqlite3_busy_timeout(db, milliseconds);
}
