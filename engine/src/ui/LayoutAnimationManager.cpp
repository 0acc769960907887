/*
 * Keeps a table of loaded layouts with their animations and plays those on the layouts' root
 * widgets. play() picks a layout by file key, stops the animation of that name if it is running,
 * then starts an action that the table lists and the root's action manager drives. The action sets
 * the widgets each frame, and its destructor takes it off the table again. Stopping an action can
 * therefore change the table in mid-call, so the methods here hold the root, empty their lists
 * first and look entries up anew.
 */
#include "engine/ui/LayoutAnimationManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/Action.h"
#include "engine/base/BlockPool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// Runs one animation on a layout's root: keeps its clock and sets every
// target widget's properties each frame. Holds the targets, so a widget
// removed from the tree mid-animation stays valid until the animation ends.
class LayoutAnimationAction : public Action {
public:
    /// Not autoreleased: the caller hands its reference to the action manager, so
    /// the action ends (and the manager hears of it) the moment it is removed.
    static LayoutAnimationAction* createOwned(std::shared_ptr<const LayoutAnimation> animation, Widget* root,
                                              LayoutAnimationManager::FinishedCallback onFinished)
    {
        auto* a = new LayoutAnimationAction(std::move(animation), std::move(onFinished));
        a->bind(root);
        return a;
    }
    // The table lists actions by plain pointer, so the entry has to go with the action. For one
    // already taken off, or a clone that was never listed, this finds nothing.
    ~LayoutAnimationAction() override { LayoutAnimationManager::getInstance().forgetAction(this); }

    void startWithTarget(Node* target) override
    {
        Action::startWithTarget(target);
        time_ = 0;
        first_ = true;
        done_ = false;
    }
    bool isDone() const override { return done_; }
    void step(float dt) override
    {
        if (done_) return;
        float length = animation_->duration();
        // The first step shows time 0 whatever dt is, so a long frame at the start skips nothing.
        // With a length of 1 and steps of 0.3 the times are 0, 0.3, 0.6, 0.9 and 1.
        if (first_) first_ = false;
        else time_ += dt;
        // A loop carries the surplus over: length 1 and time 1.2 go on at 0.2. A loop of length 0
        // takes the other branch and ends on its first step, as fmod by 0 gives no number.
        if (animation_->loop && length > 0) {
            time_ = std::fmod(time_, length);
        } else if (time_ >= length) {
            // Pinned to the end, so the last key frames are applied exactly even when the frame
            // overshoots them.
            time_ = length;
            done_ = true;
        }
        for (auto& t : targets_) t.first->applyTo(t.second.get(), time_);
        if (done_ && onFinished_) {
            // Once, and last: the call-back may stop or replay animations.
            auto fn = std::move(onFinished_);
            // A moved-from std::function may still hold something, so it is emptied by hand. done_
            // is already set, so isPlaying() no longer counts this action during the call.
            onFinished_ = nullptr;
            fn();
        }
    }
    // The copy drives the same widgets as this action, with no new search of the tree, and is not
    // listed in the manager's table.
    LayoutAnimationAction* clone() const override
    {
        auto* copy = new LayoutAnimationAction(animation_, onFinished_);
        copy->targets_ = targets_;
        copy->autorelease();
        return copy;
    }
    const std::string& name() const { return animation_->name; }

private:
    LayoutAnimationAction(std::shared_ptr<const LayoutAnimation> animation,
                          LayoutAnimationManager::FinishedCallback onFinished)
        : animation_(std::move(animation)), onFinished_(std::move(onFinished))
    {
    }

    // Looks for each timeline's widget by tag first, where -1 means no tag, then by name. A
    // timeline without a widget is logged and skipped; the others still play, and the length stays
    // that of the whole animation.
    void bind(Widget* root)
    {
        for (const Timeline& tl : animation_->timelines) {
            Widget* w = tl.tag != -1 ? helper::seekWidgetByTag(root, tl.tag) : nullptr;
            if (!w && !tl.name.empty()) w = helper::seekWidgetByName(root, tl.name);
            if (!w) {
                log("layout animation \"%s\": no widget with tag %d or name \"%s\"", animation_->name.c_str(), tl.tag,
                    tl.name.c_str());
                continue;
            }
            targets_.emplace_back(&tl, RefPtr<Widget>(w));
        }
    }

    // Shared, because targets_ points at timelines inside it: they must outlive the layout's entry
    // in the table.
    std::shared_ptr<const LayoutAnimation> animation_;
    LayoutAnimationManager::FinishedCallback onFinished_;
    PooledVector<std::pair<const Timeline*, RefPtr<Widget>>> targets_; // pooled: HUD banners play all battle
    float time_ = 0;
    bool first_ = true;
    bool done_ = false;
};

LayoutAnimationManager& LayoutAnimationManager::getInstance()
{
    // Created with new, so no static destructor ends it: actions destroyed while the program exits
    // can still call forgetAction().
    static auto* instance = new LayoutAnimationManager();
    return *instance;
}

// New layouts are appended, so the search runs from the back. The pointer returned is good only
// until a layout is added or forgotten.
LayoutAnimationManager::Registered* LayoutAnimationManager::newest(const std::string& fileKey)
{
    for (auto it = layouts_.rbegin(); it != layouts_.rend(); ++it)
        if (it->fileKey == fileKey) return &*it;
    return nullptr;
}

namespace {
// On stage, and neither the root nor any parent hidden.
bool isShowing(const Widget* root)
{
    if (!root->isRunning()) return false;
    for (const Node* n = root; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
} // namespace

// One file may be loaded several times. Of the copies showing, the one shown last wins: with
// orders 3 and 5 it is 5, or 3 once the other is hidden. If none is showing, the copy loaded last
// is taken, so an animation can start before its layout appears.
LayoutAnimationManager::Registered* LayoutAnimationManager::target(const std::string& fileKey)
{
    Registered* best = nullptr;
    for (Registered& r : layouts_)
        if (r.fileKey == fileKey && isShowing(r.root) && (!best || r.shownOrder > best->shownOrder)) best = &r;
    return best ? best : newest(fileKey);
}

const LayoutAnimationManager::Registered* LayoutAnimationManager::target(const std::string& fileKey) const
{
    // The other overload only reads the table, so casting const away here changes nothing.
    return const_cast<LayoutAnimationManager*>(this)->target(fileKey);
}

const LayoutAnimation* LayoutAnimationManager::findAnimation(const std::string& fileKey,
                                                             const std::string& name) const
{
    const Registered* layout = target(fileKey);
    if (!layout) return nullptr;
    for (const auto& a : layout->animations)
        if (a->name == name) return a.get();
    return nullptr;
}

bool LayoutAnimationManager::play(const std::string& fileKey, const std::string& name, FinishedCallback onFinished)
{
    Registered* layout = target(fileKey);
    if (!layout) {
        log("layout animation: no layout \"%s\" is loaded (playing \"%s\")", fileKey.c_str(), name.c_str());
        return false;
    }
    // A reference of its own, since stopping the old run below may remove the layout that holds
    // the animation.
    std::shared_ptr<const LayoutAnimation> animation;
    for (const auto& a : layout->animations)
        if (a->name == name) animation = a;
    if (!animation) {
        log("layout animation: \"%s\" has no animation \"%s\"", fileKey.c_str(), name.c_str());
        return false;
    }
    // Stopping may end other trees (and so move the table): hold the root, look it up again.
    RefPtr<Widget> root(layout->root);
    stopRunning(*layout, name);
    layout = findByRoot(root.get());
    // The layout can be gone from the table by now; then there is nothing to list the action in.
    if (!layout) return false;
    auto* action = LayoutAnimationAction::createOwned(animation, root.get(), std::move(onFinished));
    // The old run was taken off above, so the list holds at most one entry for each name.
    layout->running.push_back({animation->name, action});
    root->runAction(action);
    action->release();
    return true;
}

LayoutAnimationManager::Registered* LayoutAnimationManager::findByRoot(const Widget* root)
{
    for (Registered& r : layouts_)
        if (r.root == root) return &r;
    return nullptr;
}

// Entries leave the list before any action is stopped: stopAction() may destroy the action, and
// its destructor edits this same list through forgetAction(). `layout` may be invalid once the
// first one stops, so it is not used after that. A stopped animation does not call onFinished,
// which only step() does.
void LayoutAnimationManager::stopRunning(Registered& layout, const std::string& name)
{
    // The root may be held only by its actions: keep it through the last one's removal.
    RefPtr<Widget> root(layout.root);
    PooledVector<LayoutAnimationAction*> stopping;
    for (auto it = layout.running.begin(); it != layout.running.end();) {
        if (it->name == name) {
            stopping.push_back(it->action);
            it = layout.running.erase(it);
        } else {
            ++it;
        }
    }
    for (LayoutAnimationAction* a : stopping) root->stopAction(a);
}

void LayoutAnimationManager::stop(const std::string& fileKey, const std::string& name)
{
    if (Registered* layout = target(fileKey)) stopRunning(*layout, name);
}

void LayoutAnimationManager::stopAll(const std::string& fileKey)
{
    Registered* layout = target(fileKey);
    if (!layout) return;
    RefPtr<Widget> root(layout->root);
    // The table keeps its room for the next animations played.
    PooledVector<LayoutAnimationAction*> stopping;
    // Copied out and cleared before stopping, for the same reason as in stopRunning().
    for (const Running& r : layout->running) stopping.push_back(r.action);
    layout->running.clear();
    for (LayoutAnimationAction* a : stopping) root->stopAction(a);
}

bool LayoutAnimationManager::isPlaying(const std::string& fileKey, const std::string& name) const
{
    const Registered* layout = target(fileKey);
    if (!layout) return false;
    for (const Running& r : layout->running)
        if (r.name == name && !r.action->isDone()) return true;
    return false;
}

// Clears the table without stopping anything: running actions hold their own animation and
// widgets.
void LayoutAnimationManager::purge() { layouts_.clear(); }

void LayoutAnimationManager::addLayout(const std::string& fileKey, Widget* root,
                                       std::vector<std::shared_ptr<const LayoutAnimation>> animations)
{
    if (!root) return;
    root->layoutRoot_ = true;
    // Room for every animation at once, so playing them allocates nothing.
    std::vector<Running> running;
    // One place for each animation is enough, as play() lists a name once.
    running.reserve(animations.size());
    // A new layout counts as the one shown last until rootShown() moves another ahead of it.
    layouts_.push_back({fileKey, root, std::move(animations), std::move(running), ++shownCount_});
}

// Erasing shifts the entries behind it, so Registered pointers obtained earlier must not be used
// afterwards.
void LayoutAnimationManager::forgetRoot(Widget* root)
{
    layouts_.erase(std::remove_if(layouts_.begin(), layouts_.end(),
                                  [root](const Registered& r) { return r.root == root; }),
                   layouts_.end());
}

void LayoutAnimationManager::rootShown(Widget* root)
{
    if (Registered* r = findByRoot(root)) r->shownOrder = ++shownCount_;
}

// The action does not know its layout, so all lists are searched. Only the running lists change;
// the layouts stay where they are.
void LayoutAnimationManager::forgetAction(LayoutAnimationAction* action)
{
    for (Registered& layout : layouts_)
        layout.running.erase(std::remove_if(layout.running.begin(), layout.running.end(),
                                            [action](const Running& r) { return r.action == action; }),
                             layout.running.end());
}

} // namespace engine::ui
