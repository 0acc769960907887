#pragma once
#include <string>

/// What --version prints: the game's name, its release number and the name of
/// this build (the one a replay must match), e.g. "Wingstorm 1.0.0 (build 3f9c...)".
std::string versionLine();
