/*
 * Fires the player's weapon generators straight into a test field and looks at what arrives:
 * bullets in the field's first list, streaks in its upper layer and smoke trails in its lower one.
 * A generator is handed the elapsed time and a position, saves up the time until a volley is due,
 * and then creates the shots for its type. The delegate or layer must be set before firing, since
 * that is where the shots go. Shots stay in the field, so table tests clear them between rows or
 * count from the level they found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/FieldFixture.h"
#include "player/PlayerBullet.h"
#include "player/PlayerBullet1.h"
#include "player/PlayerBullet3.h"
#include "player/PlayerBullet4.h"
#include "player/PlayerBullet5.h"
#include "projectiles/Bull0.h"
#include "projectiles/Bull1.h"

using namespace engine;

namespace {

// Volleys start from this point, so an expected x of 232 or 248 means 8 points to either side of
// 240.
const Vec2 kAt(240, 200);

// Holds a generator for the test (they are plain counted objects).
template <class T>
RefPtr<T> own(T* made)
{
    // The pointer must take its own reference before the release below, which would otherwise
    // destroy the object.
    RefPtr<T> p(made);
    made->release(); // create() handed us the only reference
    return p;
}

class WeaponsTest : public FieldTest {
protected:
    std::vector<BullBase*> shots() const
    {
        std::vector<BullBase*> out;
        // The list holds plain nodes, so the cast relies on everything in it being a bullet. The
        // order is that of firing, which the position checks depend on.
        for (Node* n : field.bullets[0]) out.push_back(static_cast<BullBase*>(n));
        return out;
    }
    std::vector<float> xs() const
    {
        std::vector<float> out;
        for (BullBase* b : shots()) out.push_back(b->getPositionX());
        return out;
    }
    void clearShots()
    {
        // Shots are detached while the list still names them, and the list is emptied afterwards.
        for (Node* n : field.bullets[0]) n->removeFromParent();
        field.bullets[0].clear();
    }
};

TEST_F(WeaponsTest, AVolleyNeedsItsIntervalStrictlyExceeded)
{
    // The generators do not share one call signature, and streaks are counted in a layer instead
    // of the bullet list, so each row brings its own way to fire and to count.
    struct Case {
        const char* name;
        float interval;
        std::function<void(float)> fire;
        std::function<std::size_t()> count;
    };
    auto gun = own(PlayerBullet::create());
    gun->setDelegate(&field);
    auto cannons = own(PlayerBullet1::create());
    cannons->setDelegate(&field);
    auto forward = own(PlayerBullet4::create());
    forward->setDelegate(&field);
    auto streaks = own(PlayerBullet5::create());
    streaks->setLayer(field.up);
    auto shotCount = [this] { return field.bullets[0].size(); };
    Case cases[] = {
        {"weaving gun", 0.05f, [&](float dt) { gun->newBullet(dt, kAt, 0); }, shotCount},
        {"side cannons", 1.0f, [&](float dt) { cannons->newBullet(dt, kAt, 0); }, shotCount},
        {"forward guns", 0.1f, [&](float dt) { forward->newBullet(dt, kAt, 0); }, shotCount},
        {"streaks", 0.1f, [&](float dt) { streaks->newBullet(dt, kAt); }, [this] { return field.up->getChildrenCount(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rows leave their shots behind, so the checks compare with the count at this
        // moment and not with zero.
        std::size_t before = c.count();
        c.fire(c.interval);
        EXPECT_EQ(c.count(), before) << "exactly the interval is not enough";
        // Time adds up over calls: the full interval from the call before plus 0.001 s is just
        // over the limit, and a volley goes off.
        c.fire(0.001f);
        EXPECT_GT(c.count(), before);
        std::size_t afterVolley = c.count();
        // Time beyond the interval does not buy extra volleys. For the weaving gun, with 2 shots a
        // volley, the two long calls take the count from 2 to 2 + 2 x 2 = 6.
        c.fire(c.interval * 10);
        c.fire(c.interval * 10);
        EXPECT_EQ(c.count(), afterVolley + 2 * (afterVolley - before)) << "one volley a call, however long the call";
    }
}

TEST_F(WeaponsTest, TheWeavingPairClosesInAndOpensOut)
{
    auto gun = own(PlayerBullet::create());
    gun->setDelegate(&field);
    // 0.06 s is more than the gun's 0.05 s interval, so every such call fires and moves the weave
    // on one step.
    gun->newBullet(0.06f, kAt, 0);
    ASSERT_EQ(shots().size(), 2u);
    EXPECT_EQ(xs(), (std::vector<float>{232, 248}));
    EXPECT_EQ(shots()[0]->getOpacity(), 200);
    EXPECT_FLOAT_EQ(shots()[0]->getDeamage(), 0.7f);
    EXPECT_EQ(gun->getWeaveInner(), -1) << "the first step goes down to -1";
    EXPECT_TRUE(gun->isWeaveInnerUp());
    float last = gun->getWeaveInner();
    float highest = last;
    // The limit of 40 calls only keeps the loop finite; it normally leaves at the first step after
    // the direction has flipped.
    for (int i = 0; i < 40; ++i) {
        gun->newBullet(0.06f, kAt, 0);
        // Taken before the loop can break, so the value at which the weave turns, the one past 16,
        // is included.
        highest = std::max(highest, gun->getWeaveInner());
        if (!gun->isWeaveInnerUp()) break;
        EXPECT_GT(gun->getWeaveInner(), last);
        last = gun->getWeaveInner();
    }
    EXPECT_GT(highest, 16) << "it turns once past 16";
    EXPECT_FALSE(gun->isWeaveInnerUp());
}

TEST_F(WeaponsTest, GunVolleysByType)
{
    // Types 0 and 1 fire pairs of plain shots, types 2 and 3 a single shot of another kind with
    // its own tag, and type 4 nothing at all.
    struct Case {
        int type;
        std::vector<int> kinds;
        int tag;
    } cases[] = {{0, {0, 0}, 0}, {1, {0, 0, 0, 0}, 0}, {2, {31}, 11}, {3, {32}, 12}, {4, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // A new gun for each type starts the weave from the beginning, so the inner pair is again
        // at 232 and 248. The outer pair of type 1 sits 20 points to either side.
        auto gun = own(PlayerBullet::create());
        gun->setDelegate(&field);
        gun->setType(c.type);
        gun->newBullet(0.06f, kAt, 0);
        std::vector<int> kinds;
        for (BullBase* b : shots()) kinds.push_back(b->getBtype());
        EXPECT_EQ(kinds, c.kinds);
        for (BullBase* b : shots()) EXPECT_EQ(b->getNewTag(), c.tag);
        if (c.type == 1) {
            EXPECT_EQ(xs(), (std::vector<float>{220, 260, 232, 248})) << "the outer pair first";
        }
        clearShots();
    }
}

TEST_F(WeaponsTest, SideCannonsSpreadByType)
{
    // The cannons move outwards with types 0 to 2, so type 2 fires from 160 and 320. Type 3 is
    // back at the 40 points of type 0.
    struct Case {
        int type;
        float offset;
    } cases[] = {{0, 40}, {1, 60}, {2, 80}, {3, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        auto cannons = own(PlayerBullet1::create());
        cannons->setDelegate(&field);
        cannons->setType(c.type);
        // Clearing the shots only goes through the bullet list, so trails are counted from the
        // level at the start of the row.
        std::size_t trailsBefore = field.down->getChildrenCount();
        cannons->newBullet(1.01f, kAt, 0);
        EXPECT_EQ(xs(), (std::vector<float>{kAt.x - c.offset, kAt.x + c.offset}));
        for (BullBase* b : shots()) {
            EXPECT_EQ(b->getBtype(), 1);
            EXPECT_FLOAT_EQ(b->getDeamage(), PlayerBullet1::kShotDamage) << "not the generator's own damage";
        }
        EXPECT_EQ(field.down->getChildrenCount(), trailsBefore + 2) << "a smoke trail each";
        clearShots();
    }
}

TEST_F(WeaponsTest, MissileVolleysByType)
{
    // The result tells whether a volley was due, not whether anything was launched: type 2 answers
    // true with no missiles.
    struct Case {
        int type;
        std::size_t missiles;
        bool fired;
    } cases[] = {{0, 2, true}, {1, 8, true}, {2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        auto launcher = own(PlayerBullet3::create(field.up));
        launcher->setDelegate(&field);
        launcher->setType(c.type);
        // Unlike the side cannons, the launcher passes its own damage on, so an unusual value like
        // 2.5 shows up in the missiles.
        launcher->setDeamage(2.5f);
        EXPECT_EQ(launcher->newBullet(0.01f, kAt, nullptr), c.fired) << "the first call fires at once";
        ASSERT_EQ(shots().size(), c.missiles);
        for (BullBase* b : shots()) {
            EXPECT_EQ(b->getBtype(), 3);
            EXPECT_FLOAT_EQ(b->getDeamage(), 2.5f);
        }
        if (c.type == 0) {
            // The two missiles mirror each other: -180 and 180 point the same way, and the side, 1
            // or -1, tells them apart.
            auto* first = static_cast<Bull1*>(shots()[0]);
            auto* second = static_cast<Bull1*>(shots()[1]);
            EXPECT_EQ(first->getRotation(), -180);
            EXPECT_EQ(second->getRotation(), 180);
            EXPECT_EQ(first->getSide(), 1);
            EXPECT_EQ(second->getSide(), -1);
            EXPECT_TRUE(first->isHoming());
        }
        if (c.type == 1) {
            for (BullBase* b : shots()) EXPECT_FALSE(static_cast<Bull1*>(b)->isHoming()) << "they fly to their launch points first";
        }
        // The immediate first shot does not repeat: half a second later the next volley is not yet
        // due.
        EXPECT_FALSE(launcher->newBullet(0.5f, kAt, nullptr));
        clearShots();
    }
}

TEST_F(WeaponsTest, ForwardGunsFireNarrowPairsAndWidePairsWhenUpgraded)
{
    struct Case {
        int type;
        std::size_t shots;
    } cases[] = {{0, 4}, {1, 8}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        auto forward = own(PlayerBullet4::create());
        forward->setDelegate(&field);
        forward->setType(c.type);
        forward->newBullet(0.11f, kAt, 0);
        ASSERT_EQ(shots().size(), c.shots);
        for (BullBase* b : shots()) {
            EXPECT_EQ(b->getBtype(), 7);
            float x = b->getPositionX();
            // The upgrade adds shots, not columns: with four or with eight, they stand at x 200 or
            // 280.
            EXPECT_TRUE(x == kAt.x - 40 || x == kAt.x + 40);
        }
        clearShots();
    }
}

} // namespace
