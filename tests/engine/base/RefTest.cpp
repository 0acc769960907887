/*
 * Exercises reference counting through probes that add to a counter when they are destroyed, so a
 * test can tell exactly when an object dies. Objects begin with one reference belonging to their
 * creator, and RefPtr, RefVector and retain add more. The autorelease pool is shared between
 * tests, so those that use it drain it before they end; the checks on its pending count rely on
 * that.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

using namespace engine;

namespace {
struct Probe : Ref {
    // The counter belongs to the test and must outlive the probe, whose destructor writes to it.
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};
} // namespace

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained)
{
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    auto* dropped = new Probe(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // Raises the count to 2, so the pool's release leaves one reference, while the other probe
    // falls from 1 to 0.
    kept->retain();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, DestructorThatAutoreleasesIsDrainedToo)
{
    int deaths = 0;
    struct Chain : Ref {
        Chain(Probe* p) : inner(p) {}
        // Runs while the pool is draining and adds a new entry to it, so the drain has to continue
        // until nothing is pending.
        ~Chain() override { inner->autorelease(); }
        Probe* inner;
    };
    auto* chain = new Chain(new Probe(&deaths));
    chain->autorelease();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(AutoreleasePool::instance().pendingCount(), 0u);
}

TEST(RefVector, RetainsAndSwapRemoves)
{
    int deaths = 0;
    Probe* p[4];
    {
        // The 2 creates no elements: four additions and one removal leave the size of 3 checked
        // below.
        RefVector<Probe> v(2);
        for (auto*& q : p) {
            q = new Probe(&deaths);
            v.pushBack(q);
            q->release(); // the vector now owns the only reference
        }
        v.swapRemove(1);
        EXPECT_EQ(deaths, 1);
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[0], p[0]);
        EXPECT_EQ(v[1], p[3]) << "the last element takes the freed slot";
        EXPECT_EQ(v[2], p[2]);
        EXPECT_EQ(v.indexOf(p[2]), 2);
        EXPECT_FALSE(v.contains(p[1]));
        // Unlike swapRemove this keeps the order: p0, p3, p2 becomes p3, p2, whereas a swap would
        // have put p2 first.
        v.erase(0);
        EXPECT_EQ(v[0], p[3]);
    }
    EXPECT_EQ(deaths, 4);
}

TEST(RefPtr, HoldsOneReference)
{
    int deaths = 0;
    auto* raw = new Probe(&deaths);
    {
        RefPtr<Probe> a(raw);
        RefPtr<Probe> b = a;
        // One reference each for the creator, a and b. The next two steps give up the first and
        // the last, leaving just a's.
        EXPECT_EQ(raw->getReferenceCount(), 3u);
        raw->release();
        b.reset();
        EXPECT_EQ(raw->getReferenceCount(), 1u);
        const RefPtr<Probe>& alsoA = a; // a second name, as self-assignment comes about in real code
        // The count is 1 here, so an assignment that released before retaining would destroy the
        // object it is about to hold.
        a = alsoA;                      // self-assignment keeps the object
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, LiveObjectCountFollowsCreationAndDestruction)
{
    int deaths = 0;
    // Compared as a difference, so objects already alive do not disturb the test.
    long before = Ref::liveObjectCount();
    auto* a = new Probe(&deaths);
    auto* b = new Probe(&deaths);
    EXPECT_EQ(Ref::liveObjectCount(), before + 2);
    a->release();
    b->autorelease();
    EXPECT_EQ(Ref::liveObjectCount(), before + 1) << "autoreleased objects live until the drain";
    EXPECT_TRUE(AutoreleasePool::instance().contains(b));
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveObjectCount(), before);
}

TEST(Ref, ObjectAutoreleasedTwiceNeedsTwoReferences)
{
    int deaths = 0;
    auto* p = new Probe(&deaths);
    // Each entry in the pool costs one release at the drain. Without this second reference the
    // first release would destroy the probe and the second would touch freed memory.
    p->retain();
    p->autorelease();
    p->autorelease();
    EXPECT_EQ(AutoreleasePool::instance().pendingCount(), 2u);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(deaths, 1);
}

TEST(RefVector, WalkingByIndexWhileSwapRemovingVisitsEveryElementOnce)
{
    // The battle lists are walked like this: on removal the index stays put.
    int deaths = 0;
    RefVector<Probe> v;
    for (int i = 0; i < 6; ++i) {
        auto* p = new Probe(&deaths);
        v.pushBack(p);
        p->release();
    }
    std::vector<Probe*> order(v.begin(), v.end());
    std::vector<Probe*> seen;
    for (std::size_t i = 0; i < v.size();) {
        seen.push_back(v[i]);
        // The last element has moved into slot i and has not been seen yet, so advancing would
        // skip it. With elements 0 to 5 the visits go 0, 5, 1, 4, 2, 3, and 0, 1 and 2 are
        // removed.
        if (seen.size() % 2 == 1) v.swapRemove(i);
        else ++i;
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(deaths, 3);
    v.clear();
    EXPECT_EQ(deaths, 6);
}

TEST(RefVector, CopiesShareElementsWithTheirOwnReferences)
{
    int deaths = 0;
    auto* p = new Probe(&deaths);
    {
        RefVector<Probe> a;
        a.pushBack(p);
        // A null pointer is ignored, as the size of 1 shows.
        a.pushBack(nullptr);
        EXPECT_EQ(a.size(), 1u);
        RefVector<Probe> b = a;
        EXPECT_EQ(p->getReferenceCount(), 3u);
        const RefVector<Probe>& alsoB = b;
        b = alsoB;
        // The vector now holds the same object twice; duplicates are allowed.
        a.insert(0, p);
        EXPECT_EQ(a.indexOf(p), 0);
        EXPECT_TRUE(a.eraseObject(p));
        EXPECT_FALSE(RefVector<Probe>().eraseObject(p));
    }
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p->release();
    EXPECT_EQ(deaths, 1);
}

TEST(RefVector, ClearingKeepsTheRoomForTheNextItems)
{
    int deaths = 0;
    RefVector<Probe> v;
    for (int i = 0; i < 40; ++i) {
        auto* p = new Probe(&deaths);
        v.pushBack(p);
        p->release();
    }
    const std::size_t room = v.capacity();
    v.clear();
    EXPECT_EQ(deaths, 40);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.capacity(), room) << "a node whose children come and go would grow its list again";
}

TEST(RefVector, AnItemDyingInClearMayAddToTheSameVector)
{
    // Release runs front to back from a copy, so a destructor that puts a
    // survivor back finds the vector empty and usable.
    int deaths = 0;
    RefVector<Probe> v;
    struct Mover : Probe {
        Mover(int* d, RefVector<Probe>* into, Probe* survivor) : Probe(d), into_(into), survivor_(survivor) {}
        // Runs inside the clear below. The push takes a reference of its own, which is why the
        // test can release the survivor afterwards and still find it alive in the vector.
        ~Mover() override { into_->pushBack(survivor_); }
        RefVector<Probe>* into_;
        Probe* survivor_;
    };
    auto* survivor = new Probe(&deaths);
    auto* mover = new Mover(&deaths, &v, survivor);
    v.pushBack(mover);
    mover->release();
    v.clear();
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], survivor);
    survivor->release();
    // Drops the vector's reference, by now the last one, so the survivor dies as well.
    v.clear();
    EXPECT_EQ(deaths, 2);
}
