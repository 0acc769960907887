#pragma once
#include "battle/GameTypes.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefVector.h"
#include "engine/scene/Sprite.h"

class JoniyNode;

// The sprite every unit on the battlefield is made of: enemy ships, bullets,
// pickups and, through the animated sprites, the hero itself. It knows where
// to put its nodes (the battle layer, through BulletDelegate), keeps itself
// inside the screen box, drags its glued particle effects along, and offers
// the two hit tests the combat steps use.
class EnemySpriteBase : public engine::Sprite {
public:
    /// Screen box: outside it a unit is hidden or, with outType, removed.
    static constexpr float kBoxMinX = -50, kBoxMaxX = 490, kBoxMinY = -50, kBoxMaxY = 800;

    /// Where this unit adds its nodes and hit effects (not owned).
    virtual BulletDelegate* getMpartent() const { return mpartent; }
    virtual void setMpartent(BulletDelegate* delegate) { mpartent = delegate; }
    /// True: leaving the screen box removes the unit; false: it is only hidden.
    virtual bool getOutType() const { return outType; }
    virtual void setOutType(bool remove) { outType = remove; }
    /// A free tag for the unit's owner.
    virtual int getNewTag() const { return newTag; }
    virtual void setNewTag(int tag) { newTag = tag; }
    /// True when the world point lies on the unit's content rectangle (edges included).
    virtual bool isCollon(const engine::Vec2& point);
    /// True when a box of rect's size (scaled, capped at 10 or 60 points a side) centred on point meets the unit.
    virtual bool isCollon(const engine::Rect& rect, const engine::Vec2& point, float scaleX, float scaleY, int kind,
                          bool isSmall);
    /// Marks the unit dead and takes it off its parent.
    virtual void toDead();

    /// Glues an emitter to the unit at its current offset; z < 0 goes below the play field, else above. Null is ignored.
    void addEffect(JoniyNode* emitter, int z);
    /// Cleared once, by toDead; callers skip dead units.
    bool isAlive() const { return alive; }
    void setAlive(bool on) { alive = on; }
    /// The hit rectangle in the unit's own space.
    const engine::Rect& getLocalRect() const { return localRect; }
    void setLocalRect(const engine::Rect& rect) { localRect = rect; }
    /// The effects still glued to the unit.
    const engine::RefVector<JoniyNode>& getEffects() const { return effects; }

    /// Moves glued effects along and applies the screen box.
    void update(float dt) override;
    /// Takes the content size as hit rectangle and starts the per-frame step.
    void onEnter() override;

protected:
    explicit EnemySpriteBase(BulletDelegate* delegate);
    ~EnemySpriteBase() override;

    void followEffects();
    void applyScreenBox();

    BulletDelegate* mpartent;
    bool outType = false;
    int newTag = 0;
    bool alive = true;
    engine::Rect localRect;
    engine::RefVector<JoniyNode> effects{1};
    float halfWidth = 0, halfHeight = 0;
};
