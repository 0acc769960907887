#pragma once
#include "battle/GameTypes.h"
#include "player/EffectSprite.h"

// A living unit: life, strength and what it is doing, plus a drop shadow, a
// darkened copy that sits 30 points down-left (scaled with the unit) and
// mirrors its animations, tag, scale and visibility.
class ActionSprite : public EffectSprite {
public:
    /// Shadow offset at scale 1.
    static constexpr float kShadowOffset = 30;

    /// Does nothing and reports success: the hero takes damage through beDamage.
    virtual bool hurtWithDamage(float damage, int a, int b, int c);
    /// Plays from `list` from now on, and so does the shadow (both retain it).
    virtual void updateAnimationList(AnimationList* list);
    using EffectSprite::init;
    /// Sets up sprite and shadow; a touch-driven unit's shadow goes to the lower layer, a rider's onto the hero.
    virtual bool init(engine::SpriteFrame* frame, bool isTouch);

    virtual _ActionState getActionState() const { return actionState; }
    virtual void setActionState(_ActionState state) { actionState = state; }
    virtual int getLevel() const { return level; }
    virtual void setLevel(int l) { level = l; }
    virtual float getLifePoints() const { return lifePoints; }
    virtual void setLifePoints(float life) { lifePoints = life; }
    virtual float getLifeTotalPoints() const { return lifeTotalPoints; }
    virtual void setLifeTotalPoints(float life) { lifeTotalPoints = life; }
    virtual float getDamage() const { return damage; }
    virtual void setDamage(float d) { damage = d; }
    virtual bool getIsTouch() const { return isTouch; }
    virtual void setIsTouch(bool touch) { isTouch = touch; }

    /// Plays animation i on the sprite and on its shadow at the same moment.
    void playByIndex(int i) override;
    using EffectSprite::setPosition;
    /// The shadow follows at the shadow offset.
    void setPosition(const engine::Vec2& p) override;
    /// The shadow scales too, and its offset with it.
    void setScale(float s) override;
    void setVisible(bool visible) override;
    void setTag(int tag) override;
    /// The shadow, or null before init.
    EffectSprite* getShadow() const { return shadow; }
    void update(float) override {}

protected:
    explicit ActionSprite(BulletDelegate* delegate = nullptr) : EffectSprite(delegate) {}
    ~ActionSprite() override;

    _ActionState actionState = kActionNormal;
    int level = 0;
    float lifePoints = 100;
    float lifeTotalPoints = 100;
    float damage = 0;
    bool isTouch = true;
    EffectSprite* shadow = nullptr;
    float shadowOffsetX = kShadowOffset, shadowOffsetY = kShadowOffset;
};
