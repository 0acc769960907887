#pragma once
#include "engine/ui/TouchGroup.h"

namespace engine {
class Sprite;
class Touch;
namespace ui {
class Button;
class ImageView;
class PageView;
} // namespace ui
} // namespace engine

class HudLayer;

// The paged help over the battle, in two modes: the first-play tutorial
// (two pages, show type 0) and the full help opened from the pause panel
// (four pages, show type 1). The player swipes between pages; a finger
// slides across to show how whenever the screen has gone untouched for 3 s.
// Its one button closes it and hands the battle back to the HUD, which
// removes the layer.
//
// The layer schedules nothing: the HUD advances it while it is shown.
class HelpLayer : public engine::ui::TouchGroup {
public:
    static constexpr int kCloseTag = 35;
    static constexpr int kTitleTag = 36;
    static constexpr int kPagesTag = 37;
    /// Pages of the tutorial and of the full help.
    static constexpr int kTutorialPages = 2;
    static constexpr int kHelpPages = 4;
    /// Untouched this long, the finger hint shows.
    static constexpr float kHintAfter = 3;

    /// A help layer of show type 0 (tutorial) or 1 (help), autoreleased; null when its layout is missing.
    static HelpLayer* create(int showType);
    /// Loads the layout, builds the pages of the mode and listens to the button and the pages.
    bool init(int showType);

    /// Re-arms the layer for a mode: the button's images, no hint timer, back on the first page.
    void setShowType(int type);
    int getShowType() const { return showType; }
    /// The HUD told when the layer closes.
    void setLastLayer(HudLayer* hud) { lastLayer = hud; }
    HudLayer* getLastLayer() const { return lastLayer; }

    /// The finger hint's timer; the HUD calls it every frame while the layer is shown.
    void update(float dt) override;
    /// Takes the finger hint off the screen, if it is there.
    void upShowTech();
    /// The close button: records a finished tutorial, hides the layer and tells the HUD (last).
    void helpCallBack(engine::Node* sender);
    /// The pages came to rest: title and button follow the page.
    void pageViewEvent(engine::Node* sender);

    /// Any touch first restarts the hint timer and takes the hint away.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    /// The page shown (0 first), for tools and traces.
    int getCurrentPage() const;
    engine::ui::PageView* getPageView() const { return pageView; }
    engine::ui::ImageView* getTitleImage() const { return titleImage; }
    engine::ui::Button* getCloseButton() const { return closeButton; }
    /// The finger hint while it is on screen, else null.
    engine::Sprite* getHintSprite() const { return hintSprite; }
    float getIdleTime() const { return idleTime; }

protected:
    HelpLayer() = default;
    /// The plain GUI layer's set-up; init(showType) runs it first.
    using engine::ui::TouchGroup::init;

private:
    void buildPages(int count);
    void setButtonImages(const char* normal, const char* pressed);
    void setTitle(const char* frame);
    void touched();

    HudLayer* lastLayer = nullptr;
    engine::ui::ImageView* titleImage = nullptr;
    engine::ui::PageView* pageView = nullptr;
    engine::ui::Button* closeButton = nullptr;
    int showType = 0;
    float idleTime = 0;
    engine::Sprite* hintSprite = nullptr;
};
