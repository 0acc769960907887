#pragma once
#include <functional>

#include "engine/base/RefVector.h"
#include "engine/ui/DragGesture.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

// Pages of any widget side by side, one page-view width apart, swiped
// horizontally. A touch that moves sideways becomes a drag (DragGesture: a
// button it began on gets a cancel, not a release) and moves the pages with
// the finger, never past the first or last page; letting go
// snaps to the nearest page. Snapping and animated page changes move at a
// fixed speed on the node's per-frame update, so pausing the view pauses them.
//
// The page-turned listener runs whenever the pages come to rest after a drag
// or an animated scrollToPage (also when they settle back on the same page);
// a jump without animation changes the page silently. Clipping is on, and the
// view takes touches on its empty parts so a swipe anywhere on it works.
class PageView : public Layout {
public:
    using Listener = std::function<void(PageView*)>;
    /// Speed of snapping and animated page changes, in points per second.
    static constexpr float kScrollSpeed = 1200;

    /// An empty page view (clipping, taking touches), autoreleased.
    static PageView* create();
    bool init() override;

    /// Appends a page (positioned by the view; its own position is overwritten).
    void addPage(Widget* page);
    /// Inserts a page at an index (clamped); pages move along to make room.
    void insertPage(Widget* page, int index);
    /// Removes a page; the current page index stays within the pages left.
    void removePage(Widget* page);
    void removeAllPages();
    /// The pages in order; getPage gives null outside them.
    const RefVector<Widget>& getPages() const { return pages_; }
    Widget* getPage(int index) const;
    int getPageCount() const { return static_cast<int>(pages_.size()); }

    /// Goes to a page (clamped to the pages there are); animated or at once.
    void scrollToPage(int index, bool animated = true);
    /// The page the view last came to rest on.
    int getCurPageIndex() const { return curPage_; }
    /// Horizontal offset of the pages: 0 on the first page, -width per page after it.
    float getScrollOffset() const { return offset_; }
    bool isScrolling() const { return scrolling_; }
    bool isDragging() const { return drag_.isDragging(); }

    /// Hears the pages come to rest (see the class comment).
    void setPageTurnedListener(Listener listener) { listener_ = std::move(listener); }

    /// Drags and snaps the pages by touches on the view or anything on it.
    void interceptTouchEvent(TouchEventType phase, Widget* sender, Touch* touch) override;
    /// Moves snapping pages along.
    void update(float dt) override;

protected:
    PageView() = default;
    void onSizeChanged() override;

private:
    void layOutPages();
    void setOffset(float offset);
    float minOffset() const;
    void startScroll(int page);
    void settle();

    RefVector<Widget> pages_;
    float offset_ = 0;
    float dragStartOffset_ = 0;
    int curPage_ = 0;
    int targetPage_ = 0;
    bool scrolling_ = false;
    DragGesture drag_{DragGesture::Axis::Horizontal};
    Listener listener_;
};

} // namespace engine::ui
