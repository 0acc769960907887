/*
 * Stacks widgets from top to bottom inside a ScrollView's inner container. items_ holds their
 * order and the container holds the same widgets as children, so adding or removing an item
 * touches both. Such changes end in refreshView, which resizes the container to fit and places the
 * items afresh.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace engine::ui {

ListView* ListView::create()
{
    auto* w = new ListView();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

void ListView::pushBackItem(Widget* item) { insertItem(item, static_cast<int>(items_.size())); }

void ListView::insertItem(Widget* item, int index)
{
    if (!item || item->getParent()) {
        log("ListView: item is null or already has a parent");
        return;
    }
    items_.insert(static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(items_.size()))), item);
    getInnerContainer()->addChild(item);
    refreshView();
}

void ListView::removeItem(int index)
{
    if (Widget* item = getItem(index)) removeChild(item);
}

void ListView::removeAllItems()
{
    RefVector<Widget> old = items_;
    items_.clear();
    // Goes straight to the container instead of through removeChild, so the layout runs once at
    // the end and not once per item.
    for (Widget* item : old) getInnerContainer()->removeChild(item);
    refreshView();
}

Widget* ListView::getItem(int index) const
{
    return index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(index)] : nullptr;
}

void ListView::setItemsMargin(float margin)
{
    margin_ = margin;
    refreshView();
}

void ListView::removeChild(Node* child, bool cleanup)
{
    // Holds the child, since dropping it from items_ may release a reference and
    // ScrollView::removeChild still reads it.
    RefPtr<Node> keep(child);
    long index = -1;
    for (std::size_t i = 0; i < items_.size() && index < 0; ++i)
        if (items_[i] == child) index = static_cast<long>(i);
    if (index >= 0) items_.erase(static_cast<std::size_t>(index));
    ScrollView::removeChild(child, cleanup);
    if (index >= 0) refreshView();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup)
{
    items_.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    refreshView();
}

void ListView::onSizeChanged()
{
    ScrollView::onSizeChanged();
    refreshView();
}

void ListView::refreshView()
{
    // A size change can arrive before init has made the container.
    if (!getInnerContainer()) return;
    float total = 0;
    for (Widget* item : items_) total += item->getSize().height;
    if (!items_.empty()) total += margin_ * static_cast<float>(items_.size() - 1);
    float fromTop = scrolledFromTop();
    getInnerContainer()->setSize(Size(contentSize_.width, std::max(total, contentSize_.height)));
    keepScrollFromTop(fromTop);

    // Y grows upward, so the first item hangs from the container's height. Three items 40 high
    // with a margin of 10 in a view 100 high need 140: their lower edges land at 100, 50 and 0.
    float top = getInnerContainer()->getSize().height;
    for (Widget* item : items_) {
        Size s = item->getSize();
        Vec2 anchor = item->isIgnoreAnchorPointForPosition() ? Vec2() : item->getAnchorPointInPoints();
        item->setPosition((contentSize_.width - s.width) * 0.5f + anchor.x, top - s.height + anchor.y);
        top -= s.height + margin_;
    }
}

} // namespace engine::ui
