#pragma once
#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace engine::ui {

class Widget;

namespace helper {

/// The first widget with `tag` below the root node (the root itself included,
/// depth first in child order, through plain nodes too), or null.
Widget* seekWidgetByTag(Node* root, int tag);
/// The first widget with `name` below the root node, or null.
Widget* seekWidgetByName(Node* root, const std::string& name);

/// The front-most shown widget below the root (in drawing order) that a touch
/// at the world point would land on, or null.
Widget* frontWidgetAt(Node* root, const Vec2& worldPoint);
/// The front-most default button below the root that is shown and would take
/// a touch at its centre, or null: what a keyboard's Return should press.
Widget* findDefaultButton(Node* root);
/// Calls `visit` for every shown widget below the root (hidden ones and
/// everything in them skipped), back to front in drawing order.
void forEachShownWidget(Node* root, const std::function<void(Widget*)>& visit);

} // namespace helper
} // namespace engine::ui
