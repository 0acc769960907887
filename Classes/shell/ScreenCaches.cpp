/*
 * Empties three engine UI caches in one call, readers first.
 */
#include "shell/ScreenCaches.h"

#include "engine/ui/GuiCaches.h"

void purgeScreenCaches()
{
    engine::ui::purgeSceneReader();
    engine::ui::purgeWidgetReader();
    engine::ui::purgeActionManager();
}
