/*
 * Forwards the widget reader and action manager purges to the layout reader and layout animation
 * singletons.
 */
#include "engine/ui/GuiCaches.h"

#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"

namespace engine::ui {

void purgeSceneReader() {}

void purgeWidgetReader() { LayoutReader::getInstance().purge(); }

void purgeActionManager() { LayoutAnimationManager::getInstance().purge(); }

} // namespace engine::ui
