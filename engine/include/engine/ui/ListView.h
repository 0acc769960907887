#pragma once
#include "engine/base/RefVector.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

// A scroll view whose items stack from the top down, centred across the
// view, with a margin between neighbours; the content grows to hold them.
// Items are laid out again whenever one is added or removed or the margin
// changes; the scroll distance from the top is kept.
class ListView : public ScrollView {
public:
    /// An empty list, autoreleased.
    static ListView* create();

    /// Adds an item at the end (or at an index, clamped); null or parented items are refused.
    void pushBackItem(Widget* item);
    void insertItem(Widget* item, int index);
    /// Removes items (an index outside the list does nothing).
    void removeItem(int index);
    void removeAllItems();
    /// The item at an index, or null.
    Widget* getItem(int index) const;
    const RefVector<Widget>& getItems() const { return items_; }
    /// Index of the item, or -1.
    int getIndex(const Widget* item) const { return static_cast<int>(items_.indexOf(item)); }

    /// Space between neighbouring items.
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    /// Lays the items out again (after an item changed its size).
    void refreshView();

    /// Removing an item's node removes the item.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    ListView() = default;
    void onSizeChanged() override;

private:
    RefVector<Widget> items_;
    float margin_ = 0;
};

} // namespace engine::ui
