#pragma once
#include <cstdint>

// Everything the game remembers between runs: the coin balance, the eight best
// scores, the daily-gift streak and the tutorial flag. The whole game shares
// one copy, changes its fields directly and saves when a change must last.
class UserInfo {
public:
    /// The shared record; the first call opens the store and loads the saved record.
    static UserInfo* shareUserInfo();
    /// Drops the shared record without saving; the next share reloads it.
    static void purgeUserInfo();

    virtual ~UserInfo() = default;

    /// Loads the text under "gameArchive" over the current fields; missing pieces keep their values.
    void readArchive();
    /// Writes the 19-integer record under "gameArchive". Safe at any time, even without a database.
    void saveUserInfo();
    /// Puts `score` among the eight best if it beats one of them; ties go after; does not save.
    void updateScore(int score);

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
};
