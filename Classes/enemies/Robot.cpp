#include "enemies/Robot.h"

#include "battle/BattleCodes.h"

#include <algorithm>
#include <cstdio>

#include "effects/Particles.h"
#include "enemies/RobotTables.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

int Robot::ROBOTID = 0;

namespace {

// How a total life is shared out: the turrets take these fractions each and
// the hull keeps the rest (100 %, 25 %, 20 % or 10 % by size class).
constexpr float kMiddleTurretShare = 0.75f; // class 1
constexpr float kTurretPairShare = 0.4f;    // class 2, each
constexpr float kTurretTrioShare = 0.3f;    // class 3, each

// The smoke of a turret shot away, glued to the ship above the play field.
const char* const kTurretSmoke = "particle/p3.plist";
constexpr int kTurretSmokeZ = 1;

// Turret frames by size class (%d = kind): the outer turrets of a class-3
// ship are a different gun from its middle one.
const char* const kMiddleTurretClass1 = "e%dt1p1.png";
const char* const kTurretClass2 = "e%dt2p1.png";
const char* const kMiddleTurretClass3 = "e%dt3p1.png";
const char* const kOuterTurretClass3 = "e%dt3p2.png";

} // namespace

Robot::Robot(BulletDelegate* delegate) : EnemySpriteBase(delegate), robotID(ROBOTID++) {}

Robot* Robot::createRobot(const std::string& frameName, BulletDelegate* delegate, int, int bullType, int enemyType,
                          int sizeType)
{
    auto* robot = new Robot(delegate);
    if (!robot->initRobot(frameName, bullType, enemyType, sizeType)) {
        robot->release();
        return nullptr;
    }
    robot->autorelease();
    return robot;
}

bool Robot::initRobot(const std::string& frameName, int bull, int enemy, int size)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) return false; // the cache has named the missing frame
    if (!initWithSpriteFrame(frame)) {
        log("Robot: the ship sprite \"%s\" could not be made", frameName.c_str());
        return false;
    }
    bullType = bull;
    enemyType = enemy;
    sizeType = size;
    if (!RobotTables::hasKind(size, enemy))
        log("Robot: no ship of size class %d kind %d; \"%s\" gets no turrets", size, enemy, frameName.c_str());
    return true;
}

// --- entering the stage -------------------------------------------------------

void Robot::onEnter()
{
    // A ship taken off the stage and put back keeps what it had: turrets shot
    // away stay away and the boxes are not added twice.
    if (!partsBuilt) {
        partsBuilt = true;
        createForts();
        initCollonRects();
        mountForts();
    }
    EnemySpriteBase::onEnter();
}

Sprite* Robot::createFort(const char* framePattern, int anchorIndex, int placeIndex)
{
    char name[32];
    std::snprintf(name, sizeof name, framePattern, enemyType);
    Sprite* fort = Sprite::createWithSpriteFrameName(name);
    if (!fort) return nullptr;
    fort->setAnchorPoint(getAnchor(enemyType, sizeType, anchorIndex));
    fort->setPosition(getFortPosition(enemyType, sizeType, placeIndex));
    return fort;
}

void Robot::createForts()
{
    if (!RobotTables::hasKind(sizeType, enemyType)) return;
    switch (sizeType) {
    case 1:
        midFort = createFort(kMiddleTurretClass1, 1, 1);
        break;
    case 2:
        leftFort = createFort(kTurretClass2, 0, 0);
        rightFort = createFort(kTurretClass2, 1, 1);
        break;
    case 3:
        leftFort = createFort(kOuterTurretClass3, 0, 0);
        midFort = createFort(kMiddleTurretClass3, 1, 1);
        rightFort = createFort(kOuterTurretClass3, 0, 2);
        break;
    default:
        break;
    }
}

void Robot::initCollonRects()
{
    if (sizeType == 0 && enemyType == 0) {
        const Size& s = getContentSize();
        collonRects.emplace_back(0, 0, s.width, s.height);
    } else {
        int boxClass = enemyType >= RobotTables::kFirstSharedBoxKind ? 0 : sizeType;
        for (int i = 0; i < RobotTables::hitBoxRowCount; ++i) {
            const RobotTables::HitBoxRow& row = RobotTables::hitBoxRows[i];
            if (row.sizeType == boxClass && row.enemyType == enemyType) collonRects.push_back(row.box);
        }
    }
    for (std::size_t i = 0; i < collonRects.size(); ++i)
        collonBounds = i == 0 ? collonRects[0] : collonBounds.unionWith(collonRects[i]);
}

void Robot::mountForts()
{
    Sprite** forts[3] = {&leftFort, &midFort, &rightFort};
    Vec2* places[3] = {&leftFortPos, &midFortPos, &rightFortPos};
    for (int i = 0; i < 3; ++i) {
        Sprite*& fort = *forts[i];
        if (!fort) continue;
        addChild(fort);
        // A batch refuses a turret of another atlas (and says so): the ship then flies without it.
        if (fort->getParent() != this) {
            fort = nullptr;
            continue;
        }
        *places[i] = fort->getPosition();
    }
}

// --- table look-ups -------------------------------------------------------------

Vec2 Robot::getAnchor(int type, int size, int index)
{
    if (!RobotTables::hasKind(size, type)) return Vec2();
    switch (size) {
    case 1: return RobotTables::fort1Anchor[type];
    case 2: return RobotTables::fort2Anchor[type];
    case 3: return index == 0 || index == 1 ? RobotTables::fort3Anchor[type][index] : Vec2();
    default: return Vec2();
    }
}

Vec2 Robot::getFortPosition(int type, int size, int index)
{
    if (!RobotTables::hasKind(size, type)) return Vec2();
    switch (size) {
    case 1: return RobotTables::fort1Position[type];
    case 2: return index == 0 || index == 1 ? RobotTables::fort2Position[type][index] : Vec2();
    case 3: return index >= 0 && index <= 2 ? RobotTables::fort3Position[type][index] : Vec2();
    default: return Vec2();
    }
}

// --- parts ------------------------------------------------------------------------

Sprite** Robot::fortSlot(int part)
{
    switch (part) {
    case kPartLeft: return &leftFort;
    case kPartMiddle: return &midFort;
    case kPartRight: return &rightFort;
    default: return nullptr;
    }
}

float* Robot::liftOf(int part)
{
    switch (part) {
    case kPartLeft: return &leftLift;
    case kPartMiddle: return &midLift;
    case kPartRight: return &rightLift;
    default: return nullptr;
    }
}

Sprite* Robot::getFort(int part) const
{
    switch (part) {
    case kPartLeft: return leftFort;
    case kPartMiddle: return midFort;
    case kPartRight: return rightFort;
    default: return nullptr;
    }
}

Vec2 Robot::getFortPos(int part) const
{
    switch (part) {
    case kPartLeft: return leftFortPos;
    case kPartMiddle: return midFortPos;
    case kPartRight: return rightFortPos;
    default: return Vec2();
    }
}

void Robot::getPoint(int part, Vec2& out) const
{
    bool pair = sizeType == 2 || sizeType == 3;
    bool middle = sizeType == 1 || sizeType == 3;
    if ((part == kPartLeft && pair) || (part == kPartMiddle && middle) || (part == kPartRight && pair))
        out = getOrigin() + getFortPos(part);
    else
        out = getPosition();
}

bool Robot::isLivel(int part) const
{
    if (part == kPartBody) return alive && isRunning();
    if (part >= kPartLeft && part <= kPartRight) return getFort(part) && isRunning();
    return isRunning();
}

// --- life and damage ---------------------------------------------------------------

void Robot::setLift(float total)
{
    lift = total;
    leftLift = midLift = rightLift = 0;
    switch (sizeType) {
    case 1:
        midLift = kMiddleTurretShare * total;
        break;
    case 2:
        leftLift = rightLift = kTurretPairShare * total;
        break;
    case 3:
        leftLift = midLift = rightLift = kTurretTrioShare * total;
        break;
    default:
        break;
    }
    lift = std::max(0.0f, total - (leftLift + midLift + rightLift));
}

void Robot::beDamage(float damage, int part)
{
    if (part == kPartBody) damageBody(damage);
    else if (part >= kPartLeft && part <= kPartRight) damageFort(damage, part);
}

void Robot::damageFort(float damage, int part)
{
    if (!*fortSlot(part)) {
        damageBody(damage); // a turret shot away leaves the hull bare
        return;
    }
    float& pool = *liftOf(part);
    pool -= damage;
    if (pool > 0) return;
    loseFort(part);
    // The spent turret counts as empty before its excess reaches the hull, so
    // a hull overflow is shared only among the turrets that still have life.
    // The hull hears of it even with nothing left over: a ship whose last
    // turret goes while its hull is spent explodes now, not at the next hit.
    float excess = -pool;
    pool = 0;
    damageBody(excess);
}

void Robot::loseFort(int part)
{
    Sprite*& fort = *fortSlot(part);
    Vec2 at = getOrigin() + fort->getPosition();
    FileParticle* smoke = ParticleManger::shareManger()->getParticle(kTurretSmoke);
    if (smoke) smoke->setPosition(at);
    if (mpartent) mpartent->addHitEffect(at, hit::kTurretLost);
    addEffect(smoke, kTurretSmokeZ);
    fort->removeFromParent();
    fort = nullptr;
}

void Robot::damageBody(float damage)
{
    lift -= damage;
    if (lift > 0) return;
    if (lift < 0) {
        float overflow = -lift;
        lift = 0;
        spillIntoForts(overflow);
        if (!alive) return;
    }
    if (leftLift <= 0 && midLift <= 0 && rightLift <= 0) toDead();
}

void Robot::spillIntoForts(float o)
{
    switch (sizeType) {
    case 1:
        midLift = std::max(0.0f, midLift - o);
        break;
    case 2: {
        float& first = leftLift > rightLift ? leftLift : rightLift; // a tie takes the right first
        float& other = &first == &leftLift ? rightLift : leftLift;
        first -= o;
        if (first < 0) {
            other = std::max(0.0f, other + first);
            first = 0;
        }
        break;
    }
    case 3: {
        if (leftLift <= 0 && midLift <= 0 && rightLift <= 0) break;
        // Whole points only: crumbs of life below one point do not hold a ship together.
        int s = static_cast<int>(leftLift + midLift + rightLift);
        if (s <= 0) {
            toDead();
            break;
        }
        float l = leftLift, m = midLift, r = rightLift;
        leftLift = std::max(0.0f, l - o * l / s);
        midLift = std::max(0.0f, m - o * m / s);
        rightLift = std::max(0.0f, r - o * r / s);
        break;
    }
    default:
        break;
    }
}

void Robot::toDead()
{
    if (!alive) return;
    int kind = sizeType == 0 ? hit::kSmallShipDown : sizeType == 3 ? hit::kThreeTurretShipDown : hit::kTurretShipDown;
    if (mpartent) mpartent->addHitEffect(getPosition(), kind);
    // Kept until the end of the frame: the ship may be dying inside its own hit test.
    retain();
    autorelease();
    EnemySpriteBase::toDead();
}
