/*
 * Tests how back and menu keys reach handlers, first with bare handlers on a local dispatcher,
 * then with a layer on the director's own. Handlers log each key they get, so the journal shows
 * both who was called and in which order.
 */
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/platform/KeypadDispatcher.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

struct Keys : KeypadHandler {
    Keys(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
    void keyBackClicked() override
    {
        journal->push_back(name + " back");
        // Runs in the middle of a dispatch, which lets a test change the handler list while it is
        // being walked.
        if (onBack) onBack();
    }
    void keyMenuClicked() override { journal->push_back(name + " menu"); }
    Journal* journal;
    std::string name;
    std::function<void()> onBack;
};

TEST(KeypadDispatcher, EveryHandlerGetsTheKeyInRegistrationOrder)
{
    KeypadDispatcher d;
    Journal j;
    Keys a(&j, "a"), b(&j, "b");
    d.addDelegate(&a);
    d.addDelegate(&b);
    // Adding a handler again neither doubles it nor moves it behind b.
    d.addDelegate(&a);
    EXPECT_EQ(d.delegateCount(), 2u);
    d.dispatch(KeypadDispatcher::Key::Back);
    d.dispatch(KeypadDispatcher::Key::Menu);
    EXPECT_EQ(j, (Journal{"a back", "b back", "a menu", "b menu"}));
}

TEST(KeypadDispatcher, HandlerRemovedByAnEarlierOneIsSkipped)
{
    KeypadDispatcher d;
    Journal j;
    Keys a(&j, "a"), b(&j, "b"), c(&j, "c");
    // Removal takes effect within the current press, while an added handler waits for the next
    // one.
    a.onBack = [&] {
        d.removeDelegate(&b);
        d.addDelegate(&c);
    };
    d.addDelegate(&a);
    d.addDelegate(&b);
    d.dispatch(KeypadDispatcher::Key::Back);
    EXPECT_EQ(j, (Journal{"a back"})) << "c joined after this press";
    EXPECT_TRUE(d.hasDelegate(&c));
}

class KeyLayer : public Layer {
public:
    static KeyLayer* create(Journal* j)
    {
        auto* l = new KeyLayer();
        l->init();
        l->journal_ = j;
        l->autorelease();
        return l;
    }
    void keyBackClicked() override { journal_->push_back("back"); }

private:
    Journal* journal_ = nullptr;
};

class KeypadLayerTest : public testing_support::EngineTest {};

TEST_F(KeypadLayerTest, LayerHearsKeysOnlyWhileOnStageAndEnabled)
{
    KeypadDispatcher& d = Director::getInstance().getKeypadDispatcher();
    Journal j;
    Scene* scene = startScene();
    KeyLayer* layer = KeyLayer::create(&j);
    // Enabled before it has a parent, the layer must remember the wish and register only on
    // joining the stage.
    layer->setKeypadEnabled(true);
    d.dispatch(KeypadDispatcher::Key::Back);
    EXPECT_TRUE(j.empty());
    scene->addChild(layer);
    d.dispatch(KeypadDispatcher::Key::Back);
    EXPECT_EQ(j.size(), 1u);
    layer->setKeypadEnabled(false);
    d.dispatch(KeypadDispatcher::Key::Back);
    EXPECT_EQ(j.size(), 1u);
    layer->setKeypadEnabled(true);
    // Keys are still enabled here, so leaving the stage alone must unregister the layer; otherwise
    // the dispatcher would keep a pointer to a layer that may be freed.
    layer->removeFromParent();
    d.dispatch(KeypadDispatcher::Key::Back);
    EXPECT_EQ(j.size(), 1u);
    EXPECT_FALSE(d.hasDelegate(layer));
}

} // namespace
