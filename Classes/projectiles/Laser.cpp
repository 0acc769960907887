#include "projectiles/Laser.h"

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

bool Laser::init() { return Node::init(); }
