// A touch moves the plane in the very frame it comes in: a mouse drag pushed
// onto the window's event queue, read by the host's input at the start of a
// frame, shows the plane at its new place in that frame's drawn pixels, not
// one frame later.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "HostFixture.h"
#include "battle/GameLayer.h"
#include "engine/app/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "player/Hero.h"
#include "shell/DesignSize.h"

using namespace engine;

namespace {

// The entry shield has faded by then, so only the plane itself is drawn with it.
constexpr int kSettleFrames = 300;
// Channel differences below this are the same pixel.
constexpr int kSamePixel = 24;

// Rows of the frame looked at: around the plane, away from the sparks of its shots.
constexpr int kRowsAbove = 150, kRowsBelow = 150;
// Rows at the top of the plane's nose whose pixels give its column.
constexpr int kNoseRows = 3;

// The plane's nose as drawn: the top-most changed row near `around` and the
// middle of its changed pixels (the nose stays on the plane's centre line
// when it banks; its shadow and trailing flames lie lower).
struct Nose {
    bool found = false;
    int row = 0;
    double column = 0;
};

Nose noseIn(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height, int aroundRow)
{
    auto changed = [&](int x, int y) {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) >= kSamePixel;
    };
    Nose nose;
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, aroundRow - kRowsAbove); y < std::min(height, aroundRow + kRowsBelow); ++y) {
        if (nose.found && y >= nose.row + kNoseRows) break;
        for (int x = 0; x < width; ++x) {
            if (!changed(x, y)) continue;
            if (!nose.found) nose.row = y;
            nose.found = true;
            sum += x;
            ++count;
        }
    }
    if (count > 0) nose.column = sum / count;
    return nose;
}

} // namespace

class LatencyTest : public HostTest {
public:
    // Where the plane is drawn in the frame just run: that frame drawn again
    // (no time passing) without the plane, and the pixels that differ.
    Nose planeInFrame(const std::vector<uint8_t>& frame, int width, int height, Vec2 near)
    {
        Hero* hero = battleLayer()->getHero();
        hero->setVisible(false);
        std::vector<uint8_t> without;
        int w = 0, h = 0;
        Director::getInstance().captureNextFrame(&without, &w, &h);
        Director::getInstance().mainLoop(0);
        hero->setVisible(true);
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        return noseIn(frame, without, width, height, static_cast<int>(kDesignHeight - near.y));
    }

    void mouse(Uint32 type, Vec2 design)
    {
        SDL_Event e{};
        e.type = type;
        // The window shows the design screen one pixel a point, y down.
        int x = static_cast<int>(design.x), y = static_cast<int>(kDesignHeight - design.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
};

TEST_F(LatencyTest, ADragShowsThePlaneMovedInTheSameFramesPixels)
{
    ASSERT_NE(startBattle(), nullptr);
    GameLayer* layer = battleLayer();
    layer->holdLevelScript(true); // an empty sky: nothing else moves near the plane
    Hero* hero = layer->getHero();
    const Vec2 from(200, 300), by(60, 40);
    hero->setPosition(from);
    hero->setInvulnerable(true);
    frames(kSettleFrames);
    hero->setPosition(from);
    mouse(SDL_MOUSEBUTTONDOWN, from);
    frame();

    std::vector<uint8_t> before, after;
    int w = 0, h = 0;
    Director::getInstance().captureNextFrame(&before, &w, &h);
    frame();
    Nose was = planeInFrame(before, w, h, from);
    ASSERT_TRUE(was.found) << "the plane is drawn";

    mouse(SDL_MOUSEMOTION, from + by);
    Director::getInstance().captureNextFrame(&after, &w, &h);
    frame(); // the frame the drag comes in
    Nose is = planeInFrame(after, w, h, from);
    ASSERT_TRUE(is.found);

    EXPECT_NEAR(hero->getPositionX(), from.x + by.x, 1);
    EXPECT_NEAR(hero->getPositionY(), from.y + by.y, 1);
    // In pixels, one a point, y down: drawn where the drag put it, not where it was.
    EXPECT_NEAR(is.row - was.row, -by.y, 2) << "the nose's row";
    EXPECT_NEAR(is.column - was.column, by.x, 3) << "the nose's column";
}
