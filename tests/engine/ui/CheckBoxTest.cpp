/*
 * Checks how a check box changes state and whom it tells. A tap runs the release listener with the
 * old state, then toggles, then runs the event listener with the new one; grouped boxes depend on
 * that order. Setting the state from code changes the box without an event.
 */
#include "engine/ui/CheckBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;
using ui_testing::Finger;

namespace {

class CheckBoxTest : public ui_testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        addFrame("box.png", 60, 60);
        addFrame("cross.png", 40, 40);
    }
    CheckBox* makeBox(Vec2 at)
    {
        CheckBox* c = CheckBox::create("box.png", "", "cross.png");
        c->setPosition(at);
        gui()->addWidget(c);
        return c;
    }
};

TEST_F(CheckBoxTest, ATapRunsTheReleaseListenerFirstAndTogglesAfterIt)
{
    struct Case {
        const char* name;
        bool startSelected;
        const char* expected;
    };
    const Case cases[] = {
        {"unselected box", false, "release saw 0,Selected with 1"},
        {"selected box", true, "release saw 1,Unselected with 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckBox* box = makeBox({240, 400});
        box->setSelectedState(c.startSelected);
        std::vector<std::string> order;
        box->setReleaseListener([&](Widget* w) {
            // The flag prints as 0 or 1. For an unselected box this reads 0 and the event listener
            // then reads 1, which gives the first expected text.
            order.push_back("release saw " + std::to_string(static_cast<CheckBox*>(w)->getSelectedState()));
        });
        box->setEventListener([&](CheckBox* b, CheckBox::EventType e) {
            order.push_back(std::string(e == CheckBox::EventType::Selected ? "Selected" : "Unselected") + " with " +
                            std::to_string(b->getSelectedState()));
        });
        tap({240, 400});
        std::string text;
        for (const auto& s : order) text += (text.empty() ? "" : ",") + s;
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(box->getSelectedState(), !c.startSelected);
        // The listeners hold references to locals of this pass, and the next box is placed at the
        // same spot, so the old one has to go first.
        gui()->clearWidgets();
    }
}

TEST_F(CheckBoxTest, AGroupListenerThatUnselectsAllLeavesOnlyTheTappedBoxSelected)
{
    // The plane boxes of the menu: the listener clears all three, then the tapped one toggles on.
    CheckBox* boxes[3] = {makeBox({100, 400}), makeBox({240, 400}), makeBox({380, 400})};
    boxes[0]->setSelectedState(true);
    for (CheckBox* b : boxes)
        b->setReleaseListener([&boxes](Widget*) {
            // Runs before the toggle, so the tapped box is also off when it flips and ends up on.
            // Were the toggle to come first, this loop would wipe it out and leave no box
            // selected.
            for (CheckBox* each : boxes) each->setSelectedState(false);
        });
    struct Step {
        Vec2 at;
        bool selected[3];
    };
    // The third step taps the box that is already selected: it is cleared, toggled back on and
    // stays selected.
    const Step steps[] = {{{240, 400}, {false, true, false}},
                          {{380, 400}, {false, false, true}},
                          {{380, 400}, {false, false, true}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at.x);
        tap(s.at);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes[i]->getSelectedState(), s.selected[i]) << "box " << i;
    }
}

TEST_F(CheckBoxTest, APressThatEndsAsACancelDoesNotToggle)
{
    CheckBox* box = makeBox({240, 400});
    int events = 0;
    box->setEventListener([&](CheckBox*, CheckBox::EventType) { ++events; });
    // The finger goes 200 up from a box only 60 high, so it is lifted well outside.
    Finger(1, {240, 400}).moveTo({240, 600}).lift();
    EXPECT_FALSE(box->getSelectedState());
    EXPECT_EQ(events, 0);
}

TEST_F(CheckBoxTest, StateSetFromCodeReportsNothingAndShowsTheCross)
{
    CheckBox* box = makeBox({240, 400});
    int events = 0;
    box->setEventListener([&](CheckBox*, CheckBox::EventType) { ++events; });
    EXPECT_EQ(box->getShownCross(), nullptr);
    box->setSelectedState(true);
    EXPECT_NE(box->getShownCross(), nullptr);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(box->getSize(), Size(60, 60)) << "a box is as big as its box image";
}

} // namespace
