/*
 * Builds the list of possible data folders from the executable's folder and the paths compiled in,
 * then picks the first that exists as a folder.
 */
#include "ResourceFolder.h"

#include <sys/stat.h>

namespace {

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::vector<std::string> resourceCandidates(const std::string& exeDir)
{
    std::vector<std::string> list;
#ifdef WS_INSTALLED_RESOURCES // a host that is installed: the page has its data packed instead
    list.push_back(exeDir + WS_INSTALLED_RESOURCES);
#endif
    list.push_back(exeDir + "../Resources");
#ifdef WS_DEFAULT_RESOURCES
    list.emplace_back(WS_DEFAULT_RESOURCES);
#endif
    return list;
}

std::string findResources(const std::string& exeDir)
{
    const std::vector<std::string> list = resourceCandidates(exeDir);
    for (const std::string& dir : list)
        if (isFolder(dir)) return dir;
    // The list is never empty, as "../Resources" is added in every build.
    return list.front();
}
