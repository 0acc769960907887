// The selection page's preview: the chosen plane flies into the preview frame
// and fires as it would in battle. What each plane carries and fires is the
// plane's own (player/Plane); the page gives it the plain streams and the
// cannon shots.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/Particles.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Maths.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/Widget.h"
#include "menu/GameMenu.h"
#include "menu/MenuWidgets.h"
#include "player/Plane.h"
#include "projectiles/Bull0.h"

using namespace engine;
using namespace menu_widgets;

namespace {

// The plane enters from below the frame and leaves through its top.
constexpr float kPlaneX = 103;
constexpr float kEnterFromY = -100;
constexpr float kFlyAtY = 100;
constexpr float kLeaveToY = 472;
constexpr float kFlySeconds = 0.5f;
constexpr float kFlyEaseRate = 0.5f;

// Exhausts at the nozzles, behind the plane.
constexpr const char* kExhaust = "particle/p0.plist";
const Vec2 kNozzles[2] = {{36, 8}, {63, 8}};
constexpr int kExhaustZ = -100;

// Plane 0's streams, one pair each 0.05 s.
constexpr float kStreamEvery = 0.05f;

// Plane 0's streams leave the gun and weave sideways.
constexpr float kGunX = GameMenu::kPreviewGunX, kGunY = GameMenu::kPreviewGunY;
constexpr float kSpreadAMax = 30, kSpreadBMax = 16;
constexpr float kGamePi = 3.14f;
constexpr uint8_t kFaintOpacity = GameMenu::kPreviewFaintOpacity;

constexpr int kPlainShot = 0, kCannonShot = 1;
constexpr const char* kCannonTrail = "particle/p2.plist";

} // namespace

void GameMenu::createHero(int plane)
{
    if (previewPlane && previewPlane->isRunning()) {
        previewPlane->stopAllActions();
        previewPlane->runAction(Sequence::create(
            {EaseOut::create(MoveTo::create(kFlySeconds, Vec2(kPlaneX, kLeaveToY)), kFlyEaseRate), RemoveSelf::create()}));
    }
    fireStarted = false;
    burstTimer = 0;
    shotTimer = 0;
    previewedPlane = Plane::make(plane);
    previewPlane = nullptr;
    if (previewedPlane)
        previewPlane = Sprite::createWithSpriteFrameName(frameName("p_%d_0_%d.png", previewedPlane->artIndex(), 0));
    if (!previewPlane) return;
    previewPlane->setPosition(kPlaneX, kEnterFromY);
    previewPlane->runAction(Sequence::create({EaseOut::create(MoveTo::create(kFlySeconds, Vec2(kPlaneX, kFlyAtY)), kFlyEaseRate),
                                              CallFunc::create([this] { startFire(); })}));
    for (const Vec2& nozzle : kNozzles) {
        if (ParticleSystem* exhaust = ParticleSystem::create(kExhaust)) {
            exhaust->setPosition(nozzle);
            previewPlane->addChild(exhaust, kExhaustZ);
        }
    }
    previewedPlane->dressPreview(*this, previewPlane.get());
    if (previewFrame) previewFrame->addChild(previewPlane);
}

void GameMenu::startFire() { fireStarted = true; }

void GameMenu::update(float dt)
{
    if (!selectPanel || !selectPanel->isVisible()) return;
    burstTimer += dt;
    if (!fireStarted || !previewPlane) return;
    if (previewedPlane) previewedPlane->previewFire(*this, dt);
}

void GameMenu::showPlay0Bullet()
{
    if (burstTimer <= kStreamEvery || !previewBatch) return;
    burstTimer = 0;
    auto shot = [this](float x, uint8_t opacity) {
        if (Bull0* b = Bull0::create(nullptr, kPlainShot, x, kGunY)) {
            b->setOpacity(opacity);
            previewBatch->addChild(b);
        }
    };
    shot(kGunX + spreadA, 255);
    shot(kGunX - spreadA, 255);
    // The outer pair sweeps 0..30 points out and back, fastest in the middle.
    float step = std::clamp(8 * maths::sin(spreadA / kSpreadAMax * kGamePi), 2.0f, 6.0f);
    if (spreadAUp) {
        spreadA += step;
        if (spreadA > kSpreadAMax) spreadAUp = false;
    } else {
        spreadA -= step;
        if (spreadA < 0) spreadAUp = true;
    }
    shot(kGunX - 5 + spreadB, kFaintOpacity);
    shot(kGunX + 5 - spreadB, kFaintOpacity);
    // The inner pair crosses over, 0..16 points.
    step = std::max(1.0f, 4 * maths::sin(spreadB * 0.0625f * kGamePi));
    if (spreadBUp) {
        spreadB += step;
        if (spreadB > kSpreadBMax) spreadBUp = false;
    } else {
        spreadB -= step;
        if (spreadB < 0) spreadBUp = true;
    }
}

void GameMenu::createBullet0(float x, float y)
{
    if (!previewBatch) return;
    Bull0* shot = Bull0::create(nullptr, kCannonShot, x, y);
    if (!shot) return;
    previewBatch->addChild(shot);
    if (FileParticle* trail = ParticleManger::shareManger()->getParticle(kCannonTrail)) {
        trail->setPosition(shot->getPosition());
        trail->setNewTag(1);
        shot->addEffect(trail, 0); // no battle to hand it to: it follows the shot in the frame
        if (previewFrame) previewFrame->addChild(trail);
    }
}
