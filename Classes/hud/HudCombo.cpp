// The combo counter, its energy orbs, the energy gauge and the stored charges.
#include <algorithm>
#include <string>

#include "battle/BattleCodes.h"
#include "effects/Particles.h"
#include "effects/SoundManger.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/label/LabelAtlas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "hud/HudLayer.h"

using namespace engine;

namespace {

// Hits closer together than this keep a small combo waiting.
constexpr float kComboPause = 0.2f;
// Counts up to this wait for a pause in the hits; bigger ones show at once.
constexpr int kSmallCombo = 9;
// Hitting enemies earns this many points per second since the last gain, once a second has passed.
constexpr float kHitPointsPerSecond = 2;
constexpr float kHitGainAfter = 1;
// The label carries this tag; the word carries the points.
constexpr int kLabelTag = -100;
constexpr int kComboZ = 1000;
constexpr int kOrbZ = 100;
constexpr int kMaxOrbs = 5;
// The counter's number and word sit either side of the hit, further apart per digit.
constexpr float kLabelOffset = 28;
constexpr float kWordOffset = 28;
constexpr float kWordOffsetPerDigit = 14;
// Where the fly-in of a charge icon starts, and where the icons sit.
constexpr float kFlyInStartX = 150;
constexpr float kCellX0 = 24;
constexpr float kCellSpacing = 21;
constexpr float kCellY = 760;
constexpr float kIconShowsAfter = 0.7f;
// Action tag of an icon's pending appearance, so it can be called off.
constexpr int kShowIconAction = 0x4855;
// The combo count's character map and its cells.
constexpr const char* kComboDigitsFile = "gameIng/ui5.png";
const Size kComboDigitsCell(27, 24);

int digitCount(int n)
{
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

} // namespace

Node* HudLayer::digits(const std::string& text, const char* file, Size cell, RefPtr<Texture2D>& kept)
{
    // By file name the label would ask the texture cache, and build the full path, every time.
    if (!kept) kept = TextureCache::getInstance().addImage(file);
    if (!kept) {
        log("HudLayer: cannot load the character map \"%s\"", file);
        return nullptr;
    }
    return LabelAtlas::createWithTexture(text, kept.get(), static_cast<int>(cell.width), static_cast<int>(cell.height),
                                         '0');
}

void HudLayer::updateBatterNum(const Vec2& point, int points)
{
    if (points >= 1) {
        comboPoints = static_cast<int>(comboPoints + points * eneryAdd);
        energyTimer = 0;
    } else if (points == 0 && comboTimer <= kComboPause && energyTimer >= kHitGainAfter) {
        comboPoints = static_cast<int>(comboPoints + kHitPointsPerSecond * energyTimer * eneryAdd);
        energyTimer = 0;
    }
    int c = comboPoints;
    if (c <= 0 || (c <= kSmallCombo && comboTimer <= kComboPause)) {
        comboTimer = 0;
        return;
    }
    showCombo(point, c);
    comboPoints = 0;
    comboTimer = 0;
}

void HudLayer::showCombo(const Vec2& point, int c)
{
    int extra = digitCount(c) - 1;
    auto pop = [this](Node* n) {
        n->runAction(Sequence::create({EaseBackInOut::create(ScaleTo::create(0.2f, 1.5f)),
                                       CallFuncN::create([this](Node* done) { updateBatter(done); })}));
    };
    if (Node* label = digits(std::to_string(c), kComboDigitsFile, kComboDigitsCell, comboDigits)) {
        label->setTag(kLabelTag);
        label->setScale(0.5f);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(point.x - kLabelOffset * (1 + extra), point.y);
        comboLayer->addChild(label, kComboZ);
        pop(label);
    }
    // The word carries the points to the orbs; without its art an empty node does.
    Node* word = Sprite::createWithSpriteFrameName("ui6.png");
    if (!word) word = Node::create();
    word->setTag(c);
    word->setScale(0.3f);
    word->setAnchorPoint(Vec2(0.5f, 0.5f));
    word->setPosition(point.x + kWordOffset + kWordOffsetPerDigit * extra, point.y);
    comboLayer->addChild(word, kComboZ);
    pop(word);
}

void HudLayer::updateBatter(Node* node)
{
    if (node->getTag() < 0) {
        node->runAction(Sequence::create({ScaleTo::create(0.2f, 0.8f), MoveTo::create(1, Vec2(kGaugeX, kGaugeY)),
                                          FadeOut::create(0.1f), RemoveSelf::create()}));
        return;
    }
    makeOrbs(node);
    node->removeFromParent();
}

void HudLayer::makeOrbs(Node* word)
{
    int points = word->getTag();
    int n = std::min(points, kMaxOrbs);
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) {
        Node* orb = ParticleManger::shareManger()->getParticle("particle/p13.plist");
        if (!orb) orb = Node::create(); // the points still reach the gauge
        orb->setTag(points / n);
        float dx = randomMinus1To1() * 20 - 20;
        float dy = randomMinus1To1() * 40;
        orb->setPosition(word->getPosition() + Vec2(dx, dy));
        orb->runAction(Sequence::create({DelayTime::create(randomFraction()),
                                         MoveTo::create(0.5f, Vec2(kGaugeX, kGaugeY)), DelayTime::create(0.08f),
                                         CallFuncN::create([this](Node* done) { removeBatter(done); })}));
        comboLayer->addChild(orb, kOrbZ);
    }
}

void HudLayer::removeBatter(Node* orb)
{
    int points = orb->getTag();
    if (auto* emitter = dynamic_cast<ParticleSystem*>(orb)) {
        // The trail fades out on its own; the emitter goes when it has.
        emitter->stopSystem();
        emitter->setAutoRemoveOnFinish(true);
    } else {
        orb->removeFromParent();
    }
    energy += points;
    if (energy > kEnergyFull) {
        energy = 0; // the excess is lost
        if (cellsFull < kChargeCells) {
            cellsFull += 1;
            alignCells();
        }
    }
    showEnergy();
}

void HudLayer::showEnergy()
{
    if (energyBar) energyBar->setPercent(energy);
}

// --- charge icons ----------------------------------------------------------------------

void HudLayer::alignCells()
{
    for (int i = 0; i < kChargeCells; ++i) {
        ui::Widget* icon = energyCells[i];
        if (i >= cellsFull) {
            cellShown[i] = false;
            if (icon) {
                icon->stopActionByTag(kShowIconAction);
                icon->setVisible(false);
            }
        } else if (!cellShown[i] && !(icon && icon->getActionByTag(kShowIconAction))) {
            flyInCell(i);
        }
    }
}

void HudLayer::flyInCell(int index)
{
    const Vec2 home(kCellX0 + kCellSpacing * index, kCellY);
    const uint8_t opacities[3] = {255, 205, 155};
    for (int k = 0; k < 3; ++k) {
        Sprite* star = Sprite::createWithSpriteFrameName("gameIcon3.png");
        if (!star) break;
        star->setOpacity(opacities[k]);
        if (Sprite* glow = Sprite::createWithSpriteFrameName("gameIcon3-1.png")) {
            glow->setPosition(25, 27);
            glow->runAction(RepeatForever::create(RotateBy::create(2, 360)));
            star->addChild(glow);
        }
        star->setPosition(kFlyInStartX, kCellY);
        star->setScale(0.1f);
        star->runAction(Sequence::create({DelayTime::create(0.08f * k), ScaleTo::create(0.2f, 1),
                                          MoveTo::create(0.5f, home),
                                          Spawn::create({FadeOut::create(0.2f), ScaleTo::create(0.2f, 4)}),
                                          RemoveSelf::create()}));
        comboLayer->addChild(star, kComboZ);
    }
    ui::Widget* icon = energyCells[index];
    if (!icon) {
        cellShown[index] = true;
        return;
    }
    Action* appear = Sequence::create(
        {DelayTime::create(kIconShowsAfter), CallFuncN::create([this](Node* n) { showNode(n); })});
    appear->setTag(kShowIconAction);
    icon->runAction(appear);
}

void HudLayer::showNode(Node* icon)
{
    for (int i = 0; i < kChargeCells; ++i)
        if (energyCells[i] == icon) cellShown[i] = true;
    icon->setVisible(true);
    SoundManger::shareManger()->playSound(sound::kChargeStored, false);
}

bool HudLayer::energyConsumption()
{
    for (int i = kChargeCells - 1; i >= 0; --i) {
        if (!cellShown[i]) continue;
        cellShown[i] = false;
        if (energyCells[i]) energyCells[i]->setVisible(false);
        cellsFull -= 1;
        return true;
    }
    return false;
}

void HudLayer::setCellsFull(int cells)
{
    cellsFull = std::clamp(cells, 0, kChargeCells);
    for (int i = 0; i < kChargeCells; ++i) {
        cellShown[i] = i < cellsFull;
        if (ui::Widget* icon = energyCells[i]) {
            icon->stopActionByTag(kShowIconAction);
            icon->setVisible(cellShown[i]);
        }
    }
}
