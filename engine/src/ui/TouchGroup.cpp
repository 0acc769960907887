/*
 * Routes touches on a layer to the widgets in it. onTouchBegan finds the front widget under the
 * finger and stores it in targets_; later events of that touch go to the same widget wherever the
 * finger moves, until its end or cancel removes the entry. The handlers hold references to the
 * group and the widget, because a widget's listener may remove either.
 */
#include "engine/ui/TouchGroup.h"

#include "engine/app/Director.h"
#include "engine/platform/Touch.h"
#include "engine/ui/UIHelper.h"

namespace engine::ui {

TouchGroup* TouchGroup::create()
{
    auto* g = new TouchGroup();
    if (g->init()) {
        g->autorelease();
        return g;
    }
    g->release();
    return nullptr;
}

bool TouchGroup::init()
{
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void TouchGroup::addWidget(Widget* root) { addChild(root); }

void TouchGroup::removeWidget(Widget* root)
{
    if (root && root->getParent() == this) removeChild(root);
}

void TouchGroup::clearWidgets()
{
    // A copy, because removeChild changes children_ during the walk. Children that are not widgets
    // stay.
    RefVector<Node> copy(children_);
    for (Node* n : copy)
        if (dynamic_cast<Widget*>(n)) removeChild(n);
}

Widget* TouchGroup::getWidgetByTag(int tag) const
{
    // A child's whole subtree is searched before the next child, so of several matches the first
    // in that order wins.
    for (Node* n : children_)
        if (auto* w = dynamic_cast<Widget*>(n))
            if (Widget* found = helper::seekWidgetByTag(w, tag)) return found;
    return nullptr;
}

Widget* TouchGroup::getWidgetByName(const std::string& name) const
{
    for (Node* n : children_)
        if (auto* w = dynamic_cast<Widget*>(n))
            if (Widget* found = helper::seekWidgetByName(w, name)) return found;
    return nullptr;
}

Widget* TouchGroup::widgetAt(const Vec2& worldPoint)
{
    // findTouchTarget checks visibility only from the widget downward, so the group and its
    // ancestors are checked here.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return nullptr;
    sortAllChildren();
    const auto& items = children_.raw();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (auto* w = dynamic_cast<Widget*>(*it))
            if (Widget* hit = w->findTouchTarget(worldPoint)) return hit;
    return nullptr;
}

Widget* TouchGroup::getTouchTarget(const Touch* touch) const
{
    auto it = targets_.find(touch);
    return it == targets_.end() ? nullptr : it->second.get();
}

RefPtr<Widget> TouchGroup::takeTarget(const Touch* touch)
{
    auto it = targets_.find(touch);
    if (it == targets_.end()) return {};
    RefPtr<Widget> w = it->second;
    targets_.erase(it);
    return w;
}

bool TouchGroup::onTouchBegan(Touch* touch)
{
    RefPtr<TouchGroup> self(this);
    RefPtr<Widget> target(widgetAt(touch->getLocation()));
    // Returning false leaves the touch without an entry, so later events for it would find no
    // target.
    if (!target) return false;
    // Stored before delivery: if a press listener makes the group exit, onExit finds the entry and
    // clears the highlight.
    targets_[touch] = target;
    target->onTouchBegan(touch);
    return true;
}

void TouchGroup::onTouchMoved(Touch* touch)
{
    RefPtr<TouchGroup> self(this);
    auto it = targets_.find(touch);
    if (it == targets_.end()) return;
    // Copied, since the handler may lead to onExit, which empties targets_ and would leave the
    // iterator dangling.
    RefPtr<Widget> target = it->second;
    target->onTouchMoved(touch);
}

void TouchGroup::onTouchEnded(Touch* touch)
{
    RefPtr<TouchGroup> self(this);
    // Out of the table first: the widget's listener may end this layer.
    if (RefPtr<Widget> target = takeTarget(touch)) target->onTouchEnded(touch);
}

void TouchGroup::onTouchCancelled(Touch* touch)
{
    RefPtr<TouchGroup> self(this);
    if (RefPtr<Widget> target = takeTarget(touch)) target->onTouchCancelled(touch);
}

int TouchGroup::nestingDepth() const
{
    int depth = 0;
    for (const Node* n = parent_; n; n = n->getParent())
        if (dynamic_cast<const TouchGroup*>(n)) ++depth;
    return depth;
}

void TouchGroup::registerWithTouchDispatcher()
{
    // A group nested inside two others registers with a priority 2 below its own setting, which
    // sets it apart from the groups around it.
    Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, touchPriority_ - nestingDepth(),
                                                                     swallows_, this);
    registered_ = true;
}

void TouchGroup::onExit()
{
    // Touches in flight end silently: the dispatcher stops sending them.
    std::map<const Touch*, RefPtr<Widget>> old;
    old.swap(targets_);
    for (auto& entry : old) entry.second->setHighlighted(false);
    Layer::onExit();
}

} // namespace engine::ui
