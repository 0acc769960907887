// Robot: what the combat steps ask of a ship each tick frame — did a shot
// or a beam touch it, and may a homing slot aim at it.
#include <algorithm>
#include <cmath>

#include "battle/ActObj.h"
#include "enemies/Robot.h"
#include "engine/base/Maths.h"
#include "shell/DesignSize.h"

using namespace engine;

namespace {

// A ship whose corner is still right of or above these cannot be shot yet,
// so nothing is destroyed before the player can see it. Beams reach a
// little farther than shots.
constexpr float kShotGateLeft = 450, kShotGateBottom = 750;
constexpr float kBeamGateLeft = 480, kBeamGateBottom = 780;
// A shot's test box is at most this big a side, however large its sprite.
constexpr float kShotBoxCap = 10;

// The broad straight shots test a narrow core first and their wings after,
// as offsets from the corner of the shot's own box.
struct BroadShotBoxes {
    Rect core, wings;
};
constexpr BroadShotBoxes kBroadShot31Boxes{Rect(50, 40, 22, 120), Rect(7, 40, 110, 40)};
constexpr BroadShotBoxes kBroadShot32Boxes{Rect(40, 40, 20, 90), Rect(17, 40, 64, 50)};

// Beams within this many degrees of straight up are tested as vertical lines.
constexpr float kNearVertical = 1;

// Homing targets are taken from the visible field only, and from within the
// slot's reach (500 points, the squared distance of a free slot).
constexpr float kNothingChosen = 9999990;

Rect offsetBy(const Rect& r, Vec2 by) { return Rect(r.origin + by, r.size); }

// Centre of the overlap of two boxes that meet.
Vec2 overlapCentre(const Rect& h, const Rect& t)
{
    float w = h.size.width + t.size.width - (std::max(h.getMaxX(), t.getMaxX()) - std::min(h.getMinX(), t.getMinX()));
    float ht =
        h.size.height + t.size.height - (std::max(h.getMaxY(), t.getMaxY()) - std::min(h.getMinY(), t.getMinY()));
    return Vec2(std::max(h.getMinX(), t.getMinX()) + w / 2, std::max(h.getMinY(), t.getMinY()) + ht / 2);
}

} // namespace

int Robot::firstHit(const Rect& test) const
{
    if (!collonBounds.intersectsRect(test)) return -1;
    for (std::size_t i = 0; i < collonRects.size(); ++i)
        if (collonRects[i].intersectsRect(test)) return static_cast<int>(i);
    return -1;
}

int Robot::collonCheck(const Rect& rect, float damage, int kind, const Vec2& point, float& scaleX, float& scaleY)
{
    const Vec2 corner = getOrigin();
    if (corner.x > kShotGateLeft || corner.y > kShotGateBottom || getPositionX() < -halfWidth) return 0;
    const Vec2 c = point - corner;
    if (kind == kBroadShot31 || kind == kBroadShot32) {
        const BroadShotBoxes& boxes = kind == kBroadShot31 ? kBroadShot31Boxes : kBroadShot32Boxes;
        const Vec2 k = c - Vec2(rect.size.width / 2, rect.size.height / 2);
        Rect test = offsetBy(boxes.core, k);
        int hit = firstHit(test);
        if (hit < 0) {
            test = offsetBy(boxes.wings, k);
            hit = firstHit(test);
        }
        if (hit < 0) return 0;
        const Vec2 contact = corner + overlapCentre(collonRects[hit], test);
        scaleX = contact.x;
        scaleY = contact.y;
    } else {
        const Size box(std::min(rect.size.width * scaleX, kShotBoxCap), std::min(rect.size.height * scaleY, kShotBoxCap));
        if (firstHit(Rect(c.x - box.width / 2, c.y - box.height / 2, box.width, box.height)) < 0) return 0;
    }
    beDamage(damage, partStruck(point));
    return 1;
}

int Robot::partStruck(const Vec2& point) const
{
    const float x = getPositionX();
    switch (sizeType) {
    case 1:
        return midFort ? kPartMiddle : kPartBody;
    case 2:
        // Only a shot left of the centre can reach the left turret; the right one takes the rest.
        if (leftFort && point.x < x) return kPartLeft;
        return rightFort ? kPartRight : kPartBody;
    case 3: {
        const float sixth = getContentSize().width / 6;
        if (leftFort && point.x < x - sixth) return kPartLeft;
        if (rightFort && point.x > x + sixth) return kPartRight;
        return midFort ? kPartMiddle : kPartBody;
    }
    default:
        return kPartBody;
    }
}

int Robot::collonLineCheck(const Vec2& origin, float angle, float&, float&)
{
    const Vec2 corner = getOrigin();
    if (corner.x > kBeamGateLeft || corner.y > kBeamGateBottom || getPositionX() < -halfWidth) return 0;
    const Vec2 p = origin - corner;
    const float slope = maths::tan(degreesToRadians(angle));
    for (const Rect& box : collonRects)
        if (lineCrosses(box, p, angle, slope)) return 1;
    return 0;
}

// The beam is the line x - p.x = slope * (y - p.y), both ways from p; a
// near-vertical beam only reaches up from its origin.
bool Robot::lineCrosses(const Rect& h, const Vec2& p, float angle, float slope) const
{
    auto yAt = [&](float x) { return (x - p.x) / slope + p.y; };
    if (angle < -kNearVertical) return h.getMinY() < yAt(h.getMinX()) && h.getMaxY() > yAt(h.getMaxX());
    if (angle > kNearVertical) return h.getMinY() < yAt(h.getMaxX()) && h.getMaxY() > yAt(h.getMinX());
    return h.getMinX() < p.x && p.x < h.getMaxX() && h.getMaxY() > p.y;
}

bool Robot::ActObjCheck(ActObj* slot, const Vec2& from, bool& bodyTaken, bool& leftTaken, bool& midTaken,
                        bool& rightTaken)
{
    const Vec2& at = getPosition();
    if (!slot || at.x < 0 || at.x > kDesignWidth || at.y < 0 || at.y > kDesignHeight || !alive || !isRunning())
        return false;
    const float reach = static_cast<float>(ActObj::kFreeDistanceSq);
    float best = kNothingChosen;
    int chosen = ActObj::kNoPart;
    if (!bodyTaken) {
        best = from.distanceSquared(at);
        if (best < reach) chosen = kPartBody;
    }
    // A turret wins only when strictly closer; its mount counts even after it was shot away.
    const bool pair = sizeType == 2 || sizeType == 3, middle = sizeType == 1 || sizeType == 3;
    const struct {
        int part;
        bool offered;
    } turrets[] = {{kPartLeft, pair && !leftTaken}, {kPartMiddle, middle && !midTaken}, {kPartRight, pair && !rightTaken}};
    const Vec2 corner = getOrigin();
    for (const auto& t : turrets) {
        if (!t.offered) continue;
        float d = from.distanceSquared(corner + getFortPos(t.part));
        if (d < best) {
            best = d;
            chosen = t.part;
        }
    }
    // A slot keeps what it has unless this part is strictly closer.
    if (chosen == ActObj::kNoPart || best >= reach || static_cast<float>(slot->getDistanceSq()) <= best) return false;
    slot->setDistanceSq(static_cast<int>(best));
    slot->setTarget(this);
    slot->setPart(chosen);
    bool* taken[] = {&bodyTaken, &leftTaken, &midTaken, &rightTaken};
    *taken[chosen + 1] = true;
    return true;
}
