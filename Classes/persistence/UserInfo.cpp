#include "persistence/UserInfo.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "persistence/LocalStorage.h"

namespace {

const char* const kArchiveKey = "gameArchive";
const std::size_t kRecordSize = 19;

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

void UserInfo::readArchive()
{
    const char* stored = LocalStorage::shareLS()->localStorageGetItem(kArchiveKey);
    if (!stored) return;
    std::vector<std::string> pieces = splitPieces(stored);

    // Positions 1 to 12 keep their value when their piece is empty; the gift
    // and flag positions 13 to 19 read an empty piece as 0.
    int32_t* keepIfEmpty[12] = {&money, &reserved2, &reserved3, &reserved4,
                                &highScores[0], &highScores[1], &highScores[2], &highScores[3],
                                &highScores[4], &highScores[5], &highScores[6], &highScores[7]};
    int32_t* zeroIfEmpty[7] = {&giftDays, &giftYear, &giftMonth, &giftDay, &reserved17, &reserved18, &helpDone};

    money = 0;
    for (std::size_t i = 0; i < 12 && i < pieces.size(); ++i)
        if (!pieces[i].empty()) *keepIfEmpty[i] = toInt(pieces[i]);
    for (std::size_t i = 12; i < kRecordSize && i < pieces.size(); ++i) *zeroIfEmpty[i - 12] = toInt(pieces[i]);
}

void UserInfo::saveUserInfo()
{
    char text[19 * 12 + 1];
    std::snprintf(text, sizeof text, "%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d", money, reserved2,
                  reserved3, reserved4, highScores[0], highScores[1], highScores[2], highScores[3], highScores[4],
                  highScores[5], highScores[6], highScores[7], giftDays, giftYear, giftMonth, giftDay, reserved17,
                  reserved18, helpDone);
    // A save may come late (the app going away) after the store was closed;
    // opening again is a no-op while it is open and never retries a failed open.
    LocalStorage* store = LocalStorage::shareLS();
    store->localStorageInit();
    store->localStorageSetItem(kArchiveKey, text);
}

void UserInfo::updateScore(int score)
{
    int i = 0;
    while (i < 8 && highScores[i] >= score) ++i;
    if (i == 8) return;
    for (int j = 7; j > i; --j) highScores[j] = highScores[j - 1];
    highScores[i] = score;
}
