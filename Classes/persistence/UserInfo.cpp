#include "persistence/UserInfo.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "persistence/LocalStorage.h"

namespace {

constexpr int kKeepIfEmpty = 12; // positions 1 to 12 keep their value when their piece is empty
constexpr int kMoney = 0;        // record position of the coin balance
constexpr int kFirstScore = 4;   // record positions of the eight best scores
constexpr int kScores = 8;

UserInfo* instance = nullptr;

// Every ';' separates, so empty pieces and the piece after the last ';' count.
std::vector<std::string> splitPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t sep = text.find(';', start);
        pieces.push_back(text.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos) return pieces;
        start = sep + 1;
    }
}

// Reads like the C library's decimal conversion (leading digits, 0 if none),
// but a number too big for the field saturates instead of wrapping, so an
// edited or damaged record cannot turn a large balance negative.
int32_t toInt(const std::string& piece)
{
    long long v = std::strtoll(piece.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t saturatedSum(int64_t a, int64_t b)
{
    int64_t sum = a + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

} // namespace

UserInfo* UserInfo::shareUserInfo()
{
    if (!instance) {
        instance = new UserInfo();
        LocalStorage::shareLS()->localStorageInit();
        instance->readArchive();
    }
    return instance;
}

void UserInfo::purgeUserInfo()
{
    delete instance;
    instance = nullptr;
}

void UserInfo::fields(int32_t* (&out)[kRecordFields])
{
    int32_t* inOrder[kRecordFields] = {&money,         &reserved2,     &reserved3,     &reserved4,
                                       &highScores[0], &highScores[1], &highScores[2], &highScores[3],
                                       &highScores[4], &highScores[5], &highScores[6], &highScores[7],
                                       &giftDays,      &giftYear,      &giftMonth,     &giftDay,
                                       &reserved17,    &reserved18,    &helpDone};
    for (int i = 0; i < kRecordFields; ++i) out[i] = inOrder[i];
}

void UserInfo::parseRecord(const char* text)
{
    std::vector<std::string> pieces = splitPieces(text);
    int32_t* f[kRecordFields];
    fields(f);
    money = 0;
    // The gift and flag positions 13 to 19 read an empty piece as 0.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRecordFields) && i < pieces.size(); ++i)
        if (i >= kKeepIfEmpty || !pieces[i].empty()) *f[i] = toInt(pieces[i]);
}

void UserInfo::readArchive()
{
    LocalStorage* store = LocalStorage::shareLS();
    const char* stored = store->localStorageGetItem(kArchiveKey);
    if (stored) {
        parseRecord(stored);
        return;
    }
    if (store->lastReadResult() != LocalStorage::ReadResult::Failed || unreadable_) return;
    unreadable_ = true;
    int32_t* f[kRecordFields];
    fields(f);
    for (int i = 0; i < kRecordFields; ++i) baseline_[i] = *f[i];
    if (!reportedUnreadable_)
        engine::log("UserInfo: the saved record cannot be read; this run keeps its coins in memory and "
                    "leaves the stored record as it is");
    reportedUnreadable_ = true;
}

// The stored record with what this run changed since the failed read: coins
// earned are added, new scores take their places, any other field the run
// changed (a gift taken, the tutorial done) takes the run's value.
void UserInfo::addSessionTo(UserInfo& stored)
{
    int32_t* mine[kRecordFields];
    int32_t* theirs[kRecordFields];
    fields(mine);
    stored.fields(theirs);
    for (int i = 0; i < kRecordFields; ++i) {
        if (i == kMoney) *theirs[i] = saturatedSum(*theirs[i], static_cast<int64_t>(*mine[i]) - baseline_[i]);
        else if ((i < kFirstScore || i >= kFirstScore + kScores) && *mine[i] != baseline_[i]) *theirs[i] = *mine[i];
    }
    // A score is new when the run's list holds it more often than the list it started from.
    std::vector<int32_t> startScores(baseline_ + kFirstScore, baseline_ + kFirstScore + kScores);
    for (int32_t score : highScores) {
        auto known = std::find(startScores.begin(), startScores.end(), score);
        if (known != startScores.end()) startScores.erase(known);
        else stored.updateScore(score);
    }
}

// Reads the stored record again; when that works, this run's earnings join it.
bool UserInfo::recoverStoredRecord()
{
    LocalStorage* store = LocalStorage::shareLS();
    const char* stored = store->localStorageGetItem(kArchiveKey);
    if (!stored && store->lastReadResult() == LocalStorage::ReadResult::Failed) return false;
    if (stored) {
        UserInfo merged;
        merged.parseRecord(stored);
        addSessionTo(merged);
        int32_t* from[kRecordFields];
        int32_t* to[kRecordFields];
        merged.fields(from);
        fields(to);
        for (int i = 0; i < kRecordFields; ++i) *to[i] = *from[i];
    }
    unreadable_ = false;
    engine::log("UserInfo: the saved record can be read again; this run's earnings are added to it");
    return true;
}

void UserInfo::saveUserInfo()
{
    // A save may come late (the app going away) after the store was closed;
    // opening again is a no-op while it is open and never retries a failed open.
    LocalStorage* store = LocalStorage::shareLS();
    store->localStorageInit();
    if (unreadable_ && !recoverStoredRecord()) return;
    char text[kRecordFields * 12 + 1];
    std::snprintf(text, sizeof text, "%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d", money, reserved2,
                  reserved3, reserved4, highScores[0], highScores[1], highScores[2], highScores[3], highScores[4],
                  highScores[5], highScores[6], highScores[7], giftDays, giftYear, giftMonth, giftDay, reserved17,
                  reserved18, helpDone);
    store->localStorageSetItem(kArchiveKey, text);
}

void UserInfo::addMoney(int coins) { money = saturatedSum(money, coins); }

void UserInfo::updateScore(int score)
{
    int i = 0;
    while (i < 8 && highScores[i] >= score) ++i;
    if (i == 8) return;
    for (int j = 7; j > i; --j) highScores[j] = highScores[j - 1];
    highScores[i] = score;
}
