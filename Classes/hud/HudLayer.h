#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class SimpleDPadDelegate;

// The battle HUD: score, coins, life, energy and the dialogs. It never
// changes the battle itself; every request goes through the battle layer's
// SimpleDPadDelegate, and the battle layer runs its frame step.
class HudLayer : public engine::Layer {
public:
    /// Super-attack purchases allowed in one battle.
    static constexpr int kSuperAttacksPerBattle = 5;

    /// A new HUD, autoreleased; null on failure.
    static HudLayer* create();
    bool init() override;

    virtual void setDelegate(SimpleDPadDelegate* d) { delegate = d; }
    SimpleDPadDelegate* getDelegate() const { return delegate; }
    /// Combo-point multiplier (1.3 with the faster-energy prop).
    virtual float getEneryAdd() const { return eneryAdd; }
    virtual void setEneryAdd(float factor) { eneryAdd = factor; }

    /// The HUD's frame step; the battle layer calls it first thing every frame, in every state.
    void update(float dt) override;
    /// Shows the battle's score.
    virtual void updateScore(int score);
    /// Shows the coin balance.
    virtual void updateMenoy(int money);
    /// The life percentage the life bar moves to.
    virtual void updateLeft(int percent);
    /// Feeds the combo counter from a hit (0 points) or the combo item.
    virtual void updateBatterNum(const engine::Vec2& point, int points);
    /// Spends one stored charge of the energy gauge; false when none is stored.
    virtual bool energyConsumption();
    /// Resets the HUD for a new try.
    virtual void clearData();
    /// The wiped-out announcement.
    virtual void showWipedTake();
    /// The not-enough-coins notice over the super-attack offer.
    virtual void showBuybsSure();
    /// Closes the offer after a successful purchase: the battle resumes and one use is gone.
    virtual void unShowBuybsSure();
    /// Pauses the battle (the pause button, or the application went to the background).
    virtual void pauseGame();
    /// The tutorial pages closed: the battle starts or resumes.
    virtual void helpOverGame();

    /// What the labels show, for tools and traces.
    int getShownScore() const { return shownScore; }
    int getShownMoney() const { return shownMoney; }
    float getLifeTarget() const { return lifeTarget; }
    int getBsLeft() const { return bsLeft; }
    /// Charges stored in the energy gauge (0..3).
    int getCellsFull() const { return cellsFull; }
    void setCellsFull(int cells);

protected:
    HudLayer() = default;

    SimpleDPadDelegate* delegate = nullptr;
    float eneryAdd = 1.0f;
    float comboTimer = 0;
    float energyTimer = 0;
    float overtakeTimer = 0;
    float overtakeInterval = 20;
    float lifeStepTimer = 0;
    int bsLeft = kSuperAttacksPerBattle;
    float lifeTarget = 100;
    int energy = 0;
    int cellsFull = 0;
    int shownScore = 0;
    int shownMoney = 0;
};
