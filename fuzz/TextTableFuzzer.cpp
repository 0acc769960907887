// The text table "showData.xml": any file loads as a table or as none, and
// lookups answer either way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "persistence/ShowTextData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::startEngine();
    std::string path = fuzz_support::writeScratch("showData.xml", data, size);
    ShowTextData* texts = ShowTextData::shareTxtData();
    texts->readShowData(path.c_str());
    for (const char* key : {"needMenoy", "getMenoy", ""}) {
        if (const char* text = texts->getShowTxt(key)) {
            volatile char first = text[0];
            (void)first;
        }
    }
    ShowTextData::purgeTxtData();
    return 0;
}
