#pragma once

// The game's key-value store: one table inside the SQLite file "save.db" in
// the writable directory. The connection and its statements live in the
// source file; this class only groups the operations behind one instance.
//
// Another program may hold the file locked for a moment (a backup, a second
// copy of the game): every operation waits up to a few seconds for the lock
// before it fails, and no statement stays active between operations, so the
// game itself never keeps the file locked while it runs.
class LocalStorage {
public:
    /// What the last localStorageGetItem found.
    enum class ReadResult { Found, Absent, Failed };

    /// How long an operation waits for another program's lock by default.
    static constexpr int kBusyTimeoutMs = 3000;

    /// The single store, created on first use.
    static LocalStorage* shareLS();

    /// Opens "save.db", creates the table and prepares the statements; runs once.
    /// The open is never retried; statements that could not be prepared (the
    /// file was locked) are prepared again when next needed.
    void localStorageInit();
    /// Stored text for `key`, or null when absent or unreadable (see
    /// lastReadResult); valid only until the next read.
    const char* localStorageGetItem(const char* key);
    /// Whether the last read found the key, found it absent, or failed
    /// (locked, damaged or unopenable database): absent and failed both read
    /// as null, but only "absent" means there is nothing to keep.
    ReadResult lastReadResult() const;
    /// Inserts or replaces the pair; false (with a log line) when it did not reach the file.
    bool localStorageSetItem(const char* key, const char* value);
    /// Deletes the pair.
    void localStorageRemoveItem(const char* key);
    /// Closes the database and drops the instance; the next init opens it afresh.
    void localStorageFree();
    /// Milliseconds each operation waits for another program's lock, now and
    /// for later opens (tests shorten it).
    static void setBusyTimeout(int milliseconds);

private:
    LocalStorage() = default;
};
