#pragma once
#include "projectiles/BullBase.h"

// The hero's straight shot: it flies up and off the top of the screen. Kinds
// 1 and 2 (the side cannons) swell in and burst on a hit; kind 0 vanishes on
// a hit; the big slay-attack shots 31 and 32 fly on through everything.
class Bull0 : public BullBase {
public:
    /// Where every hero shot flies to.
    static constexpr float kTopY = 850;

    /// A shot of `kind` at (x, y); `delegate` may be null (the menu's preview). Null when the frame is missing.
    static Bull0* create(BulletDelegate* delegate, int kind, float x, float y);

    /// A hit: kind 0 vanishes, kind 1 bursts, any other kind flies on.
    void toDead() override;

protected:
    explicit Bull0(BulletDelegate* delegate) : BullBase(delegate) {}
    bool initNode(int kind, float x, float y);
};
