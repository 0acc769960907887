// Reduced flashing and clear bullets change only what is drawn: the same
// battle, seeded alike, plays out exactly the same with them on or off.
#include <string>
#include <vector>

#include "battle/BattleCodes.h"
#include "engine/base/Random.h"
#include "game/battle/BattleFixture.h"
#include "persistence/GameSettings.h"
#include "player/Hero.h"

using namespace engine;

namespace {

class DisplayOptionsTest : public BattleTest {
protected:
    void TearDown() override
    {
        GameSettings::shared().resetToDefaults();
        BattleTest::TearDown();
    }

    // What the battle did: score, kills, effects by kind, bullets in flight and the plane's place.
    std::string play(bool calm, bool clear)
    {
        GameSettings::shared().resetToDefaults();
        GameSettings::shared().setReducedFlashing(calm);
        GameSettings::shared().setClearBullets(clear);
        seedRandom(7);
        startBattle(0);
        layer->holdLevelScript(false);
        Hero* hero = layer->getHero();
        std::string out;
        for (int second = 0; second < 40; ++second) {
            // The plane weaves across the bottom of the screen, under fire.
            hero->setPosition(120 + 240 * static_cast<float>(second % 2), 150);
            hero->setInvulnerable(false);
            runSeconds(1);
            out += std::to_string(layer->getScore()) + "/" + std::to_string(layer->getKills()) + "/" +
                   std::to_string(layer->getEnemyBullets().size()) + " ";
        }
        for (int kind = 0; kind <= hit::kLast; ++kind) out += std::to_string(layer->getHitEffectsShown(kind)) + ",";
        heroFlashes = layer->getHitEffectsShown(hit::kHeroFlash);
        endBattle();
        return out;
    }
    int heroFlashes = 0;
};

} // namespace

TEST_F(DisplayOptionsTest, TheBattlePlaysTheSameWithEveryDisplayOption)
{
    std::string asAlways = play(false, false);
    EXPECT_GT(heroFlashes, 2) << "the plane was hit and flashed, a few times";
    EXPECT_EQ(play(true, false), asAlways) << "reduced flashing";
    EXPECT_EQ(play(false, true), asAlways) << "clear bullets";
    EXPECT_EQ(play(true, true), asAlways) << "both";
}
