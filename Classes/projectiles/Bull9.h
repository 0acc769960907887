#pragma once
#include "projectiles/BullBase.h"

// A boss bullet that traces a heart or an oval round a centre and then
// shoots off along the direction the path ended in.
class Bull9 : public BullBase {
public:
    /// The frame every path bullet shows, whatever its kind.
    static constexpr int kFrameKind = 13;

    /// A path bullet of `kind` round `centre`; `q` sets the path's length. Null when the frame is missing.
    static Bull9* create(int kind, const engine::Vec2& centre, float q, BulletDelegate* delegate);

    /// Where a bullet whose path of size `size` ended at step `lastStep` flies off to.
    static engine::Vec2 leavingPoint(int lastStep, int size);

    /// The unit step; once the path has run its steps, the bullet leaves.
    void update(float dt) override;

protected:
    explicit Bull9(BulletDelegate* delegate) : BullBase(delegate) {}
    bool initNode(int kind, const engine::Vec2& centre, float q);

    // The paths end by their own step count, not by their nominal duration,
    // so the flight off starts when the path action is gone.
    engine::Vec2 leaveTo;
    bool leaving = false;
};
