#pragma once
#include <cstdint>

// Everything the game remembers between runs: the coin balance, the eight best
// scores, the daily-gift streak and the tutorial flag. The whole game shares
// one copy, changes its fields directly and saves when a change must last.
//
// Nothing the player earned is lost: when a record is stored but cannot be
// read (the file is locked or damaged), the run plays on from the defaults
// without ever writing over it. Each save first tries the read again; once
// it works, what this run earned (coins, new scores, a taken gift, the
// tutorial) is added to the stored record and the two are saved together.
class UserInfo {
public:
    /// Number of fields in the record text.
    static constexpr int kRecordFields = 19;
    /// The store key the record is kept under.
    static constexpr const char* kArchiveKey = "gameArchive";

    /// The shared record; the first call opens the store and loads the saved record.
    static UserInfo* shareUserInfo();
    /// Drops the shared record without saving; the next share reloads it.
    static void purgeUserInfo();

    virtual ~UserInfo() = default;

    /// Loads the text under "gameArchive" over the current fields; missing pieces keep their values.
    void readArchive();
    /// Writes the 19-integer record under "gameArchive". Safe at any time, even without a database;
    /// while the stored record is unreadable it writes nothing (see the class comment).
    void saveUserInfo();
    /// Puts `score` among the eight best if it beats one of them; ties go after; does not save.
    void updateScore(int score);
    /// Adds coins (or takes them, when negative), saturating at the ends of the
    /// field's range: an edited or damaged balance near the top never wraps.
    void addMoney(int coins);
    /// True while a stored record could not be read and so must not be written over.
    bool storedRecordUnreadable() const { return unreadable_; }

    int32_t highScores[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int32_t reserved2 = 0;  // record position 2, kept as read
    int32_t reserved3 = 1;  // record position 3, kept as read
    int32_t reserved4 = 1;  // record position 4, kept as read
    int32_t money = 0;
    int32_t giftDays = 0;   // consecutive days the daily gift was taken
    int32_t giftYear = 0;   // date of the last daily gift
    int32_t giftMonth = 0;  // 1..12
    int32_t giftDay = 0;
    int32_t reserved17 = 1; // record position 17, kept as read
    int32_t reserved18 = 0; // record position 18, kept as read
    int32_t helpDone = 0;   // 1 once the first-play tutorial is done

private:
    UserInfo() = default;
    /// The fields in record order (money first, helpDone last).
    void fields(int32_t* (&out)[kRecordFields]);
    void parseRecord(const char* text);
    bool recoverStoredRecord();
    void addSessionTo(UserInfo& stored);

    bool unreadable_ = false;
    bool reportedUnreadable_ = false;
    // The fields as they were when the read failed: what the run started from.
    int32_t baseline_[kRecordFields] = {};
};
