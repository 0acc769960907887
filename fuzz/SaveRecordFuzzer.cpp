// The save record: any text stored under "gameArchive" in a real save.db
// reads into the record without fault, and what the game then saves reads
// back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "persistence/LocalStorage.h"
#include "persistence/UserInfo.h"

namespace {
constexpr int kFields = 19;

void fieldsOf(const UserInfo& u, int32_t (&out)[kFields])
{
    const int32_t values[kFields] = {u.money, u.reserved2, u.reserved3, u.reserved4, u.highScores[0],
                                     u.highScores[1], u.highScores[2], u.highScores[3], u.highScores[4],
                                     u.highScores[5], u.highScores[6], u.highScores[7], u.giftDays,
                                     u.giftYear, u.giftMonth, u.giftDay, u.reserved17, u.reserved18,
                                     u.helpDone};
    std::memcpy(out, values, sizeof values);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::startEngine();
    // The store keeps C strings: the text ends at the first NUL, as it would.
    std::string text(reinterpret_cast<const char*>(data), size);
    LocalStorage* store = LocalStorage::shareLS();
    store->localStorageInit();
    store->localStorageSetItem("gameArchive", text.c_str());

    UserInfo::purgeUserInfo();
    int32_t read[kFields], reread[kFields];
    fieldsOf(*UserInfo::shareUserInfo(), read);
    UserInfo::shareUserInfo()->saveUserInfo();
    UserInfo::purgeUserInfo();
    fieldsOf(*UserInfo::shareUserInfo(), reread);
    if (std::memcmp(read, reread, sizeof read) != 0) std::abort(); // a saved record must read back unchanged
    UserInfo::purgeUserInfo();
    return 0;
}
