#pragma once
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

// A fresh writable directory for one test: the game's store and record are
// dropped on entry and on exit, so every test opens its own "save.db".
class SaveDir {
public:
    SaveDir();
    ~SaveDir();
    SaveDir(const SaveDir&) = delete;
    SaveDir& operator=(const SaveDir&) = delete;

    const std::string& path() const { return path_; }
    std::string dbPath() const { return path_ + "/save.db"; }

private:
    std::string path_;
};

/// Closes the game's database and forgets the loaded record, as a new process would start.
void restartSaveState();

/// Reads `key` through a separate connection, as another program would; nullopt when absent.
std::optional<std::string> readStored(const std::string& dbPath, const std::string& key);
/// Writes `key` through a separate connection (creating the table); the game's own must be closed.
void writeStored(const std::string& dbPath, const std::string& key, const std::string& value);
/// A fresh directory under the system temp folder.
std::string makeTempDir();

// Another program holding save.db exclusively (a backup tool, a second copy
// of the game), through its own connection, until release() or destruction.
class OtherProgramLock {
public:
    explicit OtherProgramLock(const std::string& dbPath);
    ~OtherProgramLock();
    OtherProgramLock(const OtherProgramLock&) = delete;
    OtherProgramLock& operator=(const OtherProgramLock&) = delete;

    /// Gives the lock up now.
    void release();
    /// Gives the lock up `milliseconds` from now, from another thread.
    void releaseAfter(int milliseconds);

private:
    sqlite3* db_ = nullptr;
    std::thread releaser_;
};
