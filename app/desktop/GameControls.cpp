#include "GameControls.h"

#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/Focus.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"
#include "hud/HudLayer.h"
#include "player/Hero.h"
#include "shell/AppDelegate.h"
#include "shell/GameScene.h"

using namespace engine;

namespace {

GameScene* runningBattle() { return dynamic_cast<GameScene*>(Director::getInstance().getRunningScene()); }

Vec2 centreOf(const ui::Widget& w)
{
    Rect r = w.getWorldRect();
    return Vec2(r.getMidX(), r.getMidY());
}

// True when a finger at the point would land on the field, not on a widget.
bool onTheField(Scene* scene, Vec2 point) { return ui::helper::frontWidgetAt(scene, point) == nullptr; }

} // namespace

GameControls::GameControls(StickDrag& stick) : stick_(stick), ring_(ui::FocusRing::create())
{
    // In a battle being played the keys steer: no focus shows over the HUD.
    ring_->setHiddenWhile([this] { return battleInPlay(); });
    Director::getInstance().setOverlay(ring_.get());
}

GameControls::~GameControls()
{
    if (Director::getInstance().getOverlay() == ring_.get()) Director::getInstance().setOverlay(nullptr);
}

bool GameControls::battleInPlay() const
{
    GameScene* battle = runningBattle();
    GameLayer* layer = battle ? battle->getGameLayer() : nullptr;
    return layer && layer->getHero() && layer->getGameStatus() == kGamePlaying;
}

void GameControls::run(Command command)
{
    if (command == Command::None || command == Command::ToggleFullscreen) return;
    bool wasShown = ring_->isShown();
    keysUsed();
    bool inPlay = battleInPlay();
    switch (command) {
    case Command::Slay: if (inPlay) slay(); break;
    case Command::PauseOrBack: pauseOrBack(); break;
    case Command::Menu: Director::getInstance().getKeypadDispatcher().dispatch(KeypadDispatcher::Key::Menu); break;
    case Command::Confirm: if (!inPlay) confirm(); break;
    case Command::SlayOrConfirm: inPlay ? slay() : confirm(); break;
    case Command::PauseOrConfirm: inPlay ? pauseOrBack() : confirm(); break;
    case Command::SuperAttack: if (inPlay) superAttack(); break;
    case Command::FocusLeft:
    case Command::FocusRight:
    case Command::FocusUp:
    case Command::FocusDown: if (!inPlay) moveFocus(command, wasShown); break;
    case Command::None:
    case Command::ToggleFullscreen: break;
    }
}

void GameControls::steer(float dt, Vec2 direction)
{
    if (!battleInPlay()) {
        stick_.setDirection(Vec2());
        stick_.release();
        return;
    }
    stick_.setDirection(direction);
    // Looking for open field walks the scene: only when the finger goes down.
    stick_.step(dt, stick_.needsGrip() ? gripPoint() : stick_.finger().position());
}

Vec2 GameControls::gripPoint() const
{
    // A finger grips the plane; should a HUD button sit over it, the finger
    // goes down on open field instead (the drag moves the plane all the same).
    GameScene* battle = runningBattle();
    Hero* hero = battle->getGameLayer()->getHero();
    Node* parent = hero->getParent();
    Vec2 plane = parent ? parent->convertToWorldSpace(hero->getPosition()) : hero->getPosition();
    for (Vec2 p : {plane, Vec2(kDesignWidth / 2, kDesignHeight / 2), Vec2(kDesignWidth / 2, kDesignHeight / 4)})
        if (onTheField(battle, p)) return p;
    return plane;
}

void GameControls::tap(Vec2 point)
{
    // The same finger that steers: it comes off the screen for the tap and
    // grips the plane again on the next frame of steering.
    stick_.release();
    stick_.finger().tap(point);
}

void GameControls::slay()
{
    Vec2 p = gripPoint();
    tap(p);
    tap(p);
}

void GameControls::pauseOrBack()
{
    if (!battleInPlay()) {
        back();
        return;
    }
    if (tapHudButton(HudLayer::kPauseButtonTag)) return;
    GameScene* battle = runningBattle();
    if (HudLayer* hud = battle->getHudLayer()) hud->pauseGame();
}

bool GameControls::tapHudButton(int tag)
{
    GameScene* battle = runningBattle();
    HudLayer* hud = battle ? battle->getHudLayer() : nullptr;
    ui::Widget* button = hud ? ui::helper::seekWidgetByTag(hud, tag) : nullptr;
    // Only as a finger could: a dialog or anything else over it takes the tap.
    if (!button || ui::helper::frontWidgetAt(battle, centreOf(*button)) != button) return false;
    tap(centreOf(*button));
    return true;
}

void GameControls::superAttack() { tapHudButton(HudLayer::kBsButtonTag); }

void GameControls::keysUsed() { ring_->setShown(true); }

void GameControls::fingerUsed() { ring_->setShown(false); }

void GameControls::moveFocus(Command way, bool wasShown)
{
    ring_->refresh();
    // The first step only shows where the focus is.
    if (!wasShown) return;
    ui::FocusNavigator& focus = ring_->navigator();
    Vec2 sliderPoint;
    const ui::FocusDirection sideways = way == Command::FocusLeft ? ui::FocusDirection::Left : ui::FocusDirection::Right;
    if ((way == Command::FocusLeft || way == Command::FocusRight) && focus.sidewaysPoint(sideways, sliderPoint)) {
        tap(sliderPoint); // as a finger sets a slider: a touch on its track
        return;
    }
    switch (way) {
    case Command::FocusLeft: if (!focus.move(ui::FocusDirection::Left)) focus.turnPage(-1); break;
    case Command::FocusRight: if (!focus.move(ui::FocusDirection::Right)) focus.turnPage(1); break;
    case Command::FocusUp: focus.move(ui::FocusDirection::Up); break;
    case Command::FocusDown: focus.move(ui::FocusDirection::Down); break;
    default: break;
    }
}

void GameControls::confirm()
{
    ring_->refresh();
    ui::FocusNavigator& focus = ring_->navigator();
    ui::Widget* button = focus.focused();
    if (!button) return;
    focus.focus(button); // a list scrolls it into view first
    Vec2 point = ui::FocusNavigator::pressPoint(*button);
    if (ui::helper::frontWidgetAt(Director::getInstance().getRunningScene(), point) == button) tap(point);
}

void GameControls::back()
{
    ring_->refresh();
    if (ui::Widget* button = ring_->navigator().backButton()) {
        tap(centreOf(*button));
        return;
    }
    Director::getInstance().getKeypadDispatcher().dispatch(KeypadDispatcher::Key::Back);
}
