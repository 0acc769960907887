/*
 * Lays pages side by side, one view width apart, and slides them by a shared offset_: 0 shows the
 * first page and negative values show later ones. A drag moves offset_ directly. Releasing it
 * starts a scroll to the nearest page, which update advances frame by frame until settle records
 * the page and tells the listener. Until then curPage_ keeps the old page.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Touch.h"

namespace engine::ui {

PageView* PageView::create()
{
    auto* w = new PageView();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

bool PageView::init()
{
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::addPage(Widget* page) { insertPage(page, getPageCount()); }

void PageView::insertPage(Widget* page, int index)
{
    if (!page || pages_.contains(page)) return;
    if (page->getParent()) {
        log("PageView: page already has a parent");
        return;
    }
    pages_.insert(static_cast<std::size_t>(std::clamp(index, 0, getPageCount())), page);
    addChild(page);
    layOutPages();
}

void PageView::removePage(Widget* page)
{
    if (!pages_.contains(page)) return;
    // Keeps the page alive between leaving pages_ and the removeChild call.
    RefPtr<Widget> keep(page);
    pages_.eraseObject(page);
    removeChild(page);
    // With three pages and the last one current, removing it leaves a count of 2, so curPage_
    // drops from 2 to 1; an empty view gives 0.
    curPage_ = std::clamp(curPage_, 0, std::max(0, getPageCount() - 1));
    setOffset(-curPage_ * contentSize_.width);
}

void PageView::removeAllPages()
{
    RefVector<Widget> old = pages_;
    pages_.clear();
    for (Widget* p : old) removeChild(p);
    curPage_ = 0;
    setOffset(0);
}

Widget* PageView::getPage(int index) const
{
    return index >= 0 && index < getPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

void PageView::onSizeChanged()
{
    Layout::onSizeChanged();
    // Derived again from curPage_, because the old offset was measured in the old width.
    offset_ = -curPage_ * contentSize_.width;
    layOutPages();
}

void PageView::layOutPages()
{
    float w = contentSize_.width;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Widget* p = pages_[i];
        Vec2 anchor = p->getAnchorPointInPoints();
        if (p->isIgnoreAnchorPointForPosition()) anchor = Vec2();
        p->setPosition(static_cast<float>(i) * w + offset_ + anchor.x, anchor.y);
    }
}

// The offset of the last page: three pages 320 wide give -640. With no pages it is 0, so the clamp
// in setOffset keeps a valid range.
float PageView::minOffset() const { return -std::max(0, getPageCount() - 1) * contentSize_.width; }

void PageView::setOffset(float offset)
{
    offset_ = std::clamp(offset, minOffset(), 0.0f);
    layOutPages();
}

void PageView::scrollToPage(int index, bool animated)
{
    if (pages_.empty()) return;
    index = std::clamp(index, 0, getPageCount() - 1);
    // A direct jump stops a running scroll and does not call the listener.
    if (!animated) {
        scrolling_ = false;
        unscheduleUpdate();
        curPage_ = targetPage_ = index;
        setOffset(-index * contentSize_.width);
        return;
    }
    startScroll(index);
}

void PageView::startScroll(int page)
{
    targetPage_ = page;
    scrolling_ = true;
    scheduleUpdate();
}

void PageView::update(float dt)
{
    if (!scrolling_) {
        unscheduleUpdate();
        return;
    }
    float target = -targetPage_ * contentSize_.width;
    float step = kScrollSpeed * dt;
    float remaining = target - offset_;
    // The last step lands exactly on the target; overshooting it would make the pages swing back
    // and forth.
    if (std::fabs(remaining) <= step) {
        setOffset(target);
        settle();
        return;
    }
    setOffset(offset_ + (remaining > 0 ? step : -step));
}

void PageView::settle()
{
    scrolling_ = false;
    unscheduleUpdate();
    curPage_ = targetPage_;
    // Last thing: the listener may remove or destroy this view.
    callListener(listener_, this);
}

void PageView::interceptTouchEvent(TouchEventType phase, Widget* sender, Touch* touch)
{
    switch (phase) {
    case TouchEventType::Began:
        drag_.began();
        dragStartOffset_ = offset_;
        if (scrolling_) {
            // A finger on moving pages holds them where they are.
            scrolling_ = false;
            unscheduleUpdate();
        }
        break;
    case TouchEventType::Moved:
        if (drag_.moved(sender, touch)) setOffset(dragStartOffset_ + drag_.travel(touch));
        break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled: {
        // Catches a touch that stopped a running scroll without dragging: the pages rest between
        // positions and still have to be sent to one.
        bool offPage = std::fabs(offset_ + curPage_ * contentSize_.width) > 0.5f;
        // drag_.ended() stands first so that || cannot skip it.
        bool wasDragging = drag_.ended() || offPage;
        if (!wasDragging || contentSize_.width <= 0 || pages_.empty()) break;
        // An offset of -200 with a width of 320 gives 0.625, which rounds to page 1.
        int nearest = static_cast<int>(std::lround(-offset_ / contentSize_.width));
        startScroll(std::clamp(nearest, 0, getPageCount() - 1));
        break;
    }
    }
}

} // namespace engine::ui
