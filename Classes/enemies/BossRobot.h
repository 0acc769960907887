#pragma once
#include <string>
#include <vector>

#include "enemies/Robot.h"

class Bull4;
class Bull5;
class BullBase;
class JoniyNode;

/// Turret part indices in the order patterns 2, 3 and 4 pick them: middle, left, right.
extern const int robotPIndex[3];

// The turret ship the level script releases between formation waves. It
// flies in from above and then keeps a schedule of its own: it slides from
// one half of the screen to the other and, in between, runs fire patterns
// taken in turn from the list of pattern codes the script bought for it
// (aimed volleys, rings, bursts, fans, curtains, spirals, a spark field and
// chain lightning). A pattern runs as a series of steps with its own pauses
// and ends by calling changeStatus. While it changes patterns its turrets
// stream plain shots straight down. Once it has been through its whole list
// it holds its fire until the battle sees none of its bullets left.
//
// Schedule states: 0 entering, 1 between patterns, 2 firing, 3 recentring
// (before chain lightning, which only starts with the boss at x = 240).
class BossRobot : public Robot {
public:
    /// Schedule states.
    static constexpr int kEntering = 0, kBetween = 1, kFiring = 2, kRecentring = 3;
    /// Pattern codes run 0..kLastPattern.
    static constexpr int kLastPattern = 17;
    /// Slides run at this speed, in points per second.
    static constexpr float kSlideSpeed = 60;
    /// Chain lightning starts only with the boss standing here.
    static constexpr float kCentreX = 240;

    /// A boss showing `frameName`, or null if the frame is missing. The int after the delegate is not used.
    static BossRobot* createRobot(const std::string& frameName, BulletDelegate* delegate, int unused, int bullType,
                                  int enemyType, int sizeType);

    /// Wait before the next schedule step (the level script may delay the entry with it).
    virtual float getDelayTimeo() const { return delayTimeo; }
    virtual void setDelayTimeo(float d) { delayTimeo = d; }

    /// Appends a pattern code to the firing order; the first code added is the first to run.
    void addNewBullet(int code);
    /// Starts a slide to x at a random height (500..700) at kSlideSpeed; returns its duration.
    float toMoveTo(float x);
    /// The end of a slide.
    void changeMoveStatus();
    /// The end of a pattern: between patterns, counters cleared, no wait.
    void changeStatus();
    /// One step of the pattern `bullType`.
    void toFire(float dt);

    /// The ship's own step, then the turret stream (between patterns) and the schedule.
    void update(float dt) override;
    /// Ignored while entering; otherwise the ship's part-wise damage.
    void beDamage(float damage, int part) override;

    // --- state, for the level script, traces and tests --------------------
    int getBossStatus() const { return bossStatus; }
    int getStepCount() const { return stepCount; }
    float getBossTimer() const { return bossTimer; }
    float getAngleAcc() const { return angleAcc; }
    bool getIsMoving() const { return isMoving; }
    bool getMoveAfterStep() const { return moveAfterStep; }
    const engine::PooledVector<int>& getBulletList() const { return bulletList; }
    int getBulletIndex() const { return bulletIndex; }
    Bull4* getLightning() const { return lightning; }
    Bull5* getChainLightning() const { return chainLightning; }
    JoniyNode* getEmitter() const { return emitter; }
    /// The bottom centre of the hull, where most patterns fire from.
    engine::Vec2 bottomCentre() const;

protected:
    explicit BossRobot(BulletDelegate* delegate);
    ~BossRobot() override;

    // The fire patterns, by the code that runs them (BossRobotPatterns.cpp).
    void fireBullet0(int type);           // 0, 1: aimed volleys from every turret
    void fireBullet14();                  // 2: a ring falling from one turret
    void fireBullet13();                  // 3: aimed triples from the middle and right turrets
    void fireBullet4(int type);           // 4: gather and burst
    void fireBullet27();                  // 5: four falling streams
    void fireBullet12();                  // 6: heart and circle paths
    void fireBullet5(float dt);           // 7: the spark field
    void fireBullet2();                   // 8: rings of twenty from the emitter
    void fireBullet6(int type, float dt); // 9: chain lightning
    void fireBullet3(int type);           // 10: a star turning one way, then the other
    void fireBullet26();                  // 11: a sweep from right to left
    void fireBullet1();                   // 12: rings of ten fast shots
    void fireBullet23(int type);          // 13, 14: fans at the hero
    void fireBullet24(int type);          // 15, 16: closing and opening curtains
    void fireBullet25();                  // 17: rain and side streams

private:
    void turretStream(float dt);
    void scheduleStep(float dt);
    void enterStep();
    void betweenStep();
    void firingStep(float dt);
    void recentreStep();
    void nextPattern();
    /// Starts a slide to somewhere on the other half; returns its duration.
    float slideToOtherHalf();
    bool hasTurret() const;

    // Pattern helpers (BossRobotPatterns.cpp).
    /// A turret's muzzle for this step, or false when that turret cannot fire now.
    bool muzzle(int part, bool burst, engine::Vec2& at);
    /// Gives a bullet the boss's marks and hands it to the battle; null is ignored.
    void handOver(BullBase* bullet);
    /// A plain bullet of `kind` falling straight from `from` to height `toY` over `seconds`.
    void dropBullet(int kind, const engine::Vec2& from, float toY, float seconds);
    void gatherAndBurst(const engine::Vec2& at);
    void fan(int count, float spread);
    /// The emitter at the bottom centre, shown (and restarted when it was hidden with `restart`).
    void emitterAtBottom(bool restart);
    /// Ends the pattern and hides the emitter.
    void endEmitterPattern();
    /// After a counted step of a pattern of `steps` steps: the last ends it (hiding the emitter if asked), the others wait `pause`.
    void countStep(int steps, float pause, bool hidesEmitter = false);

    float delayTimeo = 0;
    int bossStatus = kEntering;
    int stepCount = 0;
    float bossTimer = 0;
    float streamTimer = 0;
    float angleAcc = 0;
    bool isMoving = false;
    bool moveAfterStep = false;
    JoniyNode* emitter = nullptr; // counted; also glued to the boss as an effect
    Bull4* lightning = nullptr;   // counted
    Bull5* chainLightning = nullptr; // counted
    engine::PooledVector<int> bulletList; // pooled: every release brings new ships
    int bulletIndex = 0;
};
