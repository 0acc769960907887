/*
 * Checks how NotificationCenter routes posts: callbacks append a word to a journal, and the order
 * of the words is compared. The center is one shared instance, so the fixture notes its observer
 * count before each test and, once everything owned by a_, b_ and c_ is removed, expects that
 * count again. An owner is no more than an address here; the ints behind them are never read.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/platform/NotificationCenter.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Thing : Ref {};

class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (int* o : {&a_, &b_, &c_}) center().removeAllObservers(o);
        EXPECT_EQ(center().observerCount(), before_);
    }
    NotificationCenter& center() { return NotificationCenter::getInstance(); }
    std::size_t before_ = NotificationCenter::getInstance().observerCount();
    int a_ = 0, b_ = 0, c_ = 0; // owners
    Journal j_;
};

TEST_F(NotificationCenterTest, PostReachesObserversOfThatNameWithTheObject)
{
    auto* thing = new Thing();
    Ref* seen = nullptr;
    center().addObserver(&a_, "event_come_to_foreground", [&](Ref* o) {
        j_.push_back("a");
        seen = o;
    });
    center().addObserver(&b_, "other", [&](Ref*) { j_.push_back("b"); });
    center().postNotification("event_come_to_foreground", thing);
    EXPECT_EQ(j_, (Journal{"a"}));
    EXPECT_EQ(seen, thing);
    center().postNotification("event_come_to_foreground");
    EXPECT_EQ(seen, nullptr);
    thing->release();
}

TEST_F(NotificationCenterTest, SenderFilterAndDuplicateRegistration)
{
    auto* mine = new Thing();
    auto* theirs = new Thing();
    center().addObserver(&a_, "hit", [&](Ref*) { j_.push_back("filtered"); }, mine);
    // Same owner, name and sender as the line before. The journal later shows "filtered" and no
    // "again", so the first callback stays and this one is ignored.
    center().addObserver(&a_, "hit", [&](Ref*) { j_.push_back("again"); }, mine);
    center().addObserver(&b_, "hit", [&](Ref*) { j_.push_back("any"); });
    center().postNotification("hit", theirs);
    center().postNotification("hit", mine);
    // Posting theirs passes only the observer without a filter; posting mine reaches both, in
    // registration order.
    EXPECT_EQ(j_, (Journal{"any", "filtered", "any"}));
    mine->release();
    theirs->release();
}

TEST_F(NotificationCenterTest, RemovingObservers)
{
    center().addObserver(&a_, "x", [&](Ref*) { j_.push_back("a x"); });
    center().addObserver(&a_, "y", [&](Ref*) { j_.push_back("a y"); });
    center().addObserver(&b_, "x", [&](Ref*) { j_.push_back("b x"); });
    center().removeObserver(&a_, "x");
    center().postNotification("x");
    center().postNotification("y");
    EXPECT_EQ(j_, (Journal{"b x", "a y"}));
    center().removeAllObservers(&a_);
    center().postNotification("y");
    EXPECT_EQ(j_.size(), 2u);
}

TEST_F(NotificationCenterTest, ObserversChangedDuringAPostAffectOnlyLaterPosts)
{
    center().addObserver(&a_, "x", [&](Ref*) {
        j_.push_back("a");
        center().removeAllObservers(&b_);
        center().addObserver(&c_, "x", [&](Ref*) { j_.push_back("c"); });
    });
    center().addObserver(&b_, "x", [&](Ref*) { j_.push_back("b"); });
    center().postNotification("x");
    // b was registered when the post began but is removed before its turn.
    EXPECT_EQ(j_, (Journal{"a"}));
    center().postNotification("x");
    // This post calls a and then the c added by the first one. Adding c again during it brings no
    // second entry.
    EXPECT_EQ(j_, (Journal{"a", "a", "c"}));
}

} // namespace
