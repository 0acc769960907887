#pragma once
#include <optional>
#include <string>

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
