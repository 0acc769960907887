#pragma once

namespace engine::ui {

// The three purges the loading scene runs between screens, in its order.

/// Our screens are built from layout files only, so there is no scene
/// reader holding anything; kept so the loading scene's purge order reads
/// as designed and stays correct should scene files ever appear.
void purgeSceneReader();
/// Forgets the layout reader's parsed files.
void purgeWidgetReader();
/// Forgets every layout tree and animation the animation manager knows.
void purgeActionManager();

} // namespace engine::ui
