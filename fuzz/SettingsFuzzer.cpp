// The settings file "settings.txt": any file gives settings or the defaults
// (never a crash), and settings read from a file write back to text that
// reads as the very same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/FileUtils.h"
#include "persistence/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::startEngine();
    std::string path = fuzz_support::writeScratch(GameSettings::kFileName, data, size);
    engine::FileUtils::getInstance().setWritablePath(engine::directoryOf(path));
    GameSettings::shared().load();
    Settings read;
    std::string why;
    if (parseSettings(std::string(reinterpret_cast<const char*>(data), size), read, why)) {
        Settings again;
        if (!parseSettings(settingsText(read), again, why) || again != read) std::abort();
        if (GameSettings::shared().get() != read) std::abort();
    }
    GameSettings::shared().resetToDefaults();
    return 0;
}
