#pragma once
#include <map>
#include <memory>
#include <string>

// The player-facing texts (notices, gift message), read once from the text
// table file and looked up by key.
class ShowTextData {
public:
    /// The shared table, created empty on first use.
    static ShowTextData* shareTxtData();
    /// Destroys the shared table; the next share starts with nothing loaded.
    static void purgeTxtData();

    /// Loads the table from `file` unless one is already loaded; later calls are ignored.
    void readShowData(const char* file);
    /// The text under `key`, or null when no table is loaded or the key is absent.
    const char* getShowTxt(const char* key) const;

private:
    ShowTextData() = default;

    // Null until a table has been read; the battle and the menu both ask for
    // it, and the first one to do so wins.
    std::unique_ptr<std::map<std::string, std::string>> texts_;
};
