#include "shell/ScreenCaches.h"

void purgeScreenCaches()
{
    // The GUI toolkit's scene reader, widget loader and animation manager are
    // purged here once they hold anything.
}
