/*
 * Checks how a list stacks its items and how its scroll state follows the content. Both tests
 * build a list, put it on the fixture's GUI layer, change its items or scroll it by code, and read
 * sizes, positions and events at once, without running a frame.
 */
#include "engine/ui/ListView.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ListViewTest : public ui_testing::UiTest {
protected:
    static Widget* item(float h)
    {
        Widget* w = Widget::create();
        w->setSize(Size(120, h));
        return w;
    }
};

TEST_F(ListViewTest, ItemsStackFromTheTopWithTheMarginBetween)
{
    ListView* list = ListView::create();
    list->setSize(Size(200, 150));
    list->setItemsMargin(10);
    for (float h : {100.0f, 50.0f, 80.0f}) list->pushBackItem(item(h));
    gui()->addWidget(list);

    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 250);
    const float centres[] = {200, 115, 40}; // centre anchors: tops at 250, 140, 80
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->getItem(i)->getPosition(), Vec2(100, centres[i]));
    }
    // The new item brings its own height plus one margin, 250 + 20 + 10 = 280, and its centre lies
    // 10 below the new top.
    list->insertItem(item(20), 0);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 280);
    EXPECT_EQ(list->getIndex(list->getItem(1)), 1);
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 270);

    // Drops the new item and then the 100 point one. Left are 50 + 10 + 80 = 140, raised to the
    // view's 150, so the first centre is 150 - 25 = 125.
    list->removeItem(0);
    list->removeItem(0);
    EXPECT_EQ(list->getItems().size(), 2u);
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 150) << "never shorter than the view";
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 125);
}

TEST_F(ListViewTest, ScrollPercentAndTheBottomEventFollowTheContent)
{
    ListView* list = ListView::create();
    list->setSize(Size(200, 150));
    for (int i = 0; i < 5; ++i) list->pushBackItem(item(50)); // 250 points: 100 to scroll
    gui()->addWidget(list);
    std::vector<ScrollView::EventType> heard;
    list->setEventListener([&](ScrollView*, ScrollView::EventType e) { heard.push_back(e); });

    list->jumpToPercentVertical(40);
    EXPECT_FLOAT_EQ(list->getScrollPercent(), 40);
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(list->getScrollPercent(), 100);
    // Already at the bottom, so this jump adds no event to the three heard so far.
    list->jumpToBottom();
    std::vector<ScrollView::EventType> expected{ScrollView::EventType::Scrolling, ScrollView::EventType::Scrolling,
                                                ScrollView::EventType::ScrollToBottom};
    EXPECT_EQ(heard, expected);

    // Growing the list keeps the distance from the top, so the bottom moves away.
    list->pushBackItem(item(100));
    // The content is now 350 and the range 200, of which 100 points are scrolled.
    EXPECT_FLOAT_EQ(list->getScrollPercent(), 50);
}

} // namespace
