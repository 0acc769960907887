/*
 * Joins the game's name, version and build into one string.
 */
#include "VersionLine.h"

#include "BuildVersion.h"
#include "GameVersion.h"

std::string versionLine()
{
    return std::string(kGameName) + " " + kGameVersion + " (build " + buildVersion() + ")";
}
