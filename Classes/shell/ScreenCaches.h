#pragma once

/// Empties the layout reader's caches and the layout animation manager, as
/// the loading scene does before it builds the next screen.
void purgeScreenCaches();
