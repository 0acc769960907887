// The plane selection page: the three plane boxes with their portraits, the
// preview frame, the go button that names the chosen plane, and the way back.
#include <string>
#include <vector>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/UIHelper.h"
#include "menu/GameMenu.h"
#include "menu/GameMenuLayer.h"
#include "menu/MenuWidgets.h"
#include "shell/LateAtlases.h"
#include "player/Plane.h"
#include "persistence/UserInfo.h"

using namespace engine;
using namespace menu_widgets;

namespace {

// Widget tags of the selection page that only this file uses; the ones shared with the other pages
// are in menu_widgets::tags.
constexpr int kPreviewFrame = 22;
constexpr int kGoLabel = 112;      // the go button's image, "GO <plane>"
constexpr int kFirstPlaneCard = 13; // name and weapons of each plane

// A plane box's portrait: the still frame 15, the loop 16..60 while chosen,
// and the plain frame 0 once another plane is chosen.
constexpr int kPortraitStill = 15;
// Both ends are played, so a round is 45 frames; at kFrameDelay (0.03 s) it lasts 1.35 s.
constexpr int kLoopFirst = 16;
constexpr int kLoopLast = 60;
// Marks the endless loop on a portrait so that selectPlane() can stop it by this tag when another
// plane is chosen.
constexpr int kPortraitLoopTag = 1601;
constexpr const char* kPortraitPattern = "p_%d_0_%d.png";

// The glow that runs round the boxes of planes 1 and 2, a second apart.
constexpr const char* kGlowStill = "guang1.png";
// Ten frames of 0.15 s make a round of 1.5 s, longer than the one second between the two starts,
// so the glows overlap.
constexpr int kGlowFrames = 10;
constexpr float kGlowDelay = 0.15f;

// Plane 1's target dummy drops into its place.
constexpr const char* kTargetFrame = "e1t3p0.png";
// Points in the preview frame's own space, since the dummy is a child of that frame: it falls 60
// points in 0.12 s.
const Vec2 kTargetFrom(100, 410);
const Vec2 kTargetAt(100, 350);
constexpr float kTargetDrop = 0.12f;

constexpr const char* kBulletAtlasImage = "bullet/gameBullet00.png";
constexpr unsigned kPreviewBatchCapacity = 100;

// Does nothing without a portrait or a loop, so a box whose art is missing can still be chosen.
void runPortraitLoop(Sprite* portrait, Animation* loop)
{
    if (!portrait || !loop) return;
    portrait->runAction(RepeatForever::create(Animate::create(loop)))->setTag(kPortraitLoopTag);
}

} // namespace

// The page is built on the first call and only shown again on later ones, so the chosen plane and
// the preview carry over. If the layout failed to load, selectPanel is still null and the next
// call tries again.
void GameMenu::showSelectLayer()
{
    for (ui::Widget* page : {mainPanel, rankPanel, propsPanel})
        if (page) page->setVisible(false);
    // Must come before buildSelectPage(), which makes the portraits and the preview plane from
    // sprite frames looked up by name.
    for (const late_atlases::Atlas& atlas : late_atlases::kPlanes) late_atlases::loadNow(atlas);
    if (selectPanel) selectPanel->setVisible(true);
    else buildSelectPage();
    showMoney(selectPanel);
    playSound(sound::kPageOpened);
}

// Copies the balance into the label once; nothing keeps the two in step, so whoever opens a page
// or spends coins has to call this again.
void GameMenu::showMoney(ui::Widget* page)
{
    if (auto* label = findAs<ui::DigitLabel>(page, tags::kMoney, "coin"))
        label->setStringValue(std::to_string(UserInfo::shareUserInfo()->money));
}

// Order matters here: the boxes and the preview frame are looked up in the loaded tree, and
// createHero() needs previewFrame to be set, because it hangs the plane there.
void GameMenu::buildSelectPage()
{
    selectPanel = loadPage(kSelectFile);
    if (!selectPanel) return;
    ui::Widget* go = findWidget(selectPanel, tags::kGo, "selection");
    if (go) {
        go->setReleaseListener([this](ui::Widget* w) { butnSelectCallBack(w); });
        go->setPressListener([this](ui::Widget* w) { butnDownCallBack(w); });
        go->setCancelListener([this](ui::Widget* w) { butnUpCallBack(w); });
    }
    if (ui::Widget* back = findWidget(selectPanel, tags::kBack, "selection"))
        back->setReleaseListener([this](ui::Widget* w) { butnSelectCallBack(w); });
    for (int i = 0; i < kPlanes; ++i) buildPlaneBox(i);

    previewFrame = findWidget(selectPanel, kPreviewFrame, "selection");
    if (previewFrame) {
        // The preview's shots are added to this batch. While it is null, showPlay0Bullet() and
        // createBullet0() return at once, and the plane still flies in.
        previewBatch = SpriteBatchNode::create(kBulletAtlasImage, kPreviewBatchCapacity);
        if (previewBatch) previewFrame->addChild(previewBatch);
        else logError("GameMenu: \"%s\" is missing, the preview fires nothing", kBulletAtlasImage);
    }
    createHero(selectedPlane);
    guiLayer->addWidget(selectPanel);
    ui::LayoutAnimationManager::getInstance().play(kSelectKey, kEnterAnimation);
}

// Fills planeBoxes[i] and planePortraits[i]. Without a box the portrait entry is left untouched,
// and the page goes on with the other planes.
void GameMenu::buildPlaneBox(int i)
{
    auto* box = findAs<ui::CheckBox>(selectPanel, tags::kFirstPlaneBox + i, "selection");
    planeBoxes[i] = box;
    if (!box) return;
    Sprite* portrait = Sprite::createWithSpriteFrameName(frameName(kPortraitPattern, i, kPortraitStill));
    planePortraits[i] = portrait;
    addCentred(box, portrait);
    if (i == selectedPlane) {
        runPortraitLoop(portrait, planeLoop(i));
        box->setSelectedState(true);
    } else {
        box->setSelectedState(false);
    }
    // Plane 0 gets no glow. Plane 1 waits 0 s and plane 2 waits 1 s, showing the still guang1.png
    // until changeShowPlayer() starts the frames.
    if (i >= 1) {
        if (Sprite* glow = Sprite::createWithSpriteFrameName(kGlowStill)) {
            addCentred(box, glow);
            // The boxes take turns to glow, one second apart.
            glow->runAction(Sequence::create(
                {DelayTime::create(static_cast<float>(i - 1)), CallFuncN::create([this](Node* n) { changeShowPlayer(n); })}));
        }
    }
    box->setReleaseListener([this](ui::Widget* w) { butnSelectCallBack(w); });
}

// Builds each plane's loop the first time it is needed and keeps it. The retain() holds it across
// frames while no portrait is running it; without it the cached pointer would dangle.
Animation* GameMenu::planeLoop(int plane)
{
    if (!planeLoops[plane]) {
        std::vector<std::string> names;
        for (int n = kLoopFirst; n <= kLoopLast; ++n) names.push_back(frameName(kPortraitPattern, plane, n));
        planeLoops[plane] = animationOf(names, kFrameDelay);
        planeLoops[plane]->retain();
    }
    return planeLoops[plane];
}

// Runs at the end of a glow's delay, with the glow itself as the node, so one handler serves both
// boxes.
void GameMenu::changeShowPlayer(Node* glow)
{
    auto* sprite = dynamic_cast<Sprite*>(glow);
    if (!sprite) return;
    std::vector<std::string> names;
    for (int n = 1; n <= kGlowFrames; ++n) names.push_back(frameName("guang%d.png", n));
    sprite->runAction(RepeatForever::create(Animate::create(animationOf(names, kGlowDelay))));
}

// Shared by the go button, the back button and the plane boxes, told apart by tag: 4 is back, 19
// is go, and a box's tag less 10 is its plane, so tag 12 chooses plane 2.
void GameMenu::butnSelectCallBack(ui::Widget* sender)
{
    playSound(sound::kButton);
    if (!sender) return;
    int tag = sender->getTag();
    // The page is hidden, not destroyed. update() returns early while it is invisible, so the
    // preview stops firing until the page is shown again.
    if (tag == tags::kBack) {
        if (selectPanel) selectPanel->setVisible(false);
        if (mainPanel) mainPanel->setVisible(true);
    } else if (tag >= tags::kFirstPlaneBox && tag < tags::kFirstPlaneBox + kPlanes) {
        // All boxes go off; the tapped one toggles itself back on after this handler.
        for (ui::CheckBox* box : planeBoxes)
            if (box) box->setSelectedState(false);
        // Tapping the plane already chosen is harmless: its box is cleared above and toggles back
        // on, and selectPlane() returns without restarting the preview.
        selectPlane(tag - tags::kFirstPlaneBox);
    } else if (tag == tags::kGo) {
        ui::LayoutAnimationManager::getInstance().play(kSelectKey, kEnterAnimation);
        showFitLayer();
    }
}

// Until selectedPlane is reassigned below it still names the old plane, which the first steps need
// to put that portrait to rest.
void GameMenu::selectPlane(int plane)
{
    if (plane == selectedPlane) return;
    if (Sprite* old = planePortraits[selectedPlane]) {
        // The loop has to stop before the plain frame is set, or its next step would replace that
        // frame.
        old->stopActionByTag(kPortraitLoopTag);
        if (SpriteFrame* still = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName(kPortraitPattern, selectedPlane, 0)))
            old->setDisplayFrame(still);
    }
    runPortraitLoop(planePortraits[plane], planeLoop(plane));
    selectedPlane = plane;
    if (auto* label = findAs<ui::ImageView>(selectPanel, kGoLabel, "selection"))
        label->loadTexture(frameName("butns%d.png", plane));
    // Cards have consecutive tags from 13, so plane 2's card is tag 15; showing one hides the
    // others.
    for (int i = 0; i < kPlanes; ++i)
        if (ui::Widget* card = ui::helper::seekWidgetByTag(selectPanel, kFirstPlaneCard + i)) card->setVisible(i == plane);
    // createHero() replaces previewedPlane, so the target question below must come after it to be
    // answered by the new plane.
    createHero(plane);
    showPlaneTarget(previewedPlane && previewedPlane->previewHasTarget());
}

// The dummy is made the first time a plane asks for one, then hidden and reused.
void GameMenu::showPlaneTarget(bool shown)
{
    if (!shown) {
        if (previewTarget) previewTarget->setVisible(false);
        return;
    }
    if (!previewTarget && previewFrame) {
        previewTarget = Sprite::createWithSpriteFrameName(kTargetFrame);
        if (previewTarget) previewFrame->addChild(previewTarget);
    }
    if (!previewTarget) return;
    previewTarget->setVisible(true);
    // Cancels a drop still under way, so that two moves never pull at the dummy together. The
    // position is reset next because MoveTo starts from wherever the node stands.
    previewTarget->stopAllActions();
    previewTarget->setPosition(kTargetFrom);
    previewTarget->runAction(MoveTo::create(kTargetDrop, kTargetAt));
}
