// Timed announcements: the share of pilots outflown, and a formation wiped out.
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/label/LabelAtlas.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/UIHelper.h"
#include "hud/HudLayer.h"
#include "hud/HudLayouts.h"

using namespace engine;

namespace {

// The percentage climbs by this much per announcement from its first value,
// and is capped just short of 100.
constexpr int kFirstPercent = 10;
constexpr int kPercentStep = 5;
constexpr int kPercentCap = 98;
constexpr int kTopPercent = 99;
// After the first, announcements come every 60 s and up to 10 s more.
constexpr float kOvertakeEvery = 60;
constexpr float kOvertakeSpread = 10;
// The best-score panel steps aside while the banner runs across the top.
constexpr int kBestFadeAction = 0x4842;
constexpr float kBannerSeconds = 4;
// The wiped-out bonus pops up this long into its banner.
constexpr float kBonusAfter = 2;
constexpr int kBonusZ = 1000;
// The wave bonus's character map and its cells.
constexpr const char* kBonusDigitsFile = "gameIng/ui3.png";
const Size kBonusDigitsCell(19, 19);

} // namespace

void HudLayer::showOverTake()
{
    int shown = overtakeCount * kPercentStep + kFirstPercent;
    if (shown > kPercentCap) {
        shown = kTopPercent;
        overtakeCount = -1; // the next one starts over at the first value
    }
    if (announcePanel) {
        hudShowNumber(dynamic_cast<ui::DigitLabel*>(ui::helper::seekWidgetByTag(announcePanel, kPercentTensTag)),
                      shown / 10);
        hudShowNumber(dynamic_cast<ui::DigitLabel*>(ui::helper::seekWidgetByTag(announcePanel, kPercentUnitsTag)),
                      shown % 10);
        ui::LayoutAnimationManager::getInstance().play(hudlayout::kAnnounceKey, "overtake");
    }
    overtakeCount += 1;
    if (bestPanel) {
        bestPanel->stopActionByTag(kBestFadeAction);
        Action* stepAside = Sequence::create(
            {FadeOut::create(0.1f), DelayTime::create(kBannerSeconds), FadeIn::create(1)});
        stepAside->setTag(kBestFadeAction);
        bestPanel->runAction(stepAside);
    }
    overtakeInterval = kOvertakeEvery + kOvertakeSpread * randomFraction();
}

void HudLayer::showWipedTake()
{
    if (announcePanel) ui::LayoutAnimationManager::getInstance().play(hudlayout::kAnnounceKey, "wiped");
    runAction(Sequence::create({DelayTime::create(kBonusAfter), CallFunc::create([this] { showWipedTakeMenoy(); })}));
}

void HudLayer::showWipedTakeMenoy()
{
    Node* coin = Sprite::createWithSpriteFrameName("ui2.png");
    Node* amount = digits("20", kBonusDigitsFile, kBonusDigitsCell, bonusDigits);
    const Vec2 places[2] = {Vec2(190, 520), Vec2(250, 520)};
    Node* pieces[2] = {coin, amount};
    for (int i = 0; i < 2; ++i) {
        Node* n = pieces[i];
        if (!n) continue;
        n->setAnchorPoint(Vec2(0.5f, 0.5f));
        n->setPosition(places[i]);
        n->setOpacity(0);
        auto* blink = Sequence::create({FadeIn::create(0.1f), DelayTime::create(0.2f), FadeOut::create(0.6f)});
        n->runAction(Sequence::create(
            {Spawn::create({blink, MoveBy::create(1, Vec2(0, 60))}), RemoveSelf::create()}));
        comboLayer->addChild(n, kBonusZ);
    }
}
