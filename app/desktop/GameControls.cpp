#include "GameControls.h"

#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/scene/Node.h"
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

bool GameControls::battleInPlay() const
{
    GameScene* battle = runningBattle();
    GameLayer* layer = battle ? battle->getGameLayer() : nullptr;
    return layer && layer->getHero() && layer->getGameStatus() == kGamePlaying;
}

void GameControls::run(Command command)
{
    bool inPlay = battleInPlay();
    switch (command) {
    case Command::Slay: if (inPlay) slay(); break;
    case Command::PauseOrBack: pauseOrBack(); break;
    case Command::Back: backKey(); break;
    case Command::Menu: Director::getInstance().getKeypadDispatcher().dispatch(KeypadDispatcher::Key::Menu); break;
    case Command::Confirm: confirm(); break;
    case Command::SlayOrConfirm: inPlay ? slay() : confirm(); break;
    case Command::PauseOrConfirm: inPlay ? pauseOrBack() : confirm(); break;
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
        backKey();
        return;
    }
    GameScene* battle = runningBattle();
    HudLayer* hud = battle->getHudLayer();
    ui::Widget* button = hud ? ui::helper::seekWidgetByTag(hud, kPauseButtonTag) : nullptr;
    if (button && ui::helper::frontWidgetAt(battle, centreOf(*button)) == button) {
        tap(centreOf(*button));
        return;
    }
    if (hud) hud->pauseGame();
}

void GameControls::confirm()
{
    Scene* scene = Director::getInstance().getRunningScene();
    ui::Widget* button = ui::helper::findDefaultButton(scene);
    if (button && ui::helper::frontWidgetAt(scene, centreOf(*button)) == button) tap(centreOf(*button));
}

void GameControls::backKey() { Director::getInstance().getKeypadDispatcher().dispatch(KeypadDispatcher::Key::Back); }
