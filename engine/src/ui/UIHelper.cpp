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

// Visits the shown widgets below the node back to front, the order they are
// drawn in: children behind the parent, the parent, the children over it.
void visitShownWidgets(Node* node, const std::function<void(Widget*)>& visit)
{
    if (!node || !node->isVisible()) return;
    node->sortAllChildren();
    for (Node* child : node->getChildren())
        if (child->getZOrder() < 0) visitShownWidgets(child, visit);
    if (auto* w = dynamic_cast<Widget*>(node)) visit(w);
    for (Node* child : node->getChildren())
        if (child->getZOrder() >= 0) visitShownWidgets(child, visit);
}

Vec2 centreOf(const Widget& w)
{
    Rect r = w.getWorldRect();
    return Vec2(r.getMidX(), r.getMidY());
}
} // namespace

Widget* seekWidgetByTag(Node* root, int tag)
{
    return seek(root, [tag](const Widget& w) { return w.getTag() == tag; });
}

Widget* seekWidgetByName(Node* root, const std::string& name)
{
    return seek(root, [&name](const Widget& w) { return w.getName() == name; });
}

Widget* frontWidgetAt(Node* root, const Vec2& worldPoint)
{
    Widget* front = nullptr;
    visitShownWidgets(root, [&](Widget* w) {
        if (w->acceptsTouchAt(worldPoint)) front = w;
    });
    return front;
}

Widget* findDefaultButton(Node* root)
{
    Widget* front = nullptr;
    visitShownWidgets(root, [&](Widget* w) {
        if (w->isDefaultButton() && w->acceptsTouchAt(centreOf(*w))) front = w;
    });
    return front;
}

void forEachShownWidget(Node* root, const std::function<void(Widget*)>& visit) { visitShownWidgets(root, visit); }

} // namespace engine::ui::helper
