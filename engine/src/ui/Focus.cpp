#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// A step sideways costs this many steps straight ahead: the widget straight
// that way wins over a nearer one off to the side.
constexpr float kSidewaysCost = 3;
// Off its row or column a widget is that way only when it lies no more than
// this many times as far sideways as ahead (a little over a diagonal).
constexpr float kWidestLean = 1.2f;
// Centres this close (in points) count as level with each other.
constexpr float kLevel = 0.5f;

Vec2 centreOf(const Widget& w)
{
    Rect r = w.getWorldRect();
    return Vec2(r.getMidX(), r.getMidY());
}

// Buttons, check boxes, and sliders someone listens to (a list's position indicator is no control).
bool isPressable(const Widget& w)
{
    if (auto* slider = dynamic_cast<const Slider*>(&w)) return slider->hasPercentListener();
    return dynamic_cast<const Button*>(&w) || dynamic_cast<const CheckBox*>(&w);
}

// The outermost widget of the tree the widget belongs to: the layout's root.
Widget* panelOf(Widget* w)
{
    while (Widget* parent = w->getParentWidget()) w = parent;
    return w;
}

ScrollView* scrollViewOf(const Widget& w)
{
    for (Widget* p = w.getParentWidget(); p; p = p->getParentWidget())
        if (auto* view = dynamic_cast<ScrollView*>(p)) return view;
    return nullptr;
}

bool isInside(const Node* node, const Node* root)
{
    for (const Node* n = node; n; n = n->getParent())
        if (n == root) return true;
    return false;
}

// Whether a finger could tap the widget now, or could once its list scrolls it into view.
bool tappable(Node* root, Widget& w)
{
    if (!w.isTouchEnabled() || !w.isTakingTouches()) return false;
    const Vec2 centre = centreOf(w);
    if (w.isClippingParentContainsPoint(centre)) return helper::frontWidgetAt(root, centre) == &w;
    ScrollView* list = scrollViewOf(w);
    if (!list || !list->isTakingTouches()) return false;
    Widget* front = helper::frontWidgetAt(root, centreOf(*list));
    return front && isInside(front, list);
}

// The smaller the nearer, for a move from `from` to `to` that way; negative when `to` is not that way at all.
float distanceThatWay(const Rect& from, const Rect& to, FocusDirection direction)
{
    const Vec2 a(from.getMidX(), from.getMidY()), b(to.getMidX(), to.getMidY());
    const bool across = direction == FocusDirection::Left || direction == FocusDirection::Right;
    float ahead = 0;
    switch (direction) {
    case FocusDirection::Left: ahead = a.x - b.x; break;
    case FocusDirection::Right: ahead = b.x - a.x; break;
    case FocusDirection::Up: ahead = b.y - a.y; break;
    case FocusDirection::Down: ahead = a.y - b.y; break;
    }
    if (ahead <= kLevel) return -1;
    // Sideways: nothing while the two overlap on the other axis (a row or a column of buttons).
    float gap = across ? std::max(0.0f, std::max(from.getMinY() - to.getMaxY(), to.getMinY() - from.getMaxY()))
                       : std::max(0.0f, std::max(from.getMinX() - to.getMaxX(), to.getMinX() - from.getMaxX()));
    float offset = across ? std::fabs(b.y - a.y) : std::fabs(b.x - a.x);
    // Off the row or column, only what lies more that way than sideways.
    if (gap > 0 && offset > kWidestLean * ahead) return -1;
    return ahead + kSidewaysCost * (gap > 0 ? offset : offset * 0.1f);
}

// Reading order: the top row first, then left to right.
bool readsBefore(const Widget* a, const Widget* b)
{
    const Vec2 pa = centreOf(*a), pb = centreOf(*b);
    if (std::fabs(pa.y - pb.y) > kLevel) return pa.y > pb.y;
    return pa.x < pb.x;
}

} // namespace

void FocusNavigator::collect(Node* root)
{
    reachable_.clear();
    shown_.clear();
    frontPanel_ = nullptr;
    if (!root) return;
    // Each tap test walks the screen: once a widget.
    helper::forEachShownWidget(root, [&](Widget* w) {
        if (isPressable(*w) && tappable(root, *w)) shown_.push_back(w);
    });
    if (shown_.empty()) return;
    frontPanel_ = panelOf(shown_.back());
    for (Widget* w : shown_)
        if (panelOf(w) == frontPanel_) reachable_.push_back(w);
}

bool FocusNavigator::isReachable(const Widget* widget) const
{
    return widget && std::find(reachable_.begin(), reachable_.end(), widget) != reachable_.end();
}

Widget* FocusNavigator::defaultWidget() const
{
    Widget* first = nullptr;
    for (Widget* w : reachable_) {
        if (w->isDefaultButton()) return w;
        if (!first || readsBefore(w, first)) first = w;
    }
    return first;
}

void FocusNavigator::refresh(Node* root)
{
    Widget* panelBefore = frontPanel_;
    collect(root);
    // A panel that comes to the front starts on its default button; until
    // the player moves, the focus follows the default (a panel sliding in
    // may show its default a few frames after the rest).
    if (frontPanel_ != panelBefore) {
        if (chosen_ && panelBefore) remember(panelBefore);
        chosen_ = false;
        if (recall()) return;
    }
    if (chosen_ && isReachable(focused_.get())) return;
    chosen_ = false;
    Widget* wanted = defaultWidget();
    if (wanted == focused_.get()) return;
    focused_.reset(wanted);
    scrollIntoView(focused_.get());
}

bool FocusNavigator::move(FocusDirection direction)
{
    if (!focused_) return false;
    const Rect from = focused_->getWorldRect();
    Widget* best = nullptr;
    float bestDistance = 0;
    for (Widget* w : reachable_) {
        if (w == focused_.get()) continue;
        float d = distanceThatWay(from, w->getWorldRect(), direction);
        if (d >= 0 && (!best || d < bestDistance)) {
            best = w;
            bestDistance = d;
        }
    }
    if (!best) return false;
    focused_.reset(best);
    chosen_ = true;
    scrollIntoView(best);
    return true;
}

bool FocusNavigator::focus(Widget* widget)
{
    if (!isReachable(widget)) return false;
    focused_.reset(widget);
    chosen_ = true;
    scrollIntoView(widget);
    return true;
}

bool FocusNavigator::turnPage(int step)
{
    if (!frontPanel_) return false;
    PageView* pages = nullptr;
    helper::forEachShownWidget(frontPanel_, [&](Widget* w) {
        if (auto* view = dynamic_cast<PageView*>(w); view && view->isTakingTouches()) pages = view;
    });
    if (!pages) return false;
    int target = pages->getCurPageIndex() + step;
    if (target < 0 || target >= pages->getPageCount()) return false;
    // As a swipe does: the pages glide over and report the page they come to rest on.
    pages->scrollToPage(target, true);
    return true;
}

void FocusNavigator::remember(const Widget* panel)
{
    for (LeftOn& left : leftOn_)
        if (left.panel == panel) {
            left.widget = focused_;
            return;
        }
    leftOn_[nextLeftOn_] = LeftOn{panel, focused_};
    nextLeftOn_ = (nextLeftOn_ + 1) % kPanelsRemembered;
}

bool FocusNavigator::recall()
{
    for (LeftOn& left : leftOn_) {
        if (left.panel != frontPanel_) continue;
        RefPtr<Widget> widget = left.widget;
        left = LeftOn{};
        if (!isReachable(widget.get())) return false;
        focused_ = widget;
        chosen_ = true;
        return true;
    }
    return false;
}

Widget* FocusNavigator::backButton() const
{
    Widget* back = nullptr;
    for (Widget* w : reachable_)
        if (w->isBackButton()) back = w;
    return back;
}

void FocusNavigator::clear()
{
    focused_.reset();
    chosen_ = false;
    for (LeftOn& left : leftOn_) left = LeftOn{};
    reachable_.clear();
    shown_.clear();
    frontPanel_ = nullptr;
}

Vec2 FocusNavigator::pressPoint(const Widget& widget)
{
    // On a slider, where its thumb is: a press there leaves the setting as it is.
    if (auto* slider = dynamic_cast<const Slider*>(&widget)) return slider->pointForPercent(slider->getPercent());
    return centreOf(widget);
}

bool FocusNavigator::sidewaysPoint(FocusDirection direction, Vec2& point) const
{
    auto* slider = dynamic_cast<Slider*>(focused_.get());
    if (!slider || (direction != FocusDirection::Left && direction != FocusDirection::Right)) return false;
    const int step = direction == FocusDirection::Left ? -kSliderStep : kSliderStep;
    point = slider->pointForPercent(slider->getPercent() + step);
    return true;
}

void FocusNavigator::scrollIntoView(Widget* widget) const
{
    ScrollView* list = widget ? scrollViewOf(*widget) : nullptr;
    if (!list) return;
    const Rect item = widget->getWorldRect(), view = list->getWorldRect();
    const Rect content = list->getInnerContainer()->getWorldRect();
    const float range = content.size.height - view.size.height;
    if (range <= 0) return;
    // Content moved up shows what lies below the view: the percent grows towards the bottom.
    float shift = 0;
    if (item.getMinY() < view.getMinY()) shift = view.getMinY() - item.getMinY();
    else if (item.getMaxY() > view.getMaxY()) shift = view.getMaxY() - item.getMaxY();
    if (shift == 0) return;
    list->jumpToPercentVertical(std::clamp(list->getScrollPercent() + shift / range * 100, 0.0f, 100.0f));
}

} // namespace engine::ui
