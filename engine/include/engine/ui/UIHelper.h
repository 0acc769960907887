#pragma once
#include <string>

namespace engine::ui {

class Widget;

namespace helper {

/// The first widget with `tag` in the tree (the root itself included,
/// depth first in child order), or null.
Widget* seekWidgetByTag(Widget* root, int tag);
/// The first widget with `name` in the tree, or null.
Widget* seekWidgetByName(Widget* root, const std::string& name);

} // namespace helper
} // namespace engine::ui
