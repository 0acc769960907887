// The selection page's preview: the chosen plane flies into the preview frame
// and fires as it would in battle. Plane 0 weaves two pairs of streams and
// fires its side cannons, plane 1 burns its beam into a target dummy, plane 2
// fires plasma bolts and, with its four wing drones, cannon shots.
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

// Plane 2's wing drones: small copies that spread from the plane's centre.
constexpr float kWingScale = 0.3f;
constexpr float kWingWait = 0.5f;
constexpr float kWingSpread = 0.5f;

// Fire timings, seconds.
constexpr float kCannonEvery = 1.0f;
constexpr float kStreamEvery = 0.05f;
constexpr float kBeamEvery = 0.15f;
constexpr float kBlastEvery = 0.1f;
constexpr float kBoltEvery = 0.1f;
constexpr float kCannonSpread = 60;  // plane 0's cannons beside the plane
constexpr float kDroneSpread = 30;   // plane 2's lower drones beside the plane

// Plane 0's streams leave the gun at (100, 100) and weave sideways.
constexpr float kGunX = 100, kGunY = 100;
constexpr float kSpreadAMax = 30, kSpreadBMax = 16;
constexpr float kGamePi = 3.14f;
constexpr uint8_t kFaintOpacity = 200;

// Plane 1's beam and the blasts on its target.
constexpr const char* kBeamFrame = "zidan2.png";
const Vec2 kBeamFrom(100, 120);
const Vec2 kBeamRise(0, 200);
const Vec2 kBlastCentre(100, 350);
constexpr float kBlastScatter = 50;
constexpr int kBlastZ = 1000;
constexpr const char* kBlastSparks = "particle/p5.plist";

constexpr int kPlainShot = 0, kCannonShot = 1, kBoltShot = 32;
constexpr int kBoltZ = -100;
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
    previewPlane = Sprite::createWithSpriteFrameName(frameName("p_%d_0_%d.png", plane, 0));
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
    if (plane == 2) {
        const Size& size = previewPlane->getContentSize();
        const Vec2 centre(size.width * 0.5f, size.height * 0.5f);
        const float w = size.width;
        const Vec2 spots[4] = {{w + kDroneSpread, 0}, {-kDroneSpread, 0}, {0, 100}, {w, 100}};
        for (const Vec2& spot : spots) {
            Sprite* wing = Sprite::createWithSpriteFrameName(frameName("p_%d_0_%d.png", plane, 0));
            if (!wing) continue;
            wing->setScale(kWingScale);
            wing->setPosition(centre);
            wing->runAction(Sequence::create(
                {DelayTime::create(kWingWait), EaseBackInOut::create(MoveTo::create(kWingSpread, spot))}));
            previewPlane->addChild(wing);
        }
    }
    if (previewFrame) previewFrame->addChild(previewPlane);
}

void GameMenu::startFire() { fireStarted = true; }

void GameMenu::update(float dt)
{
    if (!selectPanel || !selectPanel->isVisible()) return;
    burstTimer += dt;
    if (!fireStarted || !previewPlane) return;
    switch (selectedPlane) {
    case 0:
        showPlay0Bullet();
        shotTimer += dt;
        if (shotTimer > kCannonEvery) {
            shotTimer = 0;
            firePlane0Cannons();
        }
        break;
    case 1:
        burstTimer += dt;
        if (burstTimer > kBeamEvery) {
            burstTimer = 0;
            plane1Beam();
        }
        shotTimer += dt;
        if (shotTimer > kBlastEvery) {
            shotTimer = 0;
            plane1Blast();
        }
        break;
    case 2:
        burstTimer += dt;
        if (burstTimer > kBoltEvery) {
            burstTimer = 0;
            firePlane2Bolt();
        }
        shotTimer += dt;
        if (shotTimer > kCannonEvery) {
            shotTimer = 0;
            firePlane2Drones();
        }
        break;
    default:
        break;
    }
}

// Plane 0's side cannons, one each side of the plane.
void GameMenu::firePlane0Cannons()
{
    const Vec2& p = previewPlane->getPosition();
    createBullet0(p.x + kCannonSpread, p.y);
    createBullet0(p.x - kCannonSpread, p.y);
}

// Plane 2's drones fire cannon shots: the upper pair over the plane's
// shoulders, the lower pair wider beside its tail.
void GameMenu::firePlane2Drones()
{
    const Vec2& p = previewPlane->getPosition();
    const Size& s = previewPlane->getContentSize();
    float w = s.width * 0.5f, h = s.height * 0.5f;
    createBullet0(p.x + w, p.y + h);
    createBullet0(p.x - w, p.y + h);
    createBullet0(p.x - w - kDroneSpread, p.y - h);
    createBullet0(p.x + w + kDroneSpread, p.y - h);
}

// Plane 2's plasma bolt.
void GameMenu::firePlane2Bolt()
{
    if (!previewBatch) return;
    if (Bull0* bolt = Bull0::create(nullptr, kBoltShot, kGunX, kGunY)) {
        bolt->setOpacity(kFaintOpacity);
        previewBatch->addChild(bolt, kBoltZ);
    }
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

// Plane 1's beam: a flash that shoots up toward the target and fades.
void GameMenu::plane1Beam()
{
    if (!previewBatch) return;
    Sprite* beam = Sprite::createWithSpriteFrameName(kBeamFrame);
    if (!beam) return;
    beam->setPosition(kBeamFrom);
    beam->setOpacity(0);
    beam->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(0.12f, kBeamRise),
                        Sequence::create({FadeIn::create(0.01f), DelayTime::create(0.02f), FadeOut::create(0.09f)})}),
         RemoveSelf::create()}));
    previewBatch->addChild(beam);
}

// A blast where the beam burns the target, with sparks.
void GameMenu::plane1Blast()
{
    Vec2 at(kBlastCentre.x + kBlastScatter * randomMinus1To1(), kBlastCentre.y + kBlastScatter * randomMinus1To1());
    if (previewBatch) {
        Sprite* blast = Sprite::createWithSpriteFrameName(randomFraction() < 0.5f ? "baodian1.png" : "baodian2.png");
        if (blast) {
            blast->setPosition(at);
            blast->setScale(0.3f + 0.25f * randomFraction());
            blast->setRotation(360 * randomFraction());
            float swell = randomFraction();
            float stretch = 0.5f + randomFraction();
            blast->runAction(Sequence::create({ScaleTo::create(swell, 1, stretch),
                                               Spawn::create({ScaleTo::create(0.2f, 1), FadeOut::create(0.2f)}),
                                               RemoveSelf::create()}));
            previewBatch->addChild(blast, kBlastZ);
        }
    }
    if (FileParticle* sparks = ParticleManger::shareManger()->getParticle(kBlastSparks)) {
        sparks->setPosition(at);
        sparks->setAutoRemoveOnFinish(true);
        if (previewFrame) previewFrame->addChild(sparks);
    }
}
