#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/LayoutAnimation.h"

namespace engine {
class Action;
}

namespace engine::ui {

class Widget;
class LayoutAnimationAction;

// Plays the named animations of loaded layouts by layout file key (the file
// name without its folder, "gameIng_1.ExportJson") and animation name
// ("Animation0").
//
// Every tree the layout reader builds is registered here with its file's
// animations. When the same file is loaded more than once (one dialog file
// built as two dialogs), a call by file key reaches the tree the player sees:
// of the trees on stage and shown (the root and every parent visible), the
// one that came into view last (entered the stage or was made visible, the
// root itself); when none is shown, the newest tree still alive. So a dialog
// that cross-fades with its twin gets its own animation. Trees are not kept
// alive by this: a destroyed tree is forgotten.
//
// An animation plays as one action on the tree's root widget, so it runs on
// the scheduler: pausing the root (or taking it off stage) pauses it, and
// removing the root with cleanup stops it. Target widgets are looked up by
// tag (or name) when the animation starts. Several animations, of one file or
// many, may run at once; playing a running animation again restarts it.
// Timing follows the engine's actions: the first frame after play shows the
// animation at 0 s, each later frame advances it by the frame time.
class LayoutAnimationManager {
public:
    using FinishedCallback = std::function<void()>;

    /// The process's manager (never destroyed, so it outlives every widget).
    static LayoutAnimationManager& getInstance();

    /// Starts an animation; false (and a log line) when the file or the name is unknown.
    bool play(const std::string& fileKey, const std::string& name, FinishedCallback onFinished = {});
    /// Stops an animation where it is; nothing when it is not running.
    void stop(const std::string& fileKey, const std::string& name);
    /// Stops every animation of the file's tree that calls reach (see above).
    void stopAll(const std::string& fileKey);
    bool isPlaying(const std::string& fileKey, const std::string& name) const;
    /// The animation's definition, or null.
    const LayoutAnimation* findAnimation(const std::string& fileKey, const std::string& name) const;
    /// Number of registered trees (for tests of forgetting).
    std::size_t layoutCount() const { return layouts_.size(); }

    /// Forgets every tree and animation definition (running animations finish on their own).
    void purge();

    /// Registers a freshly built tree with its file's animations (the reader calls this).
    void addLayout(const std::string& fileKey, Widget* root,
                   std::vector<std::shared_ptr<const LayoutAnimation>> animations);
    /// A registered root is being destroyed.
    void forgetRoot(Widget* root);
    /// A registered root came into view (entered the stage or was made visible).
    void rootShown(Widget* root);
    /// A running animation's action is being destroyed.
    void forgetAction(LayoutAnimationAction* action);

private:
    LayoutAnimationManager() = default;
    struct Running {
        std::string_view name; // the animation's own, which its layout keeps
        LayoutAnimationAction* action; // owned by the action manager; it reports its end
    };
    struct Registered {
        std::string fileKey;
        Widget* root; // not owned; the root reports its end
        std::vector<std::shared_ptr<const LayoutAnimation>> animations;
        std::vector<Running> running;
        unsigned long shownOrder; // when it last came into view, against the others
    };

    /// The tree a call by file key reaches (see the class comment), or null.
    Registered* target(const std::string& fileKey);
    const Registered* target(const std::string& fileKey) const;
    Registered* newest(const std::string& fileKey);
    Registered* findByRoot(const Widget* root);
    /// Stops a layout's runs of `name`; `layout` may be gone afterwards.
    void stopRunning(Registered& layout, const std::string& name);

    std::vector<Registered> layouts_; // oldest first
    unsigned long shownCount_ = 0;
};

} // namespace engine::ui
