// assetgen: draws every image of the game, packs the atlases and writes the
// atlas, particle and image files into a resource folder.
//
//   assetgen --out DIR [--only NAME[,NAME...]]
//   assetgen --contact-sheet DIR --in RESOURCES
//   assetgen --icons DIR   (the desktop's icon theme: DIR/<n>x<n>/apps/wingstorm.png, .svg)
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "art/Effects.h"
#include "art/Enemies.h"
#include "art/Hud.h"
#include "art/Icon.h"
#include "art/Maps.h"
#include "art/Menu.h"
#include "art/Particles.h"
#include "art/Planes.h"
#include "art/Projectiles.h"
#include "art/Screens.h"
#include "core/Output.h"

namespace {

// One part of the art, which --only can pick by name; build adds its files to the shared Output.
struct Module {
    const char* name;
    std::function<void(assetgen::Output&)> build;
};

// The list is made on the first call, and main runs the modules in the order given here.
const std::vector<Module>& modules()
{
    static const std::vector<Module> list = {
        {"planes", assetgen::buildPlanes},       {"enemies", assetgen::buildEnemies},
        {"bullets", assetgen::buildProjectiles}, {"effects", assetgen::buildEffects},
        {"maps", assetgen::buildMaps},           {"particles", assetgen::buildParticles},
        {"hud", assetgen::buildHud},             {"menu", assetgen::buildMenu},
        {"screens", assetgen::buildScreens},     {"icon", assetgen::buildIcon},
    };
    return list;
}

int usage()
{
    std::fprintf(stderr, "usage: assetgen --out DIR [--only NAME,...]\n"
                         "       assetgen --contact-sheet DIR --in RESOURCES [--zoom K] [--match TEXT]\n"
                         "       assetgen --icons DIR\n");
    return 2;
}

// Commas around both the list and the name make only whole names match: "hud,menu" becomes
// ",hud,menu,", which contains ",hud," but not ",men,". Spaces are not trimmed, and an empty list
// selects every module.
bool wanted(const std::string& only, const char* name)
{
    if (only.empty()) return true;
    std::string list = "," + only + ",";
    return list.find(std::string(",") + name + ",") != std::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out, sheet, in, only, match, icons, zoom = "1";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as the option's value and moves i past it, so the loop does
        // not read it as an option. It returns false when the command line ends first, which leads
        // to the usage text.
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        bool ok = true;
        if (a == "--out") ok = next(out);
        else if (a == "--contact-sheet") ok = next(sheet);
        else if (a == "--in") ok = next(in);
        else if (a == "--only") ok = next(only);
        else if (a == "--match") ok = next(match);
        else if (a == "--zoom") ok = next(zoom);
        else if (a == "--icons") ok = next(icons);
        else ok = false;
        if (!ok) return usage();
    }
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    // The modes are tried in a fixed order and the first one given wins: contact sheet, then
    // icons, then the full build. Exit status 2 means wrong usage, 1 a failed run.
    if (!sheet.empty()) {
        if (in.empty()) return usage();
        return assetgen::writeContactSheets(in, sheet, std::atof(zoom.c_str()), match) ? 0 : 1;
    }
    if (!icons.empty()) return assetgen::writeThemeIcons(icons, "wingstorm") ? 0 : 1;
    if (out.empty()) return usage();
    assetgen::Output output(out);
    for (const auto& m : modules())
        if (wanted(only, m.name)) m.build(output);
    // Asked once, after the wanted modules have run, so a failure recorded by one of them still
    // decides the exit status.
    if (!output.ok()) return 1;
    std::printf("assetgen: %zu files in %s\n", output.written().size(), out.c_str());
    return 0;
}
