// Reduced flashing, judged from the drawn frames: over a battle that shows
// every large effect the game has (the low-life vignette, the boss warning
// banner, a chain of big explosions, the super attack and its screen bomb, the
// plane flashing as it is hit), no large part of the screen may flash more
// than three times in any second with the option on.
//
// Regions are 60 x 100 points (a sixty-fourth of the screen, smaller than
// what counts as a large area), laid every 30 x 50 points, so a flash
// anywhere is seen whole by one.
//
// A flash is a pair of opposite changes of a region's mean relative
// luminance by 0.1 or more, the darker side below 0.8 (as photosensitivity
// guidelines count them).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/BattleCodes.h"
#include "battle/WaningLayer.h"
#include "engine/app/Director.h"
#include "enemies/Robot.h"
#include "game/battle/BattleFixture.h"
#include "persistence/GameSettings.h"
#include "persistence/UserInfo.h"
#include "engine/ui/UIHelper.h"
#include "engine/base/Random.h"
#include "hud/HudLayer.h"
#include "player/Hero.h"

using namespace engine;

namespace {

constexpr int kBlockW = 30, kBlockH = 50;          // design points, the grid regions are laid on
constexpr int kBlocksX = 480 / kBlockW, kBlocksY = 800 / kBlockH;
constexpr int kRegionsX = kBlocksX - 1, kRegionsY = kBlocksY - 1;
constexpr int kRegions = kRegionsX * kRegionsY;      // 2 x 2 blocks each
constexpr float kChange = 0.1f;                      // a luminance step that counts
constexpr float kDarkBelow = 0.8f;
constexpr int kWindowFrames = 60;                    // one second
constexpr int kMostFlashesPerSecond = 3;

using Regions = std::array<float, kRegions>;

float linear(int channel)
{
    float c = static_cast<float>(channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// The mean relative luminance of every region of one frame.
Regions measure(const std::vector<uint8_t>& rgba, int width, int height)
{
    static std::array<float, 256> lut = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = linear(i);
        return t;
    }();
    std::array<double, kBlocksX * kBlocksY> blocks{};
    std::array<int, kBlocksX * kBlocksY> counts{};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            float lum = 0.2126f * lut[p[0]] + 0.7152f * lut[p[1]] + 0.0722f * lut[p[2]];
            int bx = std::min(kBlocksX - 1, x * kBlocksX / width), by = std::min(kBlocksY - 1, y * kBlocksY / height);
            blocks[static_cast<std::size_t>(by * kBlocksX + bx)] += lum;
            ++counts[static_cast<std::size_t>(by * kBlocksX + bx)];
        }
    Regions r{};
    for (int ry = 0; ry < kRegionsY; ++ry)
        for (int rx = 0; rx < kRegionsX; ++rx) {
            double sum = 0;
            int n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    auto i = static_cast<std::size_t>((ry + dy) * kBlocksX + rx + dx);
                    sum += blocks[i];
                    n += counts[i];
                }
            r[static_cast<std::size_t>(ry * kRegionsX + rx)] = n ? static_cast<float>(sum / n) : 0;
        }
    return r;
}

// The frames at which one region's luminance turned by a counted step.
std::vector<int> transitions(const std::vector<float>& lum)
{
    std::vector<int> at;
    if (lum.empty()) return at;
    int trend = 0;
    float lo = lum[0], hi = lum[0], extreme = lum[0];
    for (int t = 1; t < static_cast<int>(lum.size()); ++t) {
        float l = lum[static_cast<std::size_t>(t)];
        if (trend == 0) {
            lo = std::min(lo, l);
            hi = std::max(hi, l);
            if (l - lo >= kChange && lo < kDarkBelow) trend = 1;
            else if (hi - l >= kChange && l < kDarkBelow) trend = -1;
            if (trend != 0) {
                at.push_back(t);
                extreme = l;
            }
        } else if (trend > 0) {
            if (l > extreme) extreme = l;
            else if (extreme - l >= kChange && l < kDarkBelow) {
                at.push_back(t);
                trend = -1;
                extreme = l;
            }
        } else {
            if (l < extreme) extreme = l;
            else if (l - extreme >= kChange && extreme < kDarkBelow) {
                at.push_back(t);
                trend = 1;
                extreme = l;
            }
        }
    }
    return at;
}

struct Worst {
    int flashes = 0; // most flashes of one region in one second
    int region = -1;
    int frame = -1;  // where that second starts
};

Worst worstFlashing(const std::vector<Regions>& frames)
{
    Worst worst;
    for (int r = 0; r < kRegions; ++r) {
        std::vector<float> lum;
        lum.reserve(frames.size());
        for (const Regions& f : frames) lum.push_back(f[static_cast<std::size_t>(r)]);
        std::vector<int> turns = transitions(lum);
        for (std::size_t i = 0; i < turns.size(); ++i) {
            std::size_t j = i;
            while (j < turns.size() && turns[j] < turns[i] + kWindowFrames) ++j;
            int flashes = static_cast<int>(j - i) / 2;
            if (flashes > worst.flashes) worst = {flashes, r, turns[i]};
        }
    }
    return worst;
}

std::string describe(const Worst& w)
{
    char text[128];
    std::snprintf(text, sizeof text, "%d flashes in the second from frame %d in the region at (%d, %d)", w.flashes,
                  w.frame, (w.region % kRegionsX) * kBlockW, (w.region / kRegionsX) * kBlockH);
    return text;
}

class ReducedFlashingTest : public BattleTest {
protected:
    ReducedFlashingTest() : BattleTest(Backend::Offscreen) {}
    void TearDown() override
    {
        GameSettings::shared().resetToDefaults();
        BattleTest::TearDown();
    }

    void frame(std::vector<Regions>& out)
    {
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        Director::getInstance().captureNextFrame(&pixels, &w, &h);
        runFrames(1);
        ASSERT_FALSE(pixels.empty()) << "the offscreen frame is read back";
        out.push_back(measure(pixels, w, h));
    }
    void seconds(float s, std::vector<Regions>& out)
    {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) frame(out);
    }

    static constexpr int kBannerFrom = 150, kBannerTo = 360; // frames of the warning banner

    // One scripted battle; the frames as drawn.
    std::vector<Regions> playScriptedBattle()
    {
        std::vector<Regions> frames;
        startBattle(0);
        runSeconds(4.5f); // the entry and its shield are over
        Hero* hero = layer->getHero();
        hero->setPosition(240, 200);

        // Low life: the vignette round the screen.
        hud->updateLeft(20);
        seconds(2.5f, frames);

        // The boss warning banner across the middle of the screen.
        if (WaningLayer* banner = WaningLayer::create()) layer->addChild(banner, 1);
        seconds(3.5f, frames);

        // A release of big ships going down one after another, five a second.
        for (int i = 0; i < 10; ++i) {
            float x = 120 + 60 * static_cast<float>(i % 5), y = 480 + 40 * static_cast<float>(i % 3);
            layer->addHitEffect(Vec2(x, y), i % 2 ? hit::kThreeTurretShipDown : hit::kTurretShipDown);
            layer->addHitEffect(Vec2(x, y - 40), hit::kFlashBurst);
            seconds(0.2f, frames);
        }
        seconds(1.0f, frames);

        // The plane hit again and again.
        for (int i = 0; i < 20; ++i) {
            layer->addHitEffect(hero->getPosition() + Vec2(0, 30), hit::kHeroFlash);
            seconds(0.05f, frames);
        }

        // The super attack, bought, run to its end and its screen bomb.
        UserInfo::shareUserInfo()->money = 5000;
        layer->simpleDPadTouch(hudCommand::kBuySuperAttack);
        seconds(9.0f, frames);
        return frames;
    }
};

} // namespace

TEST_F(ReducedFlashingTest, NoRegionFlashesMoreThanThreeTimesASecondWithTheOptionOn)
{
    struct Run {
        bool calm;
        Worst whole, banner;
    } runs[] = {{false, {}, {}}, {true, {}, {}}};
    for (Run& run : runs) {
        seedRandom(1);
        GameSettings::shared().resetToDefaults();
        if (run.calm) GameSettings::shared().setReducedFlashing(true);
        std::vector<Regions> frames = playScriptedBattle();
        run.whole = worstFlashing(frames);
        run.banner = worstFlashing(std::vector<Regions>(frames.begin() + kBannerFrom, frames.begin() + kBannerTo));
        endBattle();
    }
    const Run& off = runs[0];
    const Run& on = runs[1];
    std::string both = "on: " + describe(on.whole) + "; off: " + describe(off.whole);
    EXPECT_LE(on.whole.flashes, kMostFlashesPerSecond) << both;
    EXPECT_LE(on.whole.flashes, off.whole.flashes) << both;
    EXPECT_EQ(on.banner.flashes, 0) << "the warning title holds still: " << describe(on.banner);
}

TEST_F(ReducedFlashingTest, TheMeterSeesTheFlashingItJudges)
{
    // A region pulsed between dark and bright five times a second is seen as
    // five flashes, twice a second as two; a change too small is none.
    struct Case {
        int perSecond;
        float bright;
        int flashes;
    } cases[] = {{5, 0.5f, 5}, {2, 0.5f, 2}, {5, 0.12f, 0}};
    for (const Case& c : cases) {
        std::vector<Regions> frames;
        for (int t = 0; t < 120; ++t) {
            Regions r{};
            r.fill(0.05f);
            bool lit = (t * c.perSecond * 2 / 60) % 2 == 1;
            r[10] = lit ? c.bright : 0.05f;
            frames.push_back(r);
        }
        EXPECT_EQ(worstFlashing(frames).flashes, c.flashes) << c.perSecond << " a second up to " << c.bright;
    }
}

TEST_F(ReducedFlashingTest, TheLowLifeVignetteHoldsStillWithTheOptionOn)
{
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced flashing" : "as the game always was");
        GameSettings::shared().resetToDefaults();
        if (calm) GameSettings::shared().setReducedFlashing(true);
        startBattle(0);
        runSeconds(1);
        hud->updateLeft(20);
        runSeconds(2); // the bar falls 5 points a tenth of a second
        Node* vignette = ui::helper::seekWidgetByTag(hud, HudLayer::kLowLifeTag);
        ASSERT_NE(vignette, nullptr);
        ASSERT_TRUE(vignette->isVisible());
        int lo = 255, hi = 0;
        for (int i = 0; i < 120; ++i) {
            runFrames(1);
            lo = std::min(lo, static_cast<int>(vignette->getOpacity()));
            hi = std::max(hi, static_cast<int>(vignette->getOpacity()));
        }
        if (calm) EXPECT_EQ(lo, hi) << "steady";
        else EXPECT_GT(hi - lo, 100) << "it pulses";
        endBattle();
    }
}
