#include "projectiles/Laser.h"

#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

const char* const kAtlas = "bullet/gameBullet00.png";
const char* const kSegmentFrame = "dz3.png";
// Segments stand on their bottom edge, centred on the beam's line.
constexpr Vec2 kSegmentAnchor(0.5f, 0);

} // namespace

Laser* Laser::create()
{
    auto* laser = new Laser();
    if (!laser->init()) {
        laser->release();
        return nullptr;
    }
    laser->autorelease();
    return laser;
}

bool Laser::init()
{
    if (!initWithFile(kAtlas, kSegments)) return false;
    // Without its frame the beam is an empty column: it still turns and hits,
    // it only shows nothing (the frame cache or the batch has said why).
    for (int k = 0; k < kSegments; ++k) {
        Sprite* segment = Sprite::createWithSpriteFrameName(kSegmentFrame);
        if (!segment) break;
        segment->setAnchorPoint(kSegmentAnchor);
        segment->setPosition(0, kSegmentHeight * static_cast<float>(k));
        addChild(segment, 0, kSegmentTag);
        if (segment->getParent() != this) break;
    }
    return true;
}

void Laser::update(float)
{
    for (Node* child : getChildren()) {
        if (child->getTag() != kSegmentTag) continue;
        float y = child->getPositionY() + kScrollStep;
        if (y >= kColumnLength) y -= kColumnLength;
        child->setPositionY(y);
    }
}
