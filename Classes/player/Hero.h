#pragma once
#include <string>

#include "engine/base/RefVector.h"
#include "engine/platform/TouchDispatcher.h"
#include "player/ActionSprite.h"

namespace engine {
class ParticleSystem;
class Sprite;
class Touch;
} // namespace engine

// The player's plane. It follows the finger anywhere on the battlefield,
// leans into its moves, changes shape for the slay attack, is shielded for a
// while after it enters and after each revival, and explodes when its life
// runs out. A double tap asks the battle for the slay attack.
//
// The same class is the half-size wing plane that plane 2 carries: a rider
// on the hero that takes no touches and has no shield or flames of its own.
class Hero : public ActionSprite, public engine::TargetedTouchHandler {
public:
    /// Tag of the shield-pickup sequence.
    static constexpr int kShieldActionTag = 123456;
    /// Tags of the two engine flames the battle layer gives the hero.
    static constexpr int kFlameTags[2] = {1000, 1001};
    /// A drag step must exceed this on one axis to move the plane.
    static constexpr float kDragThreshold = 2;
    /// Two taps closer than this make a double tap.
    static constexpr float kDoubleTapWindow = 1.0f;
    /// After this long without a drag step the plane levels out.
    static constexpr float kLevelOutDelay = 0.1f;

    /// A hero showing the named frame; null if the frame is missing. `isTouch` false makes a rider.
    static Hero* createWithSpriteFrameName(const std::string& frameName, bool isTouch);

    /// Testing aid, off in the game: damage never takes the plane below 1 life.
    static bool undying;

    /// Back to life at full strength, shielded, at the start position.
    virtual void reLive();
    /// Takes damage unless shielded, not in play, or busy with a special attack.
    virtual void beDamage(float amount);
    /// Claims every touch; the first of two quick taps arms the double tap.
    bool onTouchBegan(engine::Touch* touch) override;
    /// Moves the plane by the finger's movement once it exceeds the drag threshold.
    void onTouchMoved(engine::Touch* touch) override;
    /// The finger is up: the next touch starts a new drag.
    void onTouchEnded(engine::Touch* touch) override;
    /// A cancelled touch ends the drag like a lifted finger.
    void onTouchCancelled(engine::Touch* touch) override;

    virtual int getHeroIndex() const { return heroIndex; }
    virtual void setHeroIndex(int index) { heroIndex = index; }
    /// Wing planes that mirror every animation the hero plays (not retained).
    virtual engine::RefVector<engine::Node>* getSlayList() const { return slayList; }
    virtual void setSlayList(engine::RefVector<engine::Node>* list) { slayList = list; }
    /// Wing plane: where its missile starts, relative to the hero's position.
    virtual float getXOff() const { return xOff; }
    virtual void setXOff(float x) { xOff = x; }
    virtual float getYOff() const { return yOff; }
    virtual void setYOff(float y) { yOff = y; }
    /// Wing plane: seconds since its last missile.
    virtual float getPTimeo() const { return pTimeo; }
    virtual void setPTimeo(float t) { pTimeo = t; }
    /// While set, new touches are ignored (the super attack flies the plane itself).
    virtual bool getIsMiddle() const { return isMiddle; }
    virtual void setIsMiddle(bool on) { isMiddle = on; }
    virtual float getDefense() const { return defense; }
    virtual void setDefense(float d) { defense = d; }

    /// Explodes: hidden, dead, hero explosion, and the battle starts dying.
    void toDead() override;
    /// Plays animation i on hero, shadow and wing planes; deforming dims the flames.
    void playByIndex(int i) override;
    /// The animation ended: flames back to full and banking may start again.
    void animationFinsh() override;

    /// An 8 s shield (4 s held, 4 s fading) from the shield pickup.
    void doInvulnerability();
    /// End of a shield period: the shield flag drops and the shield sprite goes.
    void delHoods(engine::Node* shieldSprite);
    /// Bank left, bank right, level out.
    void toLeft();
    void toRight();
    void toNomal();
    /// Change shape for the slay attack (or change back if already changed).
    void toDeform();
    void restoration();

    bool isInvulnerable() const { return invulnerable; }
    void setInvulnerable(bool on) { invulnerable = on; }
    bool isDeformed() const { return deformed; }
    bool isDragging() const { return dragging; }
    bool isAnimPlaying() const { return animPlaying; }
    /// Banking animation last started (2, 4, 6 or 8), -1 when level.
    int getTurnAnim() const { return turnAnim; }
    float getSinceTap() const { return sinceTap; }

    /// Taps, drag idling and levelling out (the touch-driven hero only).
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    Hero() = default;

private:
    engine::ParticleSystem* flame(int i) const;
    void setFlameRate(float rate);
    /// Adds a shield sprite that holds for `hold` s, fades for `fade` s and then ends the shield.
    engine::Sprite* addShield(float hold, float fade, int actionTag = -1);
    void addGlow();
    void playTurn(int index);

    int heroIndex = 0;
    engine::RefVector<engine::Node>* slayList = nullptr;
    float xOff = 0, yOff = 0;
    float pTimeo = 0;
    bool isMiddle = false;
    float defense = 0;

    bool deformed = false;
    bool invulnerable = false;
    bool dragging = false;
    engine::Vec2 lastTouch;
    float sinceTap = 100;
    float idleTime = 0;
    bool animPlaying = false;
    int turnAnim = -1;
};
