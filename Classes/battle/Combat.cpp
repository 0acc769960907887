#include "battle/Combat.h"

#include "battle/GameLayer.h"
#include "player/Plane.h"

#include <algorithm>

#include "enemies/Robot.h"
#include "engine/base/Random.h"
#include "engine/scene/SpriteBatchNode.h"
#include "hud/HudLayer.h"
#include "hud/MapLayer.h"
#include "player/Hero.h"
#include "projectiles/Bull7.h"
#include "projectiles/BullMenoy.h"
#include "projectiles/Laser.h"

using namespace engine;

namespace {

// The ring counts as armed until it has grown past its starting size.
constexpr float kBombArmScale = 0.101f;
constexpr float kBombDamage = 100;
constexpr float kContactScatter = 20;
constexpr float kBeamScatter = 50;
constexpr int kSlowBackground = 20; // at or below this the hero's shots do no damage
constexpr float kStrongerBullets = 1.2f;
constexpr int kBigShotTagA = 11, kBigShotTagB = 12;

} // namespace

bool Combat::bombRunning() const { return battle.getBombBullet() && battle.getBombBullet()->isRunning(); }

float Combat::bombRadiusSq() const
{
    if (!bombRunning()) return 0;
    float r = static_cast<Bull7*>(battle.getBombBullet())->getBulletRadius();
    return r * r;
}

void Combat::addKillScore(Robot* e)
{
    field.score += e->getSizeType() > 0 ? e->getDefit() : 1;
    ++kills;
    if (field.hud) field.hud->updateScore(field.score);
}

void Combat::heroHurt(const Vec2& effectAt)
{
    if (field.hud) field.hud->updateLeft(static_cast<int>(field.hero->getLifePoints() * 100 / field.hero->getLifeTotalPoints()));
    battle.addHitEffect(effectAt, hit::kHeroFlash);
}

int Combat::getTargetsInUse() const
{
    int used = 0;
    for (ActObj* slot : field.targets)
        if (slot->getTarget()) ++used;
    return used;
}

// --- enemies --------------------------------------------------------------------

void Combat::enemyUpdate(float dt)
{
    float radiusSq = bombRadiusSq();
    Vec2 heroAt = field.hero ? field.hero->getPosition() : Vec2();
    for (std::size_t i = 0; i < field.enemies.size();) {
        Node* n = field.enemies[i];
        auto* unit = dynamic_cast<EnemySpriteBase*>(n);
        if (!n->isRunning() || (unit && !unit->isAlive())) {
            n->removeFromParent();
            field.enemies.swapRemove(i);
            continue;
        }
        auto* e = dynamic_cast<Robot*>(n);
        if (!e) {
            ++i; // not a ship: nothing to aim, ram or target
            continue;
        }
        e->updateDir(false, dt, heroAt);
        if (!e->isVisible()) {
            ++i;
            continue;
        }
        if (bombRunning()) {
            bombOnEnemy(e, radiusSq);
        } else if (battle.getPlane() && battle.getPlane()->burn(battle, e)) {
            e->removeFromParent();
            field.enemies.swapRemove(i);
            continue;
        }
        if (!bodyContact(e)) offerTargets(e);
        ++i;
    }
}

// Each enemy is hit once per bomb, when the growing ring reaches it.
void Combat::bombOnEnemy(Robot* e, float radiusSq)
{
    auto* bomb = static_cast<Bull7*>(battle.getBombBullet());
    if (bomb->getBulletscale() < kBombArmScale) {
        e->setBombArmed(true);
    } else if (e->getBombArmed() && e->getPosition().distanceSquared(bomb->getPosition()) <= radiusSq) {
        e->setBombArmed(false);
        battle.addHitEffect(e->getPosition(), hit::kHeroFlash);
        e->beDamage(kBombDamage, -1);
        if (!e->isAlive()) ++kills;
    }
}

// True when the enemy rammed the hero this frame.
bool Combat::bodyContact(Robot* e)
{
    if (battle.getBombBullet() || e->getNoContact() || !field.hero || !field.hero->isAlive()) return false;
    float sx = e->getScaleX(), sy = e->getScaleY();
    if (!e->collonCheck(field.hero->getLocalRect(), 0, 0, field.hero->getPosition(), sx, sy)) return false;
    if (!field.hero->isInvulnerable()) {
        // An automatic slay, when a charge is stored, protects the hero from this very contact.
        battle.gameSlay(0);
        field.hero->beDamage(e->getEnemyDemage());
        Vec2 mid = (e->getPosition() + field.hero->getPosition()) * 0.5f;
        heroHurt(mid + Vec2(kContactScatter * randomMinus1To1(), kContactScatter * randomMinus1To1()));
    }
    e->beDamage(e->getEnemyDemage(), -1);
    if (!e->isAlive()) ++kills;
    return true;
}

// The slots share the part flags for one enemy, so different slots take
// different parts of it.
void Combat::offerTargets(Robot* e)
{
    if (!field.hero) return;
    bool body = false, left = false, middle = false, right = false;
    const Vec2& from = field.hero->getPosition();
    int offers = e->getSizeType() + 1;
    for (ActObj* slot : field.targets) {
        if (slot->getTarget() == e) slot->setDistanceSq(ActObj::kFreeDistanceSq);
        for (int k = 0; k < offers; ++k) e->ActObjCheck(slot, from, body, left, middle, right);
    }
}

void Combat::leaestUpdate()
{
    for (ActObj* slot : field.targets) {
        EnemySpriteBase* t = slot->getTarget();
        if (!t) {
            slot->setDistanceSq(ActObj::kFreeDistanceSq);
        } else if (!t->isRunning() || slot->getDistanceSq() >= ActObj::kFreeDistanceSq) {
            slot->setTarget(nullptr);
            slot->setDistanceSq(ActObj::kFreeDistanceSq);
        }
    }
}

bool Combat::laserLogic(int i, Robot* e)
{
    Laser* beam = battle.getLaser(i);
    if (!beam || !beam->isVisible()) return false;
    float sx = e->getScaleX(), sy = e->getScaleY();
    if (!e->collonLineCheck(beam->getPosition(), beam->getRotation(), sx, sy)) return false;
    Vec2 at = e->getPosition() + Vec2(kBeamScatter * randomMinus1To1(), kBeamScatter * randomMinus1To1());
    battle.addHitEffect(at, hit::kBeamHit);
    e->beDamage(i == 4 ? 2.0f : 1.0f, -1);
    if (field.hud) field.hud->updateBatterNum(at, 0);
    if (e->isAlive()) return false;
    addKillScore(e);
    return true;
}

// --- enemy bullets ---------------------------------------------------------------

void Combat::enemyBulletUpdate(float dt)
{
    float radiusSq = bombRadiusSq();
    for (std::size_t i = 0; i < field.enemyBullets.size();) {
        if (!enemyBulletStep(i, dt, radiusSq)) ++i;
    }
    if (battle.getTickFlag() != 0) updateFirePermission();
}

// One bullet of the list; true when it left the list (its slot now holds another).
bool Combat::enemyBulletStep(std::size_t i, float dt, float radiusSq)
{
    Node* node = field.enemyBullets[i];
    auto* b = dynamic_cast<BullBase*>(node);
    if (!b) {
        // Beams and lightning are nodes with their own step.
        if (!node->isRunning()) {
            field.enemyBullets.swapRemove(i);
            return true;
        }
        node->update(dt);
        return false;
    }
    auto remove = [&] {
        b->removeFromParent();
        field.enemyBullets.swapRemove(i);
        return true;
    };
    if (!b->isRunning()) {
        field.enemyBullets.swapRemove(i);
        return true;
    }
    if (battle.getTickFlag() == 0) return false;
    if (!shooterOf(b)) {
        // The bullets of a destroyed ship turn into coins.
        battle.addPickup(BullMenoy::create(item::kCoin, b->getPosition(), field.hero, &battle));
        return remove();
    }
    if (bombRunning()) {
        if (b->getPosition().distanceSquared(battle.getBombBullet()->getPosition()) > radiusSq) return false;
        battle.addHitEffect(b->getPosition(), hit::kHeroFlash);
        return remove();
    }
    if (!field.hero || !field.hero->isAlive()) return false;
    if (!field.hero->isCollon(b->getLocalRect(), b->getPosition(), b->getScaleX(), b->getScaleY(), 0, true)) return false;
    field.hero->beDamage(b->getDeamage());
    if (!field.hero->isInvulnerable()) {
        battle.gameSlay(0);
        heroHurt(b->getPosition());
    }
    return remove(); // a shield absorbs the bullet
}

// The turret ship a bullet belongs to (its tag is the ship's number), or null.
Robot* Combat::shooterOf(const Node* bullet) const
{
    for (Node* n : field.bosses) {
        auto* boss = static_cast<Robot*>(n);
        if (boss->getRobotID() == bullet->getTag()) return boss;
    }
    return nullptr;
}

// A boss may fire again once none of its earlier volley is in flight.
void Combat::updateFirePermission()
{
    tagsInFlight.clear();
    for (Node* b : field.enemyBullets) {
        auto* bullet = dynamic_cast<BullBase*>(b);
        if (!bullet) continue;
        int tag = bullet->getNewTag();
        if (std::find(tagsInFlight.begin(), tagsInFlight.end(), tag) == tagsInFlight.end()) tagsInFlight.push_back(tag);
    }
    for (Node* n : field.bosses) {
        auto* r = static_cast<Robot*>(n);
        if (r->getIsCanFire()) continue;
        if (std::find(tagsInFlight.begin(), tagsInFlight.end(), r->getNewTag()) == tagsInFlight.end()) r->setIsCanFire(true);
    }
}

// --- hero bullets ------------------------------------------------------------------

void Combat::heroBulletUpdate(float)
{
    bool testing = battle.getTickFlag() != 0 && !field.enemies.empty();
    if (testing) collectHittable();
    for (std::size_t i = 0; i < field.heroBullets.size();) {
        Node* b = field.heroBullets[i];
        if (!b->isRunning()) {
            field.heroBullets.swapRemove(i);
            continue;
        }
        if (testing) heroBulletStep(b);
        ++i;
    }
}

// The ships the hero's bullets are tested against this tick, in list order;
// enemies that left the stage are dropped from the list on the way.
void Combat::collectHittable()
{
    hittable.clear();
    for (std::size_t j = 0; j < field.enemies.size();) {
        Node* n = field.enemies[j];
        if (!n->isRunning()) {
            field.enemies.swapRemove(j);
            continue;
        }
        if (auto* e = dynamic_cast<Robot*>(n)) hittable.push_back(e);
        ++j;
    }
}

// A bullet hits at most one enemy a tick; shots that fly on may hit again later.
void Combat::heroBulletStep(Node* node)
{
    auto* b = dynamic_cast<BullBase*>(node);
    if (!b || !b->isAlive()) return;
    float damage = b->getDeamage();
    if (GameLayer::propStatus[3] > 0) damage *= kStrongerBullets;
    if (field.tileMap && field.tileMap->getMoveSpeed() <= kSlowBackground) damage = 0;
    for (Robot* e : hittable) {
        if (!e->isAlive()) continue; // destroyed by an earlier bullet of this tick
        float sx = b->getScaleX(), sy = b->getScaleY();
        if (!e->collonCheck(b->getLocalRect(), damage, b->getBtype(), b->getPosition(), sx, sy)) continue;
        // The big shots report where they touched; the others hit where they are.
        if (b->getNewTag() == kBigShotTagA || b->getNewTag() == kBigShotTagB) battle.addHitEffect(Vec2(sx, sy), hit::kSpark);
        else battle.addHitEffect(b->getPosition(), b->getBtype());
        b->toDead();
        if (field.hud) field.hud->updateBatterNum(b->getPosition(), 0);
        if (!e->isAlive()) addKillScore(e);
        return;
    }
}

void Combat::reserve()
{
    hittable.reserve(150);
    tagsInFlight.reserve(16);
}
