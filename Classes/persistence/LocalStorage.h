#pragma once

// The game's key-value store: one table inside the SQLite file "save.db" in
// the writable directory. The connection and its statements live in the
// source file; this class only groups the operations behind one instance.
class LocalStorage {
public:
    /// The single store, created on first use.
    static LocalStorage* shareLS();

    /// Opens "save.db", creates the table and prepares the statements; runs once.
    void localStorageInit();
    /// Stored text for `key`, or null when absent; valid only until the next read.
    const char* localStorageGetItem(const char* key);
    /// Inserts or replaces the pair.
    void localStorageSetItem(const char* key, const char* value);
    /// Deletes the pair.
    void localStorageRemoveItem(const char* key);
    /// Closes the database and drops the instance; the next init opens it afresh.
    void localStorageFree();

private:
    LocalStorage() = default;
};
