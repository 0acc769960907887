#include "Pilot.h"

#include <algorithm>
#include <cstring>

#include "InputSink.h"
#include "battle/BattleTags.h"
#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"
#include "hud/HelpLayer.h"
#include "hud/HudLayer.h"
#include "hud/ScoreBoard.h"
#include "menu/GameMenu.h"
#include "menu/MenuWidgets.h"
#include "shell/DesignSize.h"

using namespace engine;

namespace {

using Kind = InputEvent::Kind;

// The widgets it presses and reads, by the game's own names for their tags.
namespace tag {
namespace menu = menu_widgets::tags;
constexpr int kGiftCollect = menu::kCollect, kAboutBack = menu::kAboutBack, kRankingGo = score_board::kGoTag;
constexpr int kTitleRanking = menu::kRankButton, kTitleAbout = menu::kAboutButton, kTitleMusic = menu::kMusicBox;
constexpr int kFirstPlane = menu::kFirstPlaneBox, kPlanes = GameMenu::kPlanes, kGo = menu::kGo, kBack = menu::kBack;
constexpr int kFirstProp = menu::kFirstPropButton, kProps = GameMenu::kProps, kMenuCoins = menu::kMoney,
              kPropList = menu::kPropList;
constexpr int kHelpClose = HelpLayer::kCloseTag, kHelpPages = HelpLayer::kPagesTag;
constexpr int kRevive = kReviveButtonTag, kGiveUp = kGiveUpButtonTag, kPlayAgain = kPlayAgainButtonTag;
constexpr int kResume = HudLayer::kResumeTag, kQuit = HudLayer::kMenuTag, kSound = HudLayer::kSoundTag,
              kOpenHelp = HudLayer::kHelpTag;
constexpr int kDecline = HudLayer::kBsDeclineTag, kBuy = HudLayer::kBsBuyTag;
constexpr int kPause = HudLayer::kPauseButtonTag, kSuper = HudLayer::kBsButtonTag, kCoins = HudLayer::kMoneyTag;
constexpr int kFirstCharge = HudLayer::kFirstCellTag, kLastCharge = HudLayer::kFirstCellTag + HudLayer::kChargeCells - 1;
} // namespace tag

// Frames a finger rests on a button, and the moves of a swipe.
constexpr int kTapFrames = 3;
constexpr int kSwipeMoves = 8;
// A human moment: frames before reacting to a new screen, and between presses.
constexpr int kReactShortest = 20, kReactLongest = 60;
constexpr int kPressShortest = 25, kPressLongest = 70;
// How long the revive offer is thought over, and time in the background.
constexpr int kReviveShortest = 40, kReviveLongest = 200;
constexpr int kAwayShortest = 60, kAwayLongest = 240;
constexpr int kLookAwayShortest = 20, kLookAwayLongest = 100;
// Chances, each frame of play (or of a menu).
constexpr double kLookAwayChance = 1.0 / 900;
// Some battles are played with half a mind on something else: the eyes
// leave the plane this much more often.
constexpr double kCarelessBattleChance = 0.4;
constexpr double kCarelessLookAwayChance = 1.0 / 150;
constexpr double kPauseChance = 1.0 / 6000;
constexpr double kAwayChanceBattle = 1.0 / 30000;
constexpr double kAwayChanceMenu = 1.0 / 20000;
constexpr double kSuperChance = 1.0 / 240;
constexpr double kCuriousChance = 1.0 / 12000;
constexpr double kSlayChance = 0.2;
// The danger at which stored charges are spent, and when the field is crowded.
constexpr float kPanicDanger = 0.8f;
constexpr std::size_t kCrowdShips = 4, kCrowdBullets = 40;
constexpr std::size_t kSuperShips = 2;
// The finger stays this far inside the screen.
constexpr float kFingerInset = 1;
// Frames the finger drags without the plane following before it lifts and
// grips again (a finger that came down while the super attack held the plane).
constexpr int kUnfollowedFrames = 20;
constexpr float kStillPlane = 0.01f;
// Other places a finger may grip when a button lies over the plane.
const Vec2 kGripOffsets[] = {{0, -70}, {0, 70}, {-70, 0}, {70, 0}};
const Vec2 kGripFallbacks[] = {{kDesignWidth / 2, kDesignHeight / 2}, {kDesignWidth / 2, kDesignHeight / 4}};
// Swipes stay this far inside what they drag.
constexpr float kSwipeInset = 60;
constexpr int kMostSwipes = 6;

Vec2 onScreen(Vec2 p)
{
    return Vec2(std::clamp(p.x, kFingerInset, kDesignWidth - kFingerInset),
                std::clamp(p.y, kFingerInset, kDesignHeight - kFingerInset));
}

} // namespace

Pilot::Pilot(uint64_t seed) : dice_(seed) {}

void Pilot::step(InputSink& sink)
{
    sink_ = &sink;
    sight_.look(Director::getInstance().getRunningScene());
    if (playQueue()) return;
    if (away_ > 0) {
        if (--away_ == 0) send(InputEvent::foreground());
        return;
    }
    Screen now = recognise();
    if (now != screen_) enter(now);
    if (now == Screen::Playing) {
        play();
        return;
    }
    if (goAway(kAwayChanceMenu)) return;
    if (think_ > 0) {
        --think_;
        return;
    }
    decide();
}

// --- gestures ---------------------------------------------------------------------

void Pilot::queue(int wait, const InputEvent& event)
{
    if (queued_ >= kQueueSize) return;
    queue_[queued_++] = Step{wait, event};
}

bool Pilot::playQueue()
{
    if (queued_ == 0) return false;
    while (queued_ > 0) {
        if (queue_[0].wait > 0) {
            --queue_[0].wait;
            return true;
        }
        send(queue_[0].event);
        std::memmove(queue_, queue_ + 1, sizeof(Step) * static_cast<std::size_t>(--queued_));
    }
    return true;
}

void Pilot::send(const InputEvent& event)
{
    if (event.kind == Kind::Down || event.kind == Kind::Move) finger_ = event.point;
    if (event.kind == Kind::Down) fingerDown_ = true;
    if (event.kind == Kind::Up) fingerDown_ = false;
    sink_->feed(event);
}

void Pilot::tap(Vec2 p)
{
    queue(0, InputEvent::touch(Kind::Down, p));
    queue(kTapFrames, InputEvent::touch(Kind::Up, p));
}

void Pilot::swipe(Vec2 from, Vec2 to)
{
    queue(0, InputEvent::touch(Kind::Down, from));
    for (int i = 1; i <= kSwipeMoves; ++i)
        queue(1, InputEvent::touch(Kind::Move, from + (to - from) * (static_cast<float>(i) / kSwipeMoves)));
    queue(1, InputEvent::touch(Kind::Up, to));
}

void Pilot::press(int widgetTag)
{
    if (ui::Widget* w = sight_.button(widgetTag)) tap(PilotSight::centreOf(*w));
    think(kPressShortest, kPressLongest);
}

void Pilot::liftNow()
{
    if (fingerDown_) send(InputEvent::touch(Kind::Up, finger_));
}

void Pilot::think(int shortest, int longest) { think_ = dice_.between(shortest, longest); }

bool Pilot::goAway(double chance)
{
    if (!dice_.chance(chance)) return false;
    liftNow();
    send(InputEvent::background());
    away_ = dice_.between(kAwayShortest, kAwayLongest);
    return true;
}

// --- screens ----------------------------------------------------------------------

Pilot::Screen Pilot::recognise() const { return panelUp(sight_); }

void Pilot::enter(Screen screen)
{
    // A new battle: the super attack may be asked for without the coins once more.
    if (screen >= Screen::Help && screen_ < Screen::Help) {
        triedWithoutCoins_ = false;
        careless_ = dice_.chance(kCarelessBattleChance);
    }
    screen_ = screen;
    liftNow();
    plan_ = stage_ = 0;
    think(kReactShortest, kReactLongest);
    double r = dice_.fraction();
    switch (screen) {
    case Screen::Title: plan_ = r < 0.3 ? 1 : r < 0.55 ? 2 : r < 0.6 ? 3 : 0; break;
    case Screen::Select: plan_ = dice_.between(0, tag::kPlanes - 1); break;
    case Screen::Props:
        propsWanted_ = 0;
        for (int i = 0; i < tag::kProps; ++i)
            if (dice_.chance(0.35)) propsWanted_ |= 1 << i;
        listScrolled_ = false;
        break;
    case Screen::Help: {
        ui::PageView* pages = sight_.pageView(tag::kHelpPages);
        int count = pages ? static_cast<int>(pages->getPages().size()) : 1;
        // The first-play tutorial has two pages: skip it, or read it to its end.
        if (count == 2) plan_ = r < 0.5 ? 0 : count - 1;
        else plan_ = dice_.between(0, std::max(0, count - 1));
        break;
    }
    case Screen::Revive:
        plan_ = r < 0.55 ? 0 : r < 0.92 ? 1 : 2;
        think(kReviveShortest, kReviveLongest);
        break;
    case Screen::Paused: plan_ = r < 0.68 ? 0 : r < 0.80 ? 1 : r < 0.90 ? 2 : 3; break;
    default: break;
    }
}

void Pilot::decide()
{
    switch (screen_) {
    case Screen::Gift: press(tag::kGiftCollect); break;
    case Screen::About: press(tag::kAboutBack); break;
    case Screen::Ranking: press(tag::kRankingGo); break;
    case Screen::Title: title(); break;
    case Screen::Select: select(); break;
    case Screen::Props: props(); break;
    case Screen::Help: help(); break;
    case Screen::Revive: revive(); break;
    case Screen::Result: press(tag::kPlayAgain); break;
    case Screen::Paused: paused(); break;
    case Screen::Offer: offer(); break;
    case Screen::Playing:
    case Screen::Waiting:
    case Screen::None: break;
    }
}

void Pilot::title()
{
    switch (plan_) {
    case 1: press(tag::kTitleRanking); break;
    case 2: press(tag::kTitleAbout); break;
    case 3:
        press(tag::kTitleMusic);
        plan_ = 0; // the page stays: the next tap starts
        break;
    default:
        // A tap anywhere above the bottom row opens plane selection.
        tap(Vec2(kDesignWidth / 2, static_cast<float>(dice_.between(200, 650))));
        think(kPressShortest, kPressLongest);
        break;
    }
}

void Pilot::select()
{
    int box = tag::kFirstPlane + plan_;
    auto* plane = dynamic_cast<ui::CheckBox*>(sight_.button(box));
    if (stage_ == 0 && plane && !plane->getSelectedState()) {
        press(box);
        stage_ = 1;
        return;
    }
    stage_ = 1;
    press(dice_.chance(0.12) ? tag::kBack : tag::kGo);
}

void Pilot::props()
{
    int coins = sight_.number(tag::kMenuCoins);
    for (int i = 0; i < tag::kProps; ++i) {
        int bit = 1 << i;
        if (!(propsWanted_ & bit)) continue;
        if (coins < GameMenu::kPropPrice[i]) {
            propsWanted_ &= ~bit;
            // Now and then a player tries anyway and is told the coins are short.
            if (dice_.chance(0.1)) {
                press(tag::kFirstProp + i);
                return;
            }
            continue;
        }
        if (sight_.button(tag::kFirstProp + i)) {
            propsWanted_ &= ~bit;
            press(tag::kFirstProp + i);
            return;
        }
        ui::Widget* list = sight_.shown(tag::kPropList);
        if (list && !listScrolled_) {
            // The card is below the list's window: drag the list up to it.
            listScrolled_ = true;
            Rect r = list->getWorldRect();
            swipe(Vec2(r.getMinX() + kSwipeInset, r.getMinY() + kSwipeInset),
                  Vec2(r.getMinX() + kSwipeInset, r.getMaxY() - kSwipeInset));
            think(kPressShortest, kPressLongest);
            return;
        }
        propsWanted_ &= ~bit;
    }
    press(tag::kGo);
}

void Pilot::help()
{
    ui::PageView* pages = sight_.pageView(tag::kHelpPages);
    if (pages && pages->getCurPageIndex() < plan_ && stage_ < kMostSwipes) {
        ++stage_;
        Rect r = pages->getWorldRect();
        swipe(Vec2(r.getMaxX() - kSwipeInset, r.getMidY()), Vec2(r.getMinX() + kSwipeInset, r.getMidY()));
        think(kPressShortest, kPressLongest);
        return;
    }
    press(tag::kHelpClose);
}

void Pilot::revive()
{
    if (plan_ == 0) press(tag::kRevive);
    else if (plan_ == 1) press(tag::kGiveUp);
    // Otherwise the countdown is left to run out.
}

void Pilot::paused()
{
    switch (plan_) {
    case 1: press(tag::kOpenHelp); break;
    case 2:
        press(tag::kSound);
        plan_ = 0; // and play on
        break;
    case 3: press(tag::kQuit); break;
    default: press(tag::kResume); break;
    }
}

void Pilot::offer()
{
    // The same two buttons answer the offer and the not-enough-coins notice.
    if (sight_.number(tag::kCoins) >= GameLayer::kSuperAttackPrice) {
        press(tag::kBuy);
        return;
    }
    if (!triedWithoutCoins_ && dice_.chance(0.5)) {
        triedWithoutCoins_ = true;
        press(tag::kBuy);
        return;
    }
    // On the offer "no thanks" closes it; on the notice both buttons lead back to the offer.
    if (sight_.button(tag::kDecline)) press(tag::kDecline);
    else press(tag::kBuy);
}

// --- playing ----------------------------------------------------------------------

void Pilot::play()
{
    if (lookingAway_ > 0) {
        --lookingAway_;
        return;
    }
    if (dice_.chance(careless_ ? kCarelessLookAwayChance : kLookAwayChance)) {
        lookingAway_ = dice_.between(kLookAwayShortest, kLookAwayLongest);
        return;
    }
    if (goAway(kAwayChanceBattle)) return;
    if (dice_.chance(kPauseChance) && sight_.button(tag::kPause)) {
        liftNow();
        press(tag::kPause);
        return;
    }
    if (buySuperAttack() || useCharges()) return;
    steer();
}

bool Pilot::useCharges()
{
    int charges = sight_.countShown(tag::kFirstCharge, tag::kLastCharge);
    if (charges == 0) return false;
    const PilotView& view = sight_.view();
    bool crowded = view.ships.size() >= kCrowdShips || view.bullets.size() >= kCrowdBullets;
    bool pressed = steering_.danger() > kPanicDanger || (charges == tag::kLastCharge - tag::kFirstCharge + 1 && crowded);
    if (!pressed || !dice_.chance(kSlayChance)) return false;
    liftNow();
    // Two quick taps on the field: the plane takes any touch there.
    Vec2 p = gripPoint();
    queue(1, InputEvent::touch(Kind::Down, p));
    queue(2, InputEvent::touch(Kind::Up, p));
    queue(3, InputEvent::touch(Kind::Down, p));
    queue(2, InputEvent::touch(Kind::Up, p));
    return true;
}

bool Pilot::buySuperAttack()
{
    if (!sight_.button(tag::kSuper)) return false;
    bool affordable = sight_.number(tag::kCoins) >= GameLayer::kSuperAttackPrice;
    bool wanted = affordable ? sight_.view().ships.size() >= kSuperShips && dice_.chance(kSuperChance)
                             : dice_.chance(kCuriousChance);
    if (!wanted) return false;
    liftNow();
    press(tag::kSuper);
    return true;
}

void Pilot::steer()
{
    const PilotView& view = sight_.view();
    Vec2 target = steering_.choose(view);
    if (!fingerDown_) {
        send(InputEvent::touch(Kind::Down, gripPoint()));
        unfollowed_ = 0;
        return;
    }
    if (!planeFollows(view.plane)) {
        liftNow();
        return;
    }
    Vec2 move = target - view.plane;
    float length = move.length();
    if (length < 0.5f) return;
    if (length > PilotSteering::kFingerSpeed) move = move * (PilotSteering::kFingerSpeed / length);
    Vec2 wanted = finger_ + move;
    Vec2 next = onScreen(wanted);
    // The finger is at the screen's edge and the plane must go on: grip again.
    if (next.distance(finger_) < 0.5f) {
        liftNow();
        return;
    }
    send(InputEvent::touch(Kind::Move, next));
    dragFrom_ = view.plane;
    dragged_ = true;
}

bool Pilot::planeFollows(Vec2 plane)
{
    // Small drags add up before the plane moves, so only a long stillness counts.
    bool still = dragged_ && plane.distance(dragFrom_) < kStillPlane;
    dragged_ = false;
    unfollowed_ = still ? unfollowed_ + 1 : 0;
    if (unfollowed_ < kUnfollowedFrames) return true;
    unfollowed_ = 0;
    return false;
}

Vec2 Pilot::gripPoint() const
{
    // A finger grips the plane; should a button lie over it, the field next to it.
    Vec2 plane = onScreen(sight_.view().plane);
    if (sight_.onOpenField(plane)) return plane;
    for (Vec2 offset : kGripOffsets) {
        Vec2 p = onScreen(plane + offset);
        if (sight_.onOpenField(p)) return p;
    }
    for (Vec2 p : kGripFallbacks)
        if (sight_.onOpenField(p)) return p;
    return plane;
}
