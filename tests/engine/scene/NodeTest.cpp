/*
 * Builds small node trees and checks drawing order, parent and child bookkeeping, stage
 * call-backs, coordinate conversion and the handing down of opacity and colour. Drawing tests run
 * a frame and read the quads back from the recording backend, while the others mostly question the
 * nodes directly. Sprites made by marker() share one texture and are told apart by their x. New
 * nodes are left to an autorelease pool that running a frame drains, so a node kept past a frame
 * needs a parent or a retain of its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/platform/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace engine;
using testing_support::kFrame;

namespace {

using Journal = std::vector<std::string>;

class NodeTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene_ = startScene();
        texture_ = solidTexture(4, 4, Color4B(255, 255, 255, 255));
        texture_->retain(); // markers are made from it after frames have drained the pool
    }
    void TearDown() override
    {
        // Balances the retain in SetUp, and comes first so that the texture is let go while the
        // engine is still up.
        texture_->release();
        EngineTest::TearDown();
    }
    /// A 4 x 4 sprite whose quad centre tells where it was drawn.
    Sprite* marker(float x, float y)
    {
        // One texture for all markers lets their quads share a draw call, so tests can find them
        // by index in call 0.
        Sprite* s = Sprite::createWithTexture(texture_);
        s->setPosition(x, y);
        return s;
    }
    /// X pixel of every quad of the last frame, in drawing order.
    std::vector<float> drawnXs()
    {
        std::vector<float> xs;
        for (const auto& v : recording().quadCentres()) xs.push_back(v.x);
        return xs;
    }
    Scene* scene_ = nullptr;
    Texture2D* texture_ = nullptr;
};

// --- drawing order -----------------------------------------------------------

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrivalWithNegativeZBeforeTheParent)
{
    Sprite* parent = marker(0, 400);
    scene_->addChild(parent);
    // x tells them apart: drawn x = 10 * label (parent at 0 is label 0... its own quad).
    parent->addChild(marker(10, 0), 0);  // 1
    parent->addChild(marker(20, 0), -1); // 2
    parent->addChild(marker(30, 0), 2);  // 3
    parent->addChild(marker(40, 0), 0);  // 4
    parent->addChild(marker(50, 0), -1); // 5
    parent->addChild(marker(60, 0), -5); // 6
    runFrames(1);
    // Child x is relative to the parent's bottom-left corner (parent 4 x 4 at anchor centre: -2).
    std::vector<float> xs = drawnXs();
    // From the back: z -5 (label 6), z -1 in order of arrival (2, 5), the parent itself, z 0 (1,
    // 4) and z 2 (3). Label 6 sits at 60 from a corner at -2, so its centre is drawn at 58.
    std::vector<float> expected = {60 - 2 + 0, 20 - 2, 50 - 2, 0, 10 - 2, 40 - 2, 30 - 2};
    EXPECT_EQ(xs, expected);
    EXPECT_EQ(recording().calls().size(), 1u) << "one texture, one blend: one draw call";
}

TEST_F(NodeTest, ReorderedChildCountsAsTheNewestArrival)
{
    // A plain node draws no quad and has no size here, so the children's x values come out
    // unshifted, unlike in the test above.
    Node* root = Node::create();
    scene_->addChild(root);
    Sprite* a = marker(10, 0);
    Sprite* b = marker(20, 0);
    Sprite* c = marker(30, 0);
    // a and b share z 1 and are ordered by arrival alone, while c lies below them at z 0.
    root->addChild(a, 1);
    root->addChild(b, 1);
    root->addChild(c, 0);
    runFrames(1);
    EXPECT_EQ(drawnXs(), (std::vector<float>{30, 10, 20}));
    a->setZOrder(1); // same z, but now the newest of its z
    runFrames(1);
    EXPECT_EQ(drawnXs(), (std::vector<float>{30, 20, 10}));
    // Moves c from the back to the front. b and a keep the order the earlier change gave them.
    root->reorderChild(c, 5);
    runFrames(1);
    EXPECT_EQ(drawnXs(), (std::vector<float>{20, 10, 30}));
}

TEST_F(NodeTest, InvisibleNodesDrawNeitherThemselvesNorTheirChildren)
{
    Sprite* parent = marker(100, 100);
    parent->addChild(marker(2, 2));
    scene_->addChild(parent);
    scene_->addChild(marker(300, 300));
    // The child's own flag is left alone: it vanishes only because its parent does, and the
    // sibling at 300 is the one quad left.
    parent->setVisible(false);
    runFrames(1);
    EXPECT_EQ(drawnXs(), (std::vector<float>{300}));
}

// --- hierarchy -----------------------------------------------------------------

TEST_F(NodeTest, ChildWithAParentIsRefused)
{
    testing_support::LogCapture logs;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(c);
    // The refusal must change nothing: c stays with a, b stays empty, and one line is logged.
    b->addChild(c);
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(logs.count("already has a parent"), 1);
    // A node cannot be its own child, and null is ignored. The count of 1 in both checks is c,
    // added above.
    a->addChild(a);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    a->addChild(nullptr);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(NodeTest, ChildrenAreFoundAndRemovedByTag)
{
    testing_support::LogCapture logs;
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    root->addChild(a, 0, 11);
    root->addChild(b, 0, 12);
    EXPECT_EQ(root->getChildByTag(12), b);
    EXPECT_EQ(root->getChildByTag(13), nullptr);
    // Removal clears the child's parent pointer as well as the entry. No frame has run since a was
    // created, so the pool still holds it and a may be read afterwards.
    root->removeChildByTag(11);
    EXPECT_EQ(root->getChildByTag(11), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    // An unknown tag removes nothing and is only logged.
    root->removeChildByTag(99);
    EXPECT_EQ(logs.count("no child with tag 99"), 1);
}

TEST_F(NodeTest, ParentHoldsOneReferencePerChild)
{
    Node* root = Node::create();
    // root has no parent, so without this reference it would die with the pool in the frame below.
    root->retain();
    Node* child = Node::create();
    root->addChild(child);
    runFrames(1); // the pool lets go of both
    EXPECT_EQ(child->getReferenceCount(), 1u);
    // Counted after the pool has drained, when root holds the child's only reference. The drop by
    // exactly one is then the child and nothing else.
    long before = Ref::liveObjectCount();
    root->removeAllChildren();
    EXPECT_EQ(Ref::liveObjectCount(), before - 1) << "the child died with its last reference";
    root->release();
}

TEST_F(NodeTest, StageCallbacksRunParentFirstOnEnterAndReachEveryDescendant)
{
    // Writes each stage call-back into a journal. Every override notes its line before calling
    // Node's version, so a parent's line stands ahead of anything Node does for its children.
    struct Watcher : Node {
        static Watcher* create(Journal* j, const std::string& n)
        {
            auto* w = new Watcher();
            w->j_ = j;
            w->name_ = n;
            w->autorelease();
            return w;
        }
        void onEnter() override
        {
            j_->push_back(name_ + " enter");
            Node::onEnter();
        }
        void onEnterTransitionDidFinish() override
        {
            j_->push_back(name_ + " finished");
            Node::onEnterTransitionDidFinish();
        }
        void onExitTransitionDidStart() override
        {
            j_->push_back(name_ + " exit starts");
            Node::onExitTransitionDidStart();
        }
        void onExit() override
        {
            j_->push_back(name_ + " exit");
            Node::onExit();
        }
        void cleanup() override
        {
            j_->push_back(name_ + " cleanup");
            Node::cleanup();
        }
        // Borrowed from the test, which must keep the journal alive for as long as call-backs can
        // arrive.
        Journal* j_ = nullptr;
        std::string name_;
    };
    Journal j;
    Watcher* parent = Watcher::create(&j, "parent");
    // Joining a parent that is off stage triggers no call-back; the child enters later, together
    // with its parent.
    parent->addChild(Watcher::create(&j, "child"));
    EXPECT_TRUE(j.empty()) << "nothing is on stage yet";
    // The scene is already running, so the subtree enters at once. All of it has entered before
    // the first node is told that the transition finished.
    scene_->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_EQ(j, (Journal{"parent enter", "child enter", "parent finished", "child finished"}));
    j.clear();
    // Leaving takes three passes over the subtree, and cleanup starts only after every node has
    // exited. The pool has not drained yet, so parent can still be questioned afterwards.
    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(j, (Journal{"parent exit starts", "child exit starts", "parent exit", "child exit", "parent cleanup",
                          "child cleanup"}));
}

// --- transforms ----------------------------------------------------------------

struct TransformCase {
    const char* name;
    Vec2 position;
    // A fraction of the size, so (0.5, 0.5) is the centre. With a size of zero it has no effect.
    Vec2 anchor;
    Size size;
    float scaleX, scaleY;
    // In degrees, clockwise when positive.
    float rotation;
    Vec2 local;    // a point in node space
    Vec2 expected; // where it lands in the parent's space
};

TEST_F(NodeTest, NodeToParentTransformAppliesAnchorScaleAndClockwiseRotation)
{
    // A point is measured from the anchor, scaled, turned and then moved to the position. In the
    // scaled case (20, 10) less the anchor (10, 5) is (10, 5), times (2, 3) is (20, 15), plus
    // (100, 50) is (120, 65). A quarter turn clockwise takes (x, y) to (y, -x), so about the
    // centre anchor (10, 5) becomes (5, -10) and lands at (105, 90).
    const TransformCase cases[] = {
        {"plain offset", {100, 50}, {0, 0}, {20, 10}, 1, 1, 0, {3, 4}, {103, 54}},
        {"centre anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, {0, 0}, {90, 45}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, {20, 10}, {120, 65}},
        {"90 clockwise turns up into right", {100, 100}, {0, 0}, {0, 0}, 1, 1, 90, {0, 10}, {110, 100}},
        {"90 clockwise turns right into down", {100, 100}, {0, 0}, {0, 0}, 1, 1, 90, {10, 0}, {100, 90}},
        {"90 clockwise about a centre anchor", {100, 100}, {0.5f, 0.5f}, {20, 10}, 1, 1, 90, {20, 10}, {105, 90}},
        {"180 flips both axes", {0, 0}, {0, 0}, {0, 0}, 1, 1, 180, {5, 7}, {-5, -7}},
        {"minus 90 is anticlockwise", {0, 0}, {0, 0}, {0, 0}, 1, 1, -90, {10, 0}, {0, 10}},
        {"45 with scale", {0, 0}, {0, 0}, {0, 0}, 2, 2, 45, {1, 0}, {std::sqrt(2.0f), -std::sqrt(2.0f)}},
        {"mirror by negative scale", {50, 0}, {0.5f, 0}, {10, 10}, -1, 1, 0, {0, 0}, {55, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        Vec2 got = n->nodeToParentTransform().apply(c.local);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4);
        // Sends the result back through the inverse, which must return the starting point for
        // every case, mirrored and turned ones included.
        Vec2 back = n->parentToNodeTransform().apply(got);
        EXPECT_NEAR(back.x, c.local.x, 1e-4);
        EXPECT_NEAR(back.y, c.local.y, 1e-4);
    }
}

TEST_F(NodeTest, ChangingAPropertyRebuildsTheCachedTransform)
{
    Node* n = Node::create();
    n->setPosition(10, 10);
    // The empty vector is the node's bottom-left corner. Reading the transform between changes
    // matters: it fills the cache that the next setter has to invalidate.
    EXPECT_EQ(n->nodeToParentTransform().apply(Vec2()), Vec2(10, 10));
    n->setPositionX(30);
    EXPECT_EQ(n->nodeToParentTransform().apply(Vec2()), Vec2(30, 10));
    n->setContentSize(Size(10, 10));
    n->setAnchorPoint(Vec2(1, 1));
    // The anchor is now the top-right corner, so the bottom-left lies 10 lower on both axes: (30 -
    // 10, 10 - 10).
    EXPECT_EQ(n->nodeToParentTransform().apply(Vec2()), Vec2(20, 0));
    n->setScale(2);
    // Scaling works about the anchor, which stays at (30, 10), so the corner moves out to 20 away:
    // (10, -10).
    EXPECT_EQ(n->nodeToParentTransform().apply(Vec2()), Vec2(10, -10));
}

TEST_F(NodeTest, WorldAndNodeSpaceConvertThroughEveryAncestor)
{
    Node* outer = Node::create();
    outer->setPosition(200, 300);
    outer->setRotation(90);
    Node* inner = Node::create();
    inner->setPosition(10, 0);
    inner->setScale(2);
    inner->setContentSize(Size(8, 6));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    scene_->addChild(outer);
    outer->addChild(inner);

    // inner's centre sits 10 to the right of outer, which turned that into 10 down.
    Vec2 centre = inner->convertToWorldSpace(Vec2(4, 3));
    EXPECT_NEAR(centre.x, 200, 1e-4);
    EXPECT_NEAR(centre.y, 290, 1e-4);
    // The AR variants measure from the anchor point and not from the corner, so zero here is the
    // centre, (4, 3) in plain node space.
    EXPECT_NEAR(inner->convertToWorldSpaceAR(Vec2()).y, 290, 1e-4);
    // One point up in inner (scale 2) is two to the right in the world after the turn.
    Vec2 up = inner->convertToWorldSpace(Vec2(4, 4));
    EXPECT_NEAR(up.x, 202, 1e-4);
    EXPECT_NEAR(up.y, 290, 1e-4);

    Vec2 local = inner->convertToNodeSpace(Vec2(202, 290));
    EXPECT_NEAR(local.x, 4, 1e-4);
    EXPECT_NEAR(local.y, 4, 1e-4);
    // The same point as above, (4, 4), less the anchor at (4, 3).
    Vec2 ar = inner->convertToNodeSpaceAR(Vec2(202, 290));
    EXPECT_NEAR(ar.x, 0, 1e-4);
    EXPECT_NEAR(ar.y, 1, 1e-4);

    // A touch at the same world point must give the same answer as converting the point directly.
    Touch* t = Touch::create(0, Vec2(202, 290));
    Vec2 touched = inner->convertTouchToNodeSpace(t);
    EXPECT_NEAR(touched.x, 4, 1e-4);
    EXPECT_NEAR(touched.y, 4, 1e-4);
}

TEST_F(NodeTest, BoundingBoxCoversTheTurnedContent)
{
    Node* n = Node::create();
    n->setContentSize(Size(20, 10));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    // Half the size is taken from the position: 100 - 10 and 100 - 5.
    EXPECT_EQ(n->getBoundingBox(), Rect(90, 95, 20, 10));
    n->setRotation(90);
    // The quarter turn swaps width and height about the centre, so the corner moves to (100 - 5,
    // 100 - 10). Turning brings in rounding, hence the tolerance.
    Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.getMinX(), 95, 1e-4);
    EXPECT_NEAR(r.getMinY(), 90, 1e-4);
    EXPECT_NEAR(r.size.width, 10, 1e-4);
    EXPECT_NEAR(r.size.height, 20, 1e-4);
}

TEST_F(NodeTest, ScenesAndLayersFillTheScreenFromTheirBottomLeftCorner)
{
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(480, 800));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    // With the anchor ignored, the position is where the bottom-left corner goes. A centred anchor
    // would have put it half a screen further left and down.
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->nodeToParentTransform().apply(Vec2()), Vec2(10, 20));
    EXPECT_EQ(scene_->getContentSize(), Size(480, 800));
    EXPECT_EQ(scene_->nodeToParentTransform().apply(Vec2(5, 5)), Vec2(5, 5));
}

TEST_F(NodeTest, DrawnCornersFollowTheWorldTransformInPixels)
{
    // Its anchor is its centre, so the turn leaves the centre at (100, 200) and only the corners
    // move.
    Sprite* s = marker(100, 200);
    s->setRotation(90);
    scene_->addChild(s);
    runFrames(1);
    ASSERT_EQ(recording().calls().size(), 1u);
    const auto& call = recording().calls()[0];
    // 4 x 4 centred at (100, 200): after a quarter turn clockwise the
    // bottom-left corner is top-left, i.e. design (98, 202), pixel row 598.
    EXPECT_NEAR(call.corner(0, 0).x, 98, 1e-3);
    EXPECT_NEAR(call.corner(0, 0).y, 800 - 202, 1e-3);
}

// --- opacity and colour ------------------------------------------------------

TEST_F(NodeTest, OpacityCascadesThroughTheWholeSubtree)
{
    Node* notice = Node::create();
    Sprite* text = marker(10, 10);
    Sprite* outline = marker(20, 10);
    text->addChild(outline);
    notice->addChild(text);
    scene_->addChild(notice);
    // Opacities multiply down the tree: 128 * 128 / 255 is 64 for the text. The outline, fully
    // opaque itself, takes on the 64 unchanged.
    notice->setOpacity(128);
    text->setOpacity(128);
    runFrames(1);
    EXPECT_EQ(int(text->getDisplayedOpacity()), 64);
    EXPECT_EQ(int(outline->getDisplayedOpacity()), 64);
    ASSERT_EQ(recording().calls().size(), 1u);
    EXPECT_EQ(int(recording().calls()[0].corner(0, 0).color.a), 64);
    // Quad 1 is the outline, drawn after its parent. The vertices must carry the displayed opacity
    // and not each sprite's own.
    EXPECT_EQ(int(recording().calls()[0].corner(1, 0).color.a), 64);
}

TEST_F(NodeTest, FadingAParentFadesItsChildrenToo)
{
    Node* notice = Node::create();
    Sprite* text = marker(10, 10);
    notice->addChild(text);
    scene_->addChild(notice);
    notice->runAction(FadeOut::create(0.5f));
    // The first frame starts the fade at zero, so sixteen frames make fifteen steps, which is half
    // of it. Fifteen more bring it to the end.
    runFrames(16);
    EXPECT_NEAR(text->getDisplayedOpacity(), 127, 2);
    runFrames(15);
    EXPECT_EQ(int(text->getDisplayedOpacity()), 0);
    EXPECT_EQ(int(text->getOpacity()), 255) << "the child's own opacity is untouched";
}

TEST_F(NodeTest, ParentWithoutOpacityCascadeLeavesItsChildrenOpaque)
{
    Node* parent = Node::create();
    Sprite* child = marker(10, 10);
    parent->addChild(child);
    scene_->addChild(parent);
    parent->setOpacity(100);
    // With the cascade on, the child would show 100. Switching it off after the opacity was set
    // must still take effect by the next frame.
    parent->setCascadeOpacityEnabled(false);
    runFrames(1);
    EXPECT_EQ(int(child->getDisplayedOpacity()), 255);
}

TEST_F(NodeTest, ColourCascadesToChildrenWhenTheParentCascadesIt)
{
    Sprite* parent = marker(10, 10);
    Sprite* child = marker(20, 10);
    parent->addChild(child);
    scene_->addChild(parent);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(128, 255, 255));
    runFrames(1);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255)) << "no cascade by default";
    // Switched on after a frame has already been drawn, so the child's displayed colour has to be
    // worked out again. Each channel is multiplied: 128 * 255, 255 * 128 and 255 * 0, all over
    // 255, give (128, 128, 0).
    parent->setCascadeColorEnabled(true);
    runFrames(1);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 128, 0));
    const auto& call = recording().calls()[0];
    // Quad 0 is the parent and quad 1 the child. Its alpha stays at 255, as only the colour was
    // changed.
    EXPECT_EQ(call.corner(1, 0).color, Color4B(128, 128, 0, 255));
}

} // namespace
