#include "engine/ui/UIHelper.h"

#include <functional>

#include "engine/ui/Widget.h"

namespace engine::ui::helper {

namespace {
// Walks through every node below the root, so widgets under plain nodes and
// inside scroll views' inner containers are found too.
Widget* seek(Node* node, const std::function<bool(const Widget&)>& match)
{
    if (!node) return nullptr;
    if (auto* w = dynamic_cast<Widget*>(node))
        if (match(*w)) return w;
    for (Node* child : node->getChildren())
        if (Widget* found = seek(child, match)) return found;
    return nullptr;
}
} // namespace

Widget* seekWidgetByTag(Widget* root, int tag)
{
    return seek(root, [tag](const Widget& w) { return w.getTag() == tag; });
}

Widget* seekWidgetByName(Widget* root, const std::string& name)
{
    return seek(root, [&name](const Widget& w) { return w.getName() == name; });
}

} // namespace engine::ui::helper
