#pragma once
#include <string>
#include <vector>

// Where the game's data is when no --resources is given: found from the
// executable's own folder, so an installed game needs neither its build tree
// nor a working folder of any kind.

/// The folders tried, in order, for an executable in `exeDir` (ending in '/'):
/// the installed data (`../share/wingstorm` from `bin/`), then `Resources`
/// beside `bin/` (the build tree's layout), then the asset folder the build
/// was configured with, where one was compiled in.
std::vector<std::string> resourceCandidates(const std::string& exeDir);

/// The first candidate that is a folder; the first candidate when none is
/// (so the message names where an installed game looks).
std::string findResources(const std::string& exeDir);
