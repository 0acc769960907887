// The three planes of the menu: how each fires by power level, its slay
// attack, plane 2's wing planes and beams, and each one's preview on the
// menu's selection page.
#include "player/Plane.h"

#include <cstdio>
#include <map>

#include "battle/GameLayer.h"
#include "effects/Particles.h"
#include "effects/SoundManger.h"
#include "enemies/Robot.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/Widget.h"
#include "hud/HudLayer.h"
#include "menu/GameMenu.h"
#include "player/Hero.h"
#include "player/PlayerBullet.h"
#include "player/PlayerBullet1.h"
#include "player/PlayerBullet3.h"
#include "player/PlayerBullet4.h"
#include "player/PlayerBullet5.h"
#include "projectiles/Bull0.h"
#include "projectiles/Laser.h"

using namespace engine;

namespace {

// Supplies each plane's behaviour in battle and in the menu preview, as objects reached through
// the Plane interface. Plane::make builds one by index, and a maker registered with define wins
// over the built-in class. The three classes declare no fields of their own: timers, the lock
// target, wing planes, lasers and bullet settings live in the GameLayer or GameMenu passed to each
// call. For the slay attack, startSlay prepares settings or beams that slayFire then relies on,
// and plane 2 undoes them in endSlay. Plane 2 also needs equip first, which makes wing 0, hands
// the wing list to the hero and sets up the lasers.
constexpr float kLockHitInterval = 0.05f;
constexpr float kWingInterval = 1.0f;
// Bounds both the laser indices and the reads of kBeamOffsets, so it must not exceed that table's
// five entries. Beams 0 to 3 tilt together with the wing of the same index; beam 4 has no wing and
// stays untilted.
constexpr int kBeamCount = 5;
// Where a lock-on target must be to count.
constexpr float kFieldMinX = 50, kFieldMaxX = 430, kFieldMinY = 50, kLockMaxY = 750;
// Plane 2's beams round the hero during its slay, in laser order.
const Vec2 kBeamOffsets[5] = {{70, -70}, {-70, -70}, {-30, 30}, {30, 30}, {0, 0}};

// The selection page's preview fire, seconds.
constexpr float kCannonEvery = 1.0f;
constexpr float kBeamEvery = 0.15f;
constexpr float kBlastEvery = 0.1f;
constexpr float kBoltEvery = 0.1f;
constexpr float kCannonSpread = 60;  // plane 0's cannons beside the plane
constexpr float kDroneSpread = 30;   // plane 2's lower drones beside the plane

// Plane 2's wing drones in the preview: small copies that spread from the plane's centre.
constexpr float kPreviewWingScale = 0.3f;
constexpr float kWingWait = 0.5f;
// Added to the wait above, this puts the drones in place 1 s after dressPreview.
constexpr float kWingSpread = 0.5f;

// Plane 1's preview beam and the blasts on its target.
constexpr const char* kBeamFrame = "zidan2.png";
const Vec2 kBeamFrom(100, 120);
const Vec2 kBeamRise(0, 200);
const Vec2 kBlastCentre(100, 350);
constexpr float kBlastScatter = 50;
constexpr int kBlastZ = 1000;
constexpr const char* kBlastSparks = "particle/p5.plist";

// Plane 2's preview plasma bolt.
constexpr int kBoltShot = 32;
constexpr int kBoltZ = -100;

// Plane 2's wing planes in battle.
constexpr float kTurnSeconds = 0.1f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kWingScale = 0.5f;
// A wing's damage value doubles as its upgrade flag: wingMissiles compares it with 1.0 to choose
// the shot, and the missile's own damage is set separately there.
constexpr float kWingDamage = 0.5f, kWingFullDamage = 1.0f;

// Where each wing plane sits round the hero (w: its width), and how it tilts in the slay attack.
struct WingPlace {
    int tag;
    // Measured from the hero's position, while the slide target below is measured from the hero's
    // lower left corner. The two describe the same x when hero and wing frames are equally wide:
    // for wing 0 with w = 80, the offset is 40 + 20 = 60 and the slide ends at 80 + 20 = 100,
    // which is 60 right of the centre at 40. Change them together, or missiles start beside the
    // wing instead of at it.
    float xOffSign, xOffMargin; // XOff = sign * w / 2 + margin
    float yOff;
    float slideWidths, slideX, slideY; // slides to (widths * w + x, y)
    float tilt;
};
// The position in this table is the wing number k, which is also the wing's slot in wingPlanes()
// and the index of the laser that tilts with it. Reordering the rows would break that match.
constexpr WingPlace kWings[4] = {
    {300, 1, 20, -60, 1, 20, 0, 15},
    {100, -1, -20, -60, 0, -20, 0, -15},
    {100, -1, 20, 60, 0, 20, 100, 15},
    {100, 1, -20, 60, 1, -20, 100, -15},
};

// The angle is absolute, so asking twice for the same tilt does not add up. A null node is
// ignored, which lets callers pass a wing or laser that may not exist.
void turn(Node* n, float degrees)
{
    if (n) n->runAction(RotateTo::create(kTurnSeconds, degrees));
}

// A preview timer: true (and reset) once it has passed `interval`.
bool due(float& timer, float dt, float interval)
{
    timer += dt;
    if (timer <= interval) return false;
    timer = 0;
    return true;
}

// The bounds are exclusive, so a node at x = 50 does not count. It is asked only when a new target
// is chosen; a target already held may leave this area without losing the lock.
bool lockable(const Node* n)
{
    const Vec2& p = n->getPosition();
    return n->isRunning() && p.x > kFieldMinX && p.x < kFieldMaxX && p.y > kFieldMinY && p.y < kLockMaxY;
}

// Plane 0: the weaving guns, side cannons from level 1, homing missiles
// from level 3 when there is something to home on, forward guns from 4.
class WeavingGunsPlane : public Plane {
public:
    int artIndex() const override { return 0; }
    float baseLife() const override { return 110; }

    // Weapons add up with the power level. At level 4, for example, the guns use type 1, the
    // cannons type 1, the missiles an interval of 2.0 and the forward guns type 0. Types are set
    // again on each call, so a level change takes effect at the next one.
    void fire(GameLayer& battle, float dt) override
    {
        const Vec2& at = battle.getHero()->getPosition();
        const int L = battle.getPowerLevel();
        SoundManger::shareManger()->playSoundAt(sound::kFire, at);
        PlayerBullet* guns = battle.getPlayerBullet();
        guns->setType(L <= 1 ? 0 : 1);
        guns->newBullet(dt, at, 0);
        if (L >= 1) {
            PlayerBullet1* cannons = battle.getPlayerBullet1();
            cannons->setType(L <= 3 ? 0 : L == 4 ? 1 : 2);
            cannons->setDeamage(6.0f);
            cannons->newBullet(dt, at, 0);
        }
        if (L >= 3) {
            // Without a target the missile launcher is not called at all, so it receives no dt for
            // that step.
            if (EnemySpriteBase* target = battle.firstTarget()) {
                battle.getPlayerBullet3()->setIntTime(L <= 5 ? 2.0f : L == 6 ? 1.0f : 0.5f);
                battle.getPlayerBullet3()->newBullet(dt, at, target);
            }
        }
        if (L >= 4) {
            battle.getPlayerBullet4()->setType(L == 4 ? 0 : 1);
            battle.getPlayerBullet4()->newBullet(dt, at, 0);
        }
    }

    // Only stores settings on the shared bullet objects. slayFire shoots the guns without setting
    // their type or interval, so this has to run before it; fire() puts the gun type back by
    // level.
    void startSlay(GameLayer& battle) override
    {
        battle.getPlayerBullet()->setType(2);
        battle.getPlayerBullet()->setInTime(0.02f);
        battle.getPlayerBullet3()->setType(1);
        battle.getPlayerBullet3()->setIntTime(0.5f);
        SoundManger::shareManger()->playSound(sound::kPlane0Slay, false);
    }

    void slayFire(GameLayer& battle, float dt) override
    {
        const Vec2& at = battle.getHero()->getPosition();
        battle.getPlayerBullet()->newBullet(dt, at, 0);
        PlayerBullet3* missiles = battle.getPlayerBullet3();
        missiles->setDeamage(2.0f);
        missiles->setIntTime(1.0f);
        missiles->newBullet(dt, at, battle.firstTarget());
    }

    // The weaving streams, and the side cannons each second.
    void previewFire(GameMenu& menu, float dt) override
    {
        menu.showPlay0Bullet();
        // The streams above are handled on every call; only the cannon pair below waits for the
        // timer.
        if (!due(menu.previewShotTimer(), dt, kCannonEvery)) return;
        const Vec2& p = menu.getPreviewPlane()->getPosition();
        menu.createBullet0(p.x + kCannonSpread, p.y);
        menu.createBullet0(p.x - kCannonSpread, p.y);
    }
};

// Plane 1: a lock-on beam that holds one enemy and burns it.
class LockOnPlane : public Plane {
public:
    int artIndex() const override { return 1; }
    float baseLife() const override { return 130; }

    // Works in two phases: while the held target is running, burn it and return; otherwise spend
    // this call choosing a new one. A newly chosen enemy is therefore first burned on the next
    // call.
    void fire(GameLayer& battle, float dt) override
    {
        battle.getPlayerBullet5()->newBullet(dt, battle.getHero()->getPosition());
        EnemySpriteBase* lockTarget = battle.getLockTarget();
        if (lockTarget && lockTarget->isRunning()) {
            SoundManger::shareManger()->playSoundAt(sound::kLockOnBeam, lockTarget->getPosition());
            // Limits damage to one hit per interval, however often fire() runs. The sound, spark
            // and counter update around it are not limited and happen on each call with a held
            // target.
            if (battle.getLockHitTimer() > kLockHitInterval) {
                battle.setLockHitTimer(0);
                // A locked enemy that is not a Robot still holds the beam and resets the timer,
                // but takes no damage here.
                if (auto* robot = dynamic_cast<Robot*>(lockTarget)) {
                    // Damage per hit grows by 0.5 a level: 1.5 at level 0, 3.5 at level 4.
                    robot->beDamage(1.5f + 0.5f * static_cast<float>(battle.getPowerLevel()), -1);
                    if (!robot->isAlive()) battle.addKillScore(robot);
                }
            }
            battle.addHitEffect(lockTarget->getPosition(), hit::kLockOnSpark);
            if (HudLayer* hud = battle.getHud()) hud->updateBatterNum(lockTarget->getPosition(), 0);
            return;
        }
        battle.setLockTarget(nullptr);
        // The battle's first target is preferred; the enemy list is searched only if that one is
        // absent or outside the lock area. If nothing qualifies, null is stored and the search
        // repeats on the next call.
        EnemySpriteBase* chosen = battle.firstTarget();
        if (!chosen || !lockable(chosen)) {
            chosen = nullptr;
            for (Node* n : battle.getEnemies()) {
                if (lockable(n)) {
                    // A node of another type leaves chosen null, and the loop goes on to the next
                    // enemy.
                    chosen = dynamic_cast<EnemySpriteBase*>(n);
                    if (chosen) break;
                }
            }
        }
        battle.setLockTarget(chosen);
    }

    // slayFire sets damage and interval but not the missile type, so the type has to be chosen
    // here first.
    void startSlay(GameLayer& battle) override { battle.getPlayerBullet3()->setType(0); }

    void slayFire(GameLayer& battle, float dt) override
    {
        PlayerBullet3* missiles = battle.getPlayerBullet3();
        missiles->setDeamage(20);
        missiles->setIntTime(0.8f);
        // The sound depends on newBullet's result, so it is not played on calls where that returns
        // false.
        if (missiles->newBullet(dt, battle.getHero()->getPosition(), battle.firstTarget()))
            SoundManger::shareManger()->playSound(sound::kPlane1SlayVolley, false);
    }

    bool previewHasTarget() const override { return true; }

    // The beam burns into the target dummy.
    void previewFire(GameMenu& menu, float dt) override
    {
        // Beam and blasts run on separate timers, so neither rhythm delays the other.
        if (due(menu.previewBurstTimer(), dt, kBeamEvery)) beam(menu);
        if (due(menu.previewShotTimer(), dt, kBlastEvery)) blast(menu);
    }

private:
    // A flash that shoots up toward the target and fades.
    static void beam(GameMenu& menu)
    {
        SpriteBatchNode* batch = menu.getPreviewBatch();
        if (!batch) return;
        Sprite* beam = Sprite::createWithSpriteFrameName(kBeamFrame);
        if (!beam) return;
        beam->setPosition(kBeamFrom);
        // Starts invisible because the sequence below begins with a fade in; at full opacity it
        // would flash before the first action step.
        beam->setOpacity(0);
        // The fades last 0.01 + 0.02 + 0.09 = 0.12 s, the same as the rise, so the flash
        // disappears just as it reaches y = 320. It then removes itself, before the next one is
        // due after 0.15 s. If one duration changes, the other should follow.
        beam->runAction(Sequence::create(
            {Spawn::create({MoveBy::create(0.12f, kBeamRise),
                            Sequence::create({FadeIn::create(0.01f), DelayTime::create(0.02f), FadeOut::create(0.09f)})}),
             RemoveSelf::create()}));
        batch->addChild(beam);
    }

    // A blast where the beam burns the target, with sparks.
    static void blast(GameMenu& menu)
    {
        // Each axis is scattered on its own, giving x from 50 to 150 and y from 300 to 400.
        Vec2 at(kBlastCentre.x + kBlastScatter * randomMinus1To1(), kBlastCentre.y + kBlastScatter * randomMinus1To1());
        if (SpriteBatchNode* batch = menu.getPreviewBatch()) {
            Sprite* blast = Sprite::createWithSpriteFrameName(randomFraction() < 0.5f ? "baodian1.png" : "baodian2.png");
            if (blast) {
                blast->setPosition(at);
                blast->setScale(0.3f + 0.25f * randomFraction());
                blast->setRotation(360 * randomFraction());
                float swell = randomFraction();
                float stretch = 0.5f + randomFraction();
                // The swell takes up to 1 s and ends at a random height factor of 0.5 to 1.5; the
                // blast then returns to an even scale while fading for 0.2 s. With a new blast
                // about every 0.1 s, several overlap.
                blast->runAction(Sequence::create({ScaleTo::create(swell, 1, stretch),
                                                   Spawn::create({ScaleTo::create(0.2f, 1), FadeOut::create(0.2f)}),
                                                   RemoveSelf::create()}));
                batch->addChild(blast, kBlastZ);
            }
        }
        if (FileParticle* sparks = ParticleManger::shareManger()->getParticle(kBlastSparks)) {
            // The sparks share the blast's position but not its batch, so they can appear even
            // when the batch or the blast frame is missing.
            sparks->setPosition(at);
            sparks->setAutoRemoveOnFinish(true);
            if (Node* frame = menu.getPreviewFrame()) frame->addChild(sparks);
        }
    }
};

// Plane 2: one big shot every 0.05 s, wing planes that fire missiles and
// grow in number with the power level, and five beams for the slay.
class WingsPlane : public Plane {
public:
    int artIndex() const override { return 2; }
    float baseLife() const override { return 130; }

    // The first wing plane and the five beams.
    void equip(GameLayer& battle) override
    {
        // The old list is cleared only once the new wing exists. The hero receives a pointer to
        // the battle's own list, so wings appended later by createAttach reach it without another
        // setSlayList call, and the list has to outlive that use.
        if (Hero* wing = makeWing(battle, 0)) {
            battle.wingPlanes().clear();
            battle.wingPlanes().pushBack(wing);
            battle.getHero()->setSlayList(&battle.wingPlanes());
        }
        battle.initLasers();
    }

    void fire(GameLayer& battle, float dt) override
    {
        Hero* hero = battle.getHero();
        SoundManger::shareManger()->playSoundAt(sound::kFire, hero->getPosition());
        PlayerBullet* gun = battle.getPlayerBullet();
        // Set on each call so that it follows the power level: 2.0 at level 0, 3.0 at level 5.
        gun->setDeamage(2.0f + 0.2f * static_cast<float>(battle.getPowerLevel()));
        gun->setType(3);
        gun->newBullet(dt, hero->getPosition(), 0);
        wingMissiles(battle, dt);
    }

    // The level itself serves as the attach index: level 2 brings wing 1, level 3 gives it full
    // damage, level 4 brings wing 2, and so on up to level 7 for wing 3.
    void powerRaised(GameLayer& battle, int level) override { battle.createAttach(level, 0); }

    void startSlay(GameLayer& battle) override
    {
        SoundManger::shareManger()->playSound(sound::kPlane2Slay, false);
        for (int i = 0; i < kBeamCount; ++i)
            if (Laser* laser = battle.getLaser(i)) laser->setVisible(true);
        // Ascending order matters: a missing wing is appended to the list, so wing 1 must exist
        // before wing 2 for each to land in its own slot. After this all four places are asked
        // for, whatever the power level.
        for (int index : {0, 2, 4, 6}) battle.createAttach(index, 1);
    }

    void slayFire(GameLayer& battle, float dt) override
    {
        const Vec2& at = battle.getHero()->getPosition();
        for (int i = 0; i < kBeamCount; ++i) {
            Laser* laser = battle.getLaser(i);
            if (!laser) continue;
            // The beams are placed afresh from the hero's position on each call, which is what
            // makes them follow the plane during the slay.
            laser->setPosition(at + kBeamOffsets[i]);
            laser->update(dt);
        }
    }

    void endSlay(GameLayer& battle) override
    {
        // Mode 2 levels out the wings that stay and hides those the power level has not reached;
        // the beams are hidden afterwards.
        for (int index : {0, 2, 4, 6}) battle.createAttach(index, 2);
        for (int i = 0; i < kBeamCount; ++i)
            if (Laser* laser = battle.getLaser(i)) laser->setVisible(false);
    }

    bool burn(GameLayer& battle, Robot* enemy) override
    {
        bool killed = false;
        // Stops at the first beam that reports a kill, so the remaining beams do not strike an
        // enemy already dead.
        for (int beam = 0; beam < kBeamCount && !killed; ++beam) killed = battle.laserLogic(beam, enemy);
        return killed;
    }

    // Four wing drones spread from the plane's centre.
    void dressPreview(GameMenu&, Sprite* preview) override
    {
        const Size& size = preview->getContentSize();
        const Vec2 centre(size.width * 0.5f, size.height * 0.5f);
        const float w = size.width;
        // Coordinates are inside the preview sprite, from its lower left corner. With a width of
        // 100, the lower drones go to x = 130 and -30, the upper ones to 0 and 100. droneShots
        // computes the same x positions from the plane's centre, so a change here needs one there.
        const Vec2 spots[4] = {{w + kDroneSpread, 0}, {-kDroneSpread, 0}, {0, 100}, {w, 100}};
        char frame[32];
        std::snprintf(frame, sizeof frame, "p_%d_0_%d.png", artIndex(), 0);
        for (const Vec2& spot : spots) {
            Sprite* wing = Sprite::createWithSpriteFrameName(frame);
            if (!wing) continue;
            wing->setScale(kPreviewWingScale);
            wing->setPosition(centre);
            wing->runAction(Sequence::create(
                {DelayTime::create(kWingWait), EaseBackInOut::create(MoveTo::create(kWingSpread, spot))}));
            preview->addChild(wing);
        }
    }

    // Plasma bolts, and the drones' cannon shots each second.
    void previewFire(GameMenu& menu, float dt) override
    {
        if (due(menu.previewBurstTimer(), dt, kBoltEvery)) bolt(menu);
        if (due(menu.previewShotTimer(), dt, kCannonEvery)) droneShots(menu);
    }

    // An even index 2k is wing k (mode 0 grow, 1 tilt for the slay, 2 slay over); an odd index 2k + 1
    // gives wing k full damage.
    Hero* makeWing(GameLayer& battle, int k) const
    {
        char frame[32];
        std::snprintf(frame, sizeof frame, "p_%d_0_0.png", artIndex());
        Hero* wing = Hero::createWithSpriteFrameName(frame, false);
        if (!wing) return nullptr;
        const WingPlace& place = kWings[k];
        wing->setScale(kWingScale);
        wing->setTag(place.tag);
        // Gives the wing the hero's animations, so an animation index played on the hero can be
        // mirrored on the wing.
        wing->updateAnimationList(battle.getHero()->getAnimations());
        Size s = wing->getContentSize();
        wing->setPosition(s.width * 0.5f, s.height * 0.5f); // the hero's centre, as its child
        wing->setXOff(place.xOffSign * s.width * 0.5f + place.xOffMargin);
        wing->setYOff(place.yOff);
        wing->runAction(EaseBackInOut::create(
            MoveTo::create(kSlideSeconds, Vec2(place.slideWidths * s.width + place.slideX, place.slideY))));
        wing->setDamage(kWingDamage);
        battle.getHero()->addChild(wing);
        return wing;
    }

    // Splits the index into wing number and action: 4 is wing 2 itself, 5 is full damage for wing
    // 2. Odd indices ignore the mode and do nothing if the wing does not exist; even indices from
    // 8 up are ignored.
    void createAttach(GameLayer& battle, int index, int mode) override
    {
        if (!battle.getHero() || index < 0) return;
        int k = index / 2;
        // Returns null for a slot past the end of the list, which is how a wing not yet made is
        // recognised.
        auto wingAt = [&battle](int w) { return w < static_cast<int>(battle.wingPlanes().size()) ? dynamic_cast<Hero*>(battle.wingPlanes()[w]) : nullptr; };
        if (index % 2 == 1) {
            if (Hero* wing = wingAt(k)) wing->setDamage(kWingFullDamage);
            return;
        }
        if (k > 3) return;
        Laser* laser = battle.getLaser(k);
        // Wing 0 comes from equip and is neither created nor hidden here, so growing has nothing
        // to do and only the tilt changes.
        if (k == 0) {
            Hero* wing = wingAt(0);
            if (mode == 0) return;
            float to = mode == 1 ? kWings[0].tilt : 0;
            turn(wing, to);
            turn(laser, to);
            return;
        }
        Hero* wing = wingAt(k);
        if (!wing) {
            wing = makeWing(battle, k);
            if (!wing) return;
            battle.wingPlanes().pushBack(wing);
        } else if (mode == 2) {
            // A wing stays after the slay only once the power level has earned it.
            if (battle.getPowerLevel() <= 2 * k - 1) {
                // Hidden rather than removed, so later wings keep their slots and a later call can
                // show it again. At power level 3 after a slay, wing 1 stays (3 > 1), while wings
                // 2 and 3 are hidden (3 <= 3 and 3 <= 5). The rotation is reset at once because
                // the animated turn below skips hidden wings.
                wing->setVisible(false);
                wing->setRotation(0);
            }
        } else {
            // Covers both growing and the start of a slay: a wing hidden after an earlier slay is
            // reused instead of made again.
            wing->setVisible(true);
        }
        if (mode == 1) {
            turn(wing, kWings[k].tilt);
            turn(laser, kWings[k].tilt);
        } else if (mode == 2 && wing->isVisible()) {
            turn(wing, 0);
            turn(laser, 0);
        }
    }

private:
    static void bolt(GameMenu& menu)
    {
        SpriteBatchNode* batch = menu.getPreviewBatch();
        if (!batch) return;
        // Created with a null battle, since the preview has none, and at the menu's fixed gun
        // position instead of the plane's.
        if (Bull0* bolt = Bull0::create(nullptr, kBoltShot, GameMenu::kPreviewGunX, GameMenu::kPreviewGunY)) {
            bolt->setOpacity(GameMenu::kPreviewFaintOpacity);
            batch->addChild(bolt, kBoltZ);
        }
    }

    // The upper pair over the plane's shoulders, the lower pair wider beside its tail.
    static void droneShots(GameMenu& menu)
    {
        Sprite* preview = menu.getPreviewPlane();
        const Vec2& p = preview->getPosition();
        const Size& s = preview->getContentSize();
        float w = s.width * 0.5f, h = s.height * 0.5f;
        menu.createBullet0(p.x + w, p.y + h);
        menu.createBullet0(p.x - w, p.y + h);
        menu.createBullet0(p.x - w - kDroneSpread, p.y - h);
        menu.createBullet0(p.x + w + kDroneSpread, p.y - h);
    }

    static void wingMissiles(GameLayer& battle, float dt)
    {
        const Vec2& at = battle.getHero()->getPosition();
        for (Node* n : battle.getAttachPlanes()) {
            auto* wing = dynamic_cast<Hero*>(n);
            // A hidden wing neither fires nor counts time; its timer resumes from the old value
            // when it is shown again.
            if (!wing || !wing->isVisible()) continue;
            float t = wing->getPTimeo() + dt;
            if (t > kWingInterval) {
                // The timer restarts even if no shot could be created, so a failed shot is not
                // retried until the next interval.
                t = 0;
                // An upgraded wing fires shot 1 with damage 2.0, a plain one shot 2 with damage
                // 1.0.
                bool full = wing->getDamage() >= 1.0f;
                if (Bull0* shot = Bull0::create(&battle, full ? 1 : 2, at.x + wing->getXOff(), at.y + wing->getYOff())) {
                    shot->setDeamage(full ? 2.0f : 1.0f);
                    PlayerBullet1::addTrail(shot);
                    battle.bulletAdd(shot, 0, 0);
                }
            }
            wing->setPTimeo(t);
        }
    }
};

// Wraps a class as a Maker, so the built-in planes are built the same way as registered ones; each
// call of the result makes a new object owned by the caller.
template <class P>
Plane::Maker maker()
{
    return [] { return std::unique_ptr<Plane>(new P); };
}

// The map is built on first use, so define can be called even while other static objects are still
// being initialised.
std::map<int, Plane::Maker>& added()
{
    static std::map<int, Plane::Maker> planes;
    return planes;
}

} // namespace

// Registered makers are looked up first, so defining index 0, 1 or 2 replaces the built-in plane.
// An index known to neither gives null, which the caller must check.
std::unique_ptr<Plane> Plane::make(int index)
{
    auto it = added().find(index);
    if (it != added().end()) return it->second();
    switch (index) {
    case 0:
        return maker<WeavingGunsPlane>()();
    case 1:
        return maker<LockOnPlane>()();
    case 2:
        return maker<WingsPlane>()();
    default:
        return nullptr;
    }
}

// A second definition for the same index overwrites the first. Planes already made are not
// affected.
void Plane::define(int index, Maker make)
{
    added()[index] = std::move(make);
}

// Removes only a registered maker: after undefine(1), make(1) builds the lock-on plane again. An
// index that was not registered is ignored.
void Plane::undefine(int index)
{
    added().erase(index);
}
