#pragma once
#include "projectiles/BullBase.h"

// One of the four letter pieces of a pickup notice. The pieces appear above
// the hero, hop one after another in a wave and fly off the top.
class Tip : public BullBase {
public:
    /// Piece `index` (0..3) of the notice for item `kind`, over `at`. Null when the frame is missing.
    static Tip* create(int kind, int index, const engine::Vec2& at, BulletDelegate* delegate);

protected:
    explicit Tip(BulletDelegate* delegate) : BullBase(delegate) {}
    bool initNode(int kind, const engine::Vec2& at, int index);
};
