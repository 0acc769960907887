/*
 * Builds a paged help screen from a layout and numbered images, then keeps its title, close button
 * and swipe hint in step with the player. init() has to succeed first: it finds the widgets,
 * connects their callbacks and fills the page view. From then on page turns arrive in
 * pageViewEvent() and the close button in helpCallBack(), both of which branch on showType.
 * Touches and page turns reset idleTime, which update() counts up until the hint is due.
 */
#include "hud/HelpLayer.h"

#include <cstdio>
#include <string>

#include "battle/BattleCodes.h"
#include "effects/SoundManger.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/PageView.h"
#include "engine/ui/UIHelper.h"
#include "hud/HudLayer.h"
#include "persistence/UserInfo.h"
#include "shell/ControlsText.h"
#include "shell/DesignSize.h"

using namespace engine;

namespace {

constexpr const char* kLayout = "rateLayer/helpLayer.ExportJson";
// A page of the view, and where its pieces sit on it.
const Size kPageSize(kDesignWidth, 600);
const Vec2 kHeadingAt(45, 549);
const Vec2 kCaptionBoxAt(240, 464);
// Top centre of the picture, which hangs down from here whatever its height.
const Vec2 kPictureTopAt(240, 370);
// Page k shows images 3k (picture), 3k + 1 (heading) and 3k + 2 (caption).
constexpr int kImagesPerPage = 3;
// The full help's titles are "h18.png" onwards, one per page.
constexpr int kFirstHelpTitle = 18;
// The finger hint: where it appears, how far it slides.
const Vec2 kHintAt(350, 210);
// Leftwards, as in a swipe to the next page: the finger goes from x 350 to 240.
const Vec2 kHintSlide(-110, 0);
constexpr int kHintZ = 10;

std::string numbered(int n)
{
    // Room for any int: "h", up to 11 characters of number, ".png" and the terminator make 17.
    char name[24];
    std::snprintf(name, sizeof name, "h%d.png", n);
    return name;
}

} // namespace

// A failed init() gives up the only reference with release(), so the half-built layer goes at once
// instead of waiting for the autorelease pool.
HelpLayer* HelpLayer::create(int showType)
{
    auto* layer = new HelpLayer();
    if (layer->init(showType)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

bool HelpLayer::init(int type)
{
    if (!TouchGroup::init()) return false;
    ui::Widget* root = ui::LayoutReader::getInstance().widgetFromJsonFile(kLayout);
    if (!root) {
        logError("help pages: layout \"%s\" could not be read", kLayout);
        return false;
    }
    addWidget(root);
    // The casts turn a missing tag and a widget of the wrong type alike into null. The button and
    // the page view are required; the title is optional, and setTitle() skips it when null.
    closeButton = dynamic_cast<ui::Button*>(ui::helper::seekWidgetByTag(root, kCloseTag));
    titleImage = dynamic_cast<ui::ImageView*>(ui::helper::seekWidgetByTag(root, kTitleTag));
    pageView = dynamic_cast<ui::PageView*>(ui::helper::seekWidgetByTag(root, kPagesTag));
    if (!closeButton || !pageView) {
        logError("help pages: \"%s\" lacks its close button (tag %d) or page view (tag %d)", kLayout, kCloseTag,
                 kPagesTag);
        return false;
    }
    closeButton->setReleaseListener([this](ui::Widget* w) { helpCallBack(w); });
    pageView->setPageTurnedListener([this](ui::PageView* v) { pageViewEvent(v); });
    showType = type;
    if (showType == 0) {
        setButtonImages("h_n.png", "h_noed.png");
        setTitle("ht18.png");
        buildPages(kTutorialPages);
    } else {
        // The full help keeps the layout's own button and title art at this point; setShowType()
        // loads its images.
        buildPages(kHelpPages);
    }
    showControls(this);
    setTouchEnabled(true);
    return true;
}

// Page 0 uses h0 to h2 and page 3 uses h9 to h11, so the tutorial shows the first two pages of the
// full help. A piece that cannot be created is left out but its page is still added, which keeps
// page indices matched to titles.
void HelpLayer::buildPages(int count)
{
    for (int k = 0; k < count; ++k) {
        int b = kImagesPerPage * k;
        ui::Layout* page = ui::Layout::create();
        page->setSize(kPageSize);
        if (ui::ImageView* heading = ui::ImageView::create(numbered(b + 1))) {
            heading->setAnchorPoint(Vec2(0, 0.5f));
            heading->setPosition(kHeadingAt);
            page->addChild(heading);
        }
        if (ui::ImageView* picture = ui::ImageView::create(numbered(b))) {
            picture->setAnchorPoint(Vec2(0.5f, 1));
            picture->setPosition(kPictureTopAt);
            page->addChild(picture);
        }
        if (ui::ImageView* box = ui::ImageView::create("h13.png")) {
            box->setPosition(kCaptionBoxAt);
            if (ui::ImageView* caption = ui::ImageView::create(numbered(b + 2))) {
                // Children sit in the box's own space, whose origin is its
                // bottom-left corner: the middle is half its size.
                const Size& s = box->getSize();
                caption->setPosition(s.width / 2, s.height / 2);
                box->addChild(caption);
            }
            page->addChild(box);
        }
        pageView->addPage(page);
    }
}

// Changes the art and the position only; the pages stay those init() built for its own type.
void HelpLayer::setShowType(int type)
{
    showType = type;
    if (showType == 0) {
        setButtonImages("h_n.png", "h_noed.png");
        setTitle("ht18.png");
    } else {
        setButtonImages("h15.png", "h14.png");
        setTitle(numbered(kFirstHelpTitle).c_str());
    }
    idleTime = 0;
    pageView->scrollToPage(0, false);
    showControls(this);
}

void HelpLayer::setButtonImages(const char* normal, const char* pressed)
{
    if (closeButton) closeButton->loadTextures(normal, pressed, "");
}

void HelpLayer::setTitle(const char* frame)
{
    if (titleImage) titleImage->loadTexture(frame);
}

int HelpLayer::getCurrentPage() const { return pageView ? pageView->getCurPageIndex() : 0; }

void HelpLayer::pageViewEvent(Node*)
{
    idleTime = 0;
    int page = getCurrentPage();
    if (showType != 0) {
        // Page 2 of the full help gets "h20.png".
        setTitle(numbered(page + kFirstHelpTitle).c_str());
    } else if (page == 1) {
        setTitle("ht19.png");
        setButtonImages("m_start.png", "m_started.png");
    } else {
        setTitle("ht18.png");
        setButtonImages("h_n.png", "h_noed.png");
    }
}

void HelpLayer::helpCallBack(Node* sender)
{
    // The click sounds before the sender is checked, so it plays even when the call is then
    // ignored.
    SoundManger::shareManger()->playSound(sound::kButton, false);
    if (!sender || sender->getTag() != kCloseTag) return;
    // The HUD removes this layer when told; it lives until this call returns.
    RefPtr<HelpLayer> keep(this);
    // Skipping the tutorial on its first page counts as having read it;
    // pressing start on its last page does not.
    if (showType == 0 && getCurrentPage() < 1) {
        UserInfo* user = UserInfo::shareUserInfo();
        user->helpDone = 1;
        user->saveUserInfo();
    }
    setVisible(false);
    upShowTech();
    idleTime = 0;
    if (HudLayer* hud = lastLayer) hud->helpOverGame(); // last: nothing of the layer is touched after it
}

// --- finger hint ----------------------------------------------------------------------

void HelpLayer::update(float dt)
{
    idleTime += dt;
    if (idleTime <= kHintAfter) return;
    // Reset even when no hint gets created, so a missing image is tried again after another full
    // wait, not every frame.
    idleTime = 0;
    if (hintSprite) return;
    hintSprite = Sprite::createWithSpriteFrameName("h17.png");
    if (!hintSprite) return;
    hintSprite->setPosition(kHintAt);
    hintSprite->setOpacity(0);
    addChild(hintSprite, kHintZ);
    // One pass takes 1.1 s (0.1 fade, 0.5 wait, 0.5 slide) and ends in upShowTech(), which removes
    // the sprite, so the repeat never starts a second pass. The next hint is a new sprite, made by
    // update().
    hintSprite->runAction(RepeatForever::create(
        Sequence::create({FadeIn::create(0.1f), DelayTime::create(0.5f), MoveBy::create(0.5f, kHintSlide),
                          CallFunc::create([this] { upShowTech(); })})));
}

void HelpLayer::upShowTech()
{
    if (!hintSprite) return;
    Sprite* hint = hintSprite;
    // Cleared before the removal, which may destroy the sprite; update() takes a null pointer to
    // mean that no hint is showing.
    hintSprite = nullptr;
    hint->removeFromParent();
}

void HelpLayer::touched()
{
    idleTime = 0;
    upShowTech();
}

bool HelpLayer::onTouchBegan(Touch* touch)
{
    touched();
    return TouchGroup::onTouchBegan(touch);
}

void HelpLayer::onTouchMoved(Touch* touch)
{
    touched();
    TouchGroup::onTouchMoved(touch);
}

void HelpLayer::onTouchEnded(Touch* touch)
{
    touched();
    TouchGroup::onTouchEnded(touch);
}
