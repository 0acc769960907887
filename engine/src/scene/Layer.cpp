/*
 * Provides screen-sized nodes that listen for touches and keys while they are on stage, plus a
 * layer filled with one colour. The touch and keypad settings are plain fields that can be set at
 * any time; onEnter turns them into registrations with the dispatchers of the shared stage, and
 * onExit takes them back. On a running layer the touch setters drop the old registration and make
 * a new one, so a change takes effect at once.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"

namespace engine {

namespace {
// Relies on a new node holding one reference: a successful init hands it to the autorelease pool,
// a failed one drops it and yields null.
template <class T>
T* finish(T* node)
{
    if (node->init()) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

void fillScreen(Node* n)
{
    n->setIgnoreAnchorPointForPosition(true);
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setContentSize(sharedStage().designSize);
}
} // namespace

Scene* Scene::create() { return finish(new Scene()); }

bool Scene::init()
{
    fillScreen(this);
    return true;
}

Layer* Layer::create() { return finish(new Layer()); }

bool Layer::init()
{
    fillScreen(this);
    return true;
}

Layer::~Layer() { unregisterTouches(); }

void Layer::setTouchEnabled(bool enabled)
{
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    refreshRegistration();
}

void Layer::setTouchMode(TouchMode mode)
{
    touchMode_ = mode;
    refreshRegistration();
}

void Layer::setTouchPriority(int priority)
{
    touchPriority_ = priority;
    refreshRegistration();
}

void Layer::setSwallowsTouches(bool swallows)
{
    swallows_ = swallows;
    refreshRegistration();
}

void Layer::refreshRegistration()
{
    if (!running_) return;
    unregisterTouches();
    if (touchEnabled_) registerWithTouchDispatcher();
}

void Layer::registerWithTouchDispatcher()
{
    TouchDispatcher& d = sharedStage().touch;
    if (touchMode_ == TouchMode::OneByOne) d.addTargetedDelegate(this, touchPriority_, swallows_, this);
    else d.addStandardDelegate(this, touchPriority_, this);
    registered_ = true;
}

void Layer::unregisterTouches()
{
    if (!registered_) return;
    TouchDispatcher& d = sharedStage().touch;
    // Removed under both handler types, because setTouchMode has already overwritten the mode the
    // layer was registered with.
    d.removeDelegate(static_cast<TargetedTouchHandler*>(this));
    d.removeDelegate(static_cast<StandardTouchHandler*>(this));
    registered_ = false;
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    if (enabled) sharedStage().keypad.addDelegate(this);
    else sharedStage().keypad.removeDelegate(this);
}

void Layer::onEnter()
{
    // running_ is still false here; Node::onEnter sets it and then enters the children, so a layer
    // registers before its child layers do.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) sharedStage().keypad.addDelegate(this);
    Node::onEnter();
}

void Layer::onExit()
{
    unregisterTouches();
    if (keypadEnabled_) sharedStage().keypad.removeDelegate(this);
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color)
{
    Size s = sharedStage().designSize;
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    l->release();
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    Layer::init();
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

// visit stores worldTransform_ and the displayed colour before it calls draw, so the corners come
// out in world space with the parents' fade applied.
void LayerColor::draw(Renderer& renderer)
{
    const AffineTransform& m = worldTransform_;
    Color4B c(displayedColor_, displayedOpacity_);
    float w = contentSize_.width, h = contentSize_.height;
    Quad q{};
    q.bl = {m.apply(Vec2(0, 0)), c, 0, 0};
    q.br = {m.apply(Vec2(w, 0)), c, 0, 0};
    q.tl = {m.apply(Vec2(0, h)), c, 0, 0};
    q.tr = {m.apply(Vec2(w, h)), c, 0, 0};
    renderer.addSolidQuad(blend_, q);
}

} // namespace engine
