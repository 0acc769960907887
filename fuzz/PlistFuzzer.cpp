// The property-list reader behind atlases, particle files and the text
// table: any bytes parse to a value or to nothing, and every conversion of
// every value is defined.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Plist.h"

namespace {
void convertAll(const engine::PlistValue& v)
{
    v.asDouble(1);
    v.asFloat(1);
    v.asInt(1);
    v.asBool(true);
    v.asString();
    v.dataBytes();
    for (const auto& entry : v.dict()) convertAll(entry.second);
    for (const auto& item : v.array()) convertAll(item);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (engine::setLogSink([](engine::LogLevel, const std::string&) {}), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    convertAll(engine::parsePlist(text, "fuzz.plist"));
    return 0;
}
