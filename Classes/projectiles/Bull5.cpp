#include "projectiles/Bull5.h"

#include <cmath>

#include "enemies/Robot.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Maths.h"
#include "engine/base/Random.h"
#include "engine/scene/DrawPrimitives.h"
#include "projectiles/Lightning.h"

using namespace engine;

namespace {

// Spawn ticks by level: one, two or three arcs of twenty.
constexpr int kTicksLevel0 = 20, kTicksLevel1 = 40, kTicksHigher = 60;
constexpr int kMinesPerRing = 20;

// The arcs: round (240, 600), the first of radius 230 and each next one 30
// closer; a mine stands 9 degrees further round than the one before, and
// alternate arcs are shifted 5 degrees either way so their mines do not line up.
const Vec2 kArcCentre(240, 600);
constexpr float kFirstRadius = 230, kRadiusStep = 30;
constexpr float kDegreesPerMine = 9, kArcShift = 5;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kQuarterTurn = 1.5707963f;

// A held mine is stretched flat; on release it takes its own shape.
constexpr float kHeldScaleX = 2.0f, kHeldScaleY = 0.5f;
constexpr float kMineLife = 1.0f;
// Mines are let go one spawn interval apart in reverse order of planting,
// after a second, so an arc planted at once lets go at once.
constexpr float kHoldSeconds = 1, kHoldStep = 0.05f;
constexpr float kSnapSeconds = 0.05f;
constexpr float kDropSeconds = 1.3f, kDropToY = -50;

} // namespace

Bull5* Bull5::create(BulletDelegate* delegate)
{
    auto* b = new Bull5(delegate);
    if (!b->init()) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

void Bull5::setLevelData(int level)
{
    levelData = level;
    mineTotal = level == 0 ? kTicksLevel0 : level == 1 ? kTicksLevel1 : kTicksHigher;
    minesPerRing = kMinesPerRing;
}

void Bull5::update(float dt)
{
    mineTimer += dt;
    if (mineTimer > kSpawnInterval) {
        mineTimer = 0;
        ++spawnCount;
        if (spawnCount < mineTotal) plantMine();
    }
    if (spawnCount >= mineTotal && mines.empty() && getParent()) removeFromParent();
}

Vec2 Bull5::minePosition(int spawn, int perRing)
{
    if (perRing <= 0) return kArcCentre;
    int i = spawn % perRing, ring = spawn / perRing;
    float a = (kDegreesPerMine * static_cast<float>(i) + (ring % 2 == 1 ? kArcShift : -kArcShift)) *
                  kRadiansPerDegree +
              kQuarterTurn;
    float radius = kFirstRadius - kRadiusStep * static_cast<float>(ring);
    return kArcCentre + Vec2(radius * maths::sin(a), radius * maths::cos(a));
}

float Bull5::mineRotation(int spawn, int perRing)
{
    return perRing > 0 ? kDegreesPerMine * static_cast<float>(spawn % perRing) : 0;
}

void Bull5::plantMine()
{
    Robot* mine = Robot::createRobot(kMineFrame, delegate, 0, 0, 0, 0);
    if (!mine) return; // the frame cache has named the missing frame
    mine->setScaleX(kHeldScaleX);
    mine->setScaleY(kHeldScaleY);
    mine->setLift(kMineLife);
    mine->setEnemyDemage(deamage);
    mine->setTag(0);
    mine->setRotation(mineRotation(spawnCount, minesPerRing));
    mine->setPosition(minePosition(spawnCount, minesPerRing));
    int i = spawnCount % minesPerRing;
    float hold = static_cast<float>(kMinesPerRing - i) * kHoldStep + kHoldSeconds;
    // The release call-back needs only the mine: it may come after this node is gone.
    mine->runAction(Sequence::create({DelayTime::create(hold), RotateTo::create(kSnapSeconds, 0),
                                      ScaleTo::create(kSnapSeconds, 1), CallFuncN::create(&Bull5::changeStatus)}));
    mines.pushBack(mine);
    if (delegate) delegate->addEnemy(mine, 0);
}

void Bull5::changeStatus(Node* mine)
{
    if (!mine || !mine->isRunning()) return;
    mine->setTag(kReleasedTag);
    mine->runAction(Sequence::create(
        {MoveTo::create(kDropSeconds, Vec2(mine->getPositionX(), kDropToY)), RemoveSelf::create()}));
}

void Bull5::draw(Renderer& renderer)
{
    float red = randomFraction();
    float green = randomFraction();
    DrawPrimitives::setDrawColor4F(red, green, 1, 1);
    // The width is shared drawing state: what the arcs set, they put back.
    float width = DrawPrimitives::currentLineWidth();
    DrawPrimitives::setLineWidth(kLineWidth);
    for (std::size_t i = 0; i < mines.size(); ++i) {
        Node* mine = mines[i];
        if (!mine->isRunning() || mine->getTag() != 0) {
            mines.swapRemove(i); // one a frame: the arcs flicker off one by one
            break;
        }
        if (i % 2 == 0)
            drawLightning(renderer, startPoint.x, startPoint.y + kArcRise, mine->getPositionX(),
                          mine->getPositionY(), kDisplacement);
    }
    DrawPrimitives::setLineWidth(width);
    DrawPrimitives::setDrawColor4F(1, 1, 1, 1);
}

void Bull5::drawLightning(Renderer& renderer, float x1, float y1, float x2, float y2, float displacement)
{
    const AffineTransform& toWorld = worldTransform();
    auto leaf = [&](float ax, float ay, float bx, float by) {
        DrawPrimitives::drawLine(renderer, toWorld, Vec2(ax, ay), Vec2(bx, by));
    };
    lightning::midpointDisplace(x1, y1, x2, y2, displacement, kLeafBelow, leaf);
}
