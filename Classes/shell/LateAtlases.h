#pragma once
#include <string>

// The battle's pictures that its screen shows only now and then. A battle
// flies one plane, so the other planes' atlases never show; the revive offer
// and the result panel show only once the plane is lost, and the help pages
// only when asked for (or at the first battle, when they open at once).
// The battle's preloader passes these over, and each is loaded when its
// screen is about to show and dropped when it no longer shows, so the
// process holds no pixels the screen cannot show.
namespace late_atlases {

struct Atlas {
    const char* image;
    const char* plist;
};

/// The revive offer's and the result panel's pictures.
extern const Atlas kOutcomes;
/// The help pages' pictures, two atlases.
extern const Atlas kHelp[2];

/// True for a file of the battle's preload list that the battle's first
/// screen does not show: another plane's atlas (plane 0's holds frames every
/// plane uses), the outcome pictures, and the help pages unless they open
/// with the battle.
bool battleLeavesOut(const std::string& entry, int plane, bool helpOpensAtStart);

/// The three planes' atlases, in plane order.
extern const Atlas kPlanes[3];

/// Loads an atlas and its picture now (nothing when it is in already).
void loadNow(const Atlas& atlas);
/// Starts loading an atlas's picture in the background; its frames are added
/// once the picture is in. `loadNow` may still be called meanwhile.
void loadSoon(const Atlas& atlas);
/// Forgets an atlas's frames and picture; whatever still shows them keeps
/// its own reference until it goes.
void drop(const Atlas& atlas);

} // namespace late_atlases
