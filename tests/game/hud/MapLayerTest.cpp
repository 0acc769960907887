#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/app/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/MapLayer.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using engine::Sprite;
using engine::SpriteBatchNode;
using engine::SpriteFrameCache;
using engine::TextureCache;
using testing_support::TempDir;

namespace {

// Scenery frames of one sheet: four 16 x 16 variants for each of its two maps.
std::string sheetPlist(const std::string& texture, int firstMap)
{
    // Frame names are map number, "t" and variant, such as "3t2.png". Both maps of a sheet point
    // at the same four rectangles, since the sheet is only 64 x 16; tests tell maps apart by frame
    // name, not by pixels.
    std::string frames;
    for (int map = firstMap; map < firstMap + 2; ++map)
        for (int v = 0; v < 4; ++v) {
            // The doubled braces are literal text of the rectangle format: variant 3 gives
            // {{48,0},{16,16}}, the last quarter of the 64-wide sheet.
            std::string rect = "{{" + std::to_string(16 * v) + ",0},{16,16}}";
            frames += "<key>" + std::to_string(map) + "t" + std::to_string(v) + ".png</key><dict>"
                      "<key>frame</key><string>" + rect + "</string>"
                      "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                      "<key>sourceColorRect</key><string>{{0,0},{16,16}}</string>"
                      "<key>sourceSize</key><string>{16,16}</string></dict>";
        }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" + frames + "</dict>"
           "<key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" + texture + "</string>"
           "<key>size</key><string>{64,16}</string></dict></dict></plist>\n";
}

// The art of all eight maps, small but at the sizes the layout relies on.
// Maps 4 and 6 have no transition image, as in the game's art.
void writeMapArt(const TempDir& dir)
{
    for (int m = 0; m < 8; ++m) {
        // The largest value is 30 * 7 = 210, so the cast to eight bits loses nothing, and each map
        // gets its own colour.
        auto shade = static_cast<uint8_t>(30 * m);
        // A height of 800 matches the screen height that expectSeamless() demands. Two such images
        // make the 1600-point jump that the wrap test counts on.
        testing_support::writeSolidPng(dir.file("map/m" + std::to_string(m) + ".jpg"), 480, 800,
                                       {shade, 80, 120, 255});
        // Map 7 has no successor, so the m < 7 test also keeps a name like m7-8.jpg from being
        // written. The height of 400 is what puts a new map 400 points higher when a transition
        // image lies below it.
        if (m < 7 && m != 4 && m != 6)
            testing_support::writeSolidPng(
                dir.file("map/m" + std::to_string(m) + "-" + std::to_string(m + 1) + ".jpg"), 480, 400,
                {200, shade, 40, 255});
    }
    // Sheet 0 is the one PNG among the sheets; the other three are JPEGs, which carry no alpha
    // channel. The blend mode expected for a scenery layer depends on this difference.
    testing_support::writeSolidPng(dir.file("map/sceneMap0.png"), 64, 16, {0, 255, 0, 255});
    dir.write("map/sceneMap0.plist", sheetPlist("sceneMap0.png", 0));
    for (int s = 1; s < 4; ++s) {
        std::string n = std::to_string(s);
        testing_support::writeSolidPng(dir.file("map/sceneMap" + n + ".jpg"), 64, 16, {255, 0, 0, 255});
        // Sheet s serves maps 2s and 2s + 1, so sheet 3 holds the frames of maps 6 and 7.
        dir.write("map/sceneMap" + n + ".plist", sheetPlist("sceneMap" + n + ".jpg", 2 * s));
    }
}

// The length is compared first because the subtraction is unsigned: a tail longer than the string
// would wrap round to a huge offset and make compare() throw.
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The file a sprite's image was loaded from ("" for none).
std::string imageOf(const Sprite* s)
{
    // Texture keys may hold the full path, which differs with every temporary directory. Cutting
    // at the last "map/" turns something/map/m0.jpg into map/m0.jpg, and a key without that part
    // is returned whole.
    if (!s || !s->getTexture()) return "";
    const std::string& key = s->getTexture()->getKey();
    auto at = key.rfind("map/");
    return at == std::string::npos ? key : key.substr(at);
}

// Looks the texture up without loading it, so asking doesn't change the answer of a later check.
bool cached(const std::string& file) { return TextureCache::getInstance().textureForKey(file) != nullptr; }

std::string mapFile(int m) { return "map/m" + std::to_string(m) + ".jpg"; }
// transitionFile(2) is "map/m2-3.jpg". For maps 4 and 6 it names an image that doesn't exist,
// which lets the tests assert that it isn't cached.
std::string transitionFile(int from) { return "map/m" + std::to_string(from) + "-" + std::to_string(from + 1) + ".jpg"; }

// Fixture for the tests below. The art is shared by the whole suite, while the resource root, the
// stage and the layer are set up anew for each test.
class MapLayerTest : public testing_support::EngineTest {
protected:
    static void SetUpTestSuite()
    {
        // Written once for the suite, as the tests read these images and don't alter them.
        art = new TempDir();
        writeMapArt(*art);
    }
    static void TearDownTestSuite()
    {
        delete art;
        art = nullptr;
    }

    void SetUp() override
    {
        EngineTest::SetUp();
        // The root has to be in place before freshStage(), which loads map/sceneMap0.plist by a
        // relative name.
        root.emplace(art->path());
        freshStage();
    }
    void TearDown() override
    {
        // The base class tears down first, while the resource root still stands; the root goes
        // last, in the reverse order of SetUp().
        EngineTest::TearDown();
        root.reset();
    }

    // An empty battle screen with the first map's scenery frames loaded, as
    // the battle scene's preloading leaves it.
    void freshStage()
    {
        // Tables of cases call this again between rows, so a row must not inherit the layers,
        // textures or frames of the one before. Layer pointers from before the call are no longer
        // usable.
        engine::Director::getInstance().reset();
        // Scenery is placed at random, so the seed is fixed to make a failure repeatable. The
        // checks use ranges rather than the positions this seed happens to give.
        engine::seedRandom(2024);
        scene = startScene();
        SpriteFrameCache::getInstance().addSpriteFramesWithFile("map/sceneMap0.plist");
    }

    MapLayer* addMap(int startMap = 0)
    {
        MapLayer* map = MapLayer::create();
        // The index is set after create() has built the layer with map 0's images, so a layer
        // started at map 4 still shows m0.jpg until its first change.
        map->setMapIndex(startMap);
        scene->addChild(map, -6);
        return map;
    }

    // Runs frames until `done` holds (checking the images tile the screen
    // after every frame); false if it never does.
    bool runUntil(MapLayer* map, const std::function<bool()>& done, int maxFrames = 3000)
    {
        // The condition is tested before a frame is run, so one that already holds costs no frame.
        // 3000 frames are 50 seconds at 60 a second, enough for 15000 points at the normal speed
        // of 300.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            runFrames(1);
            expectSeamless(map);
            // A fatal assertion in expectSeamless() leaves just that function. Stopping here keeps
            // one broken frame from being reported again for thousands of frames.
            if (::testing::Test::HasFailure()) return false;
        }
        // Catches a condition that became true in the very last frame, after the loop's final
        // check.
        return done();
    }

    // The background images stack edge to edge and cover the whole screen.
    static void expectSeamless(const MapLayer* map)
    {
        // One image's vertical extent, from its position to its position plus its height, which
        // takes the position as the bottom edge.
        struct Span {
            const char* name;
            float bottom, top;
        };
        std::vector<Span> spans;
        auto add = [&spans](const char* name, const Sprite* s) {
            // The transition image exists only during a change, so a null sprite is left out
            // rather than counted as a gap.
            if (s) spans.push_back({name, s->getPositionY(), s->getPositionY() + s->getContentSize().height});
        };
        add("front", map->getFrontMap());
        add("back", map->getBackMap());
        add("transition", map->getTransitionMap());
        // Front and back swap places as they wrap, so the images are ordered by height before
        // neighbours are compared. For example, front at -100..700 and back at 700..1500 pass: the
        // lowest starts below 0, the highest ends above 800 and the edges meet.
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.bottom < b.bottom; });
        std::string layout;
        for (const Span& s : spans)
            layout += std::string(s.name) + " " + std::to_string(s.bottom) + ".." + std::to_string(s.top) + "  ";
        ASSERT_FALSE(spans.empty());
        EXPECT_LE(spans.front().bottom, 0.0f) << layout;
        EXPECT_GE(spans.back().top, 800.0f) << layout;
        // Positions are sums of many small float steps, hence a tolerance of a hundredth of a
        // point instead of equality.
        for (std::size_t i = 1; i < spans.size(); ++i)
            EXPECT_NEAR(spans[i].bottom, spans[i - 1].top, 0.01f) << layout;
    }

    // Static because it outlives single tests: made in SetUpTestSuite() and deleted in
    // TearDownTestSuite().
    static TempDir* art;
    // Optional so that it can be dropped and set up again in mid-test, as the test on the game's
    // own art does.
    std::optional<testing_support::ScopedResourceRoot> root;
    // Replaced by every freshStage(), and not owned here.
    engine::Scene* scene = nullptr;
};

TempDir* MapLayerTest::art = nullptr;

} // namespace

TEST_F(MapLayerTest, SpeedEasesTowardsItsTarget)
{
    struct Case {
        const char* name;
        int target;       // set after settling at 300; 0 keeps the start-up easing
        std::vector<int> speeds;
    };
    // The figures follow one rule: in frame n the speed moves by n sixtieths of the whole
    // difference, loses its fraction, and stops at the target. From 10 to 300 the unit is 290 / 60
    // = 4.83, so 10 + 4.83 gives 14, 14 + 9.67 gives 23 and 23 + 14.5 gives 37. In the eleventh
    // frame 271 + 53.17 would pass 300 and is held there.
    const Case cases[] = {
        {"entering the stage, 10 to 300", 0, {14, 23, 37, 56, 80, 109, 142, 180, 223, 271, 300, 300}},
        {"slowed before a boss, 300 to 30", 30, {295, 286, 272, 254, 231, 204, 172, 136, 95, 50, 30, 30}},
        {"after the warning, 300 to 500", 500, {303, 309, 319, 332, 348, 368, 391, 417, 447, 480, 500, 500}},
        {"super attack, 300 to 900", 900, {310, 330, 360, 400, 450, 510, 580, 660, 750, 850, 900, 900}},
        {"back to normal, 300 to 300", 300, {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStage();
        MapLayer* map = addMap();
        if (c.target) {
            // The start-up easing takes 11 frames, so 20 leave the layer settled at 300, where the
            // remaining rows begin.
            runFrames(20);
            ASSERT_EQ(map->getMoveSpeed(), 300);
            map->updateSpeed(c.target);
        }
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            runFrames(1);
            seen.push_back(map->getMoveSpeed());
        }
        // The whole curve is compared at once, so a failure prints every speed and shows where the
        // easing went astray.
        EXPECT_EQ(seen, c.speeds);
    }
}

TEST_F(MapLayerTest, ASpeedChangeMidwayRestartsTheEasing)
{
    MapLayer* map = addMap();
    runFrames(5); // 80 points a second, easing to 300
    ASSERT_EQ(map->getMoveSpeed(), 80);
    map->updateSpeed(30);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        runFrames(1);
        seen.push_back(map->getMoveSpeed());
    }
    // Step 50 (80 - 30), growing from nothing again: 80 - 0.83, - 1.67, - 2.5 ...
    EXPECT_EQ(seen, (std::vector<int> {79, 77, 74, 70}));
}

// Follows the front image through several wraps and predicts its position from the speed of the
// same frame, so a lost or doubled step shows up at once.
TEST_F(MapLayerTest, BackgroundWrapsWithoutASeam)
{
    struct Case {
        const char* name;
        int speed;
        int frames;
    };
    const Case cases[] = {
        {"normal", 300, 600},
        {"super attack", 900, 400},
        {"slow", 30, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStage();
        MapLayer* map = addMap();
        // Given before the first frame, so the easing runs from the starting speed of 10 straight
        // to the row's speed.
        map->updateSpeed(c.speed);
        float lastY = map->getFrontMap()->getPositionY();
        int wraps = 0;
        for (int i = 0; i < c.frames; ++i) {
            runFrames(1);
            float y = map->getFrontMap()->getPositionY();
            // The speed is read after the frame, because the easing updates it in the same frame
            // that moves the images.
            float moved = map->getMoveSpeed() * testing_support::kFrame;
            // Scrolling only lowers the image, so a rise can only be a wrap. From -797 with 5
            // points moved it reaches -802 and reappears at 798; the overshoot of 2 is kept,
            // otherwise a gap would open at the seam.
            if (y > lastY) {
                ++wraps;
                // It went below -800 and came back 1600 higher.
                EXPECT_NEAR(y, lastY - moved + 1600, 0.01f);
                EXPECT_GT(y, 0);
                EXPECT_LE(lastY - moved, -800);
            } else {
                EXPECT_NEAR(y, lastY - moved, 0.01f);
            }
            expectSeamless(map);
            lastY = y;
        }
        EXPECT_EQ(imageOf(map->getFrontMap()), "map/m0.jpg");
        EXPECT_EQ(imageOf(map->getBackMap()), "map/m0.jpg");
        // At a speed of 30, 200 frames scroll about 100 points, far short of a wrap, so that row
        // checks plain movement alone.
        if (c.speed >= 300) {
            EXPECT_GE(wraps, 2);
        }
        EXPECT_EQ(map->getMapIndex(), 0);
        EXPECT_FALSE(map->isChangeSceneIng());
    }
}

// Takes every possible change on its own, each from a fresh stage, and checks the state at each
// step: requested, loaded, switched and finished.
TEST_F(MapLayerTest, MapChangesLoadTwoOrThreeImagesAtTheNextFrameBoundary)
{
    struct Case {
        int from;
        bool transition;
        const char* sheet;
        bool additive;
    };
    // An even starting map leads to an odd one on the same sheet, while an odd one leads to the
    // next sheet: from 2 to 3 stays on sheet 1, from 3 to 4 needs sheet 2.
    const Case cases[] = {
        {0, true, "map/sceneMap0.png", false}, {1, true, "map/sceneMap1.jpg", true},
        {2, true, "map/sceneMap1.jpg", true},  {3, true, "map/sceneMap2.jpg", true},
        {4, false, "map/sceneMap2.jpg", true}, {5, true, "map/sceneMap3.jpg", true},
        {6, false, "map/sceneMap3.jpg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from map " + std::to_string(c.from));
        freshStage();
        MapLayer* map = addMap(c.from);
        runFrames(20);

        map->toChangeMapScene();
        EXPECT_TRUE(map->isLoading());
        EXPECT_TRUE(map->isChangeSceneIng());
        // Must be read before a frame runs, as the next frame completes the loads. The count is
        // one lower where there is no transition image, which is the case from maps 4 and 6.
        EXPECT_EQ(TextureCache::getInstance().pendingAsyncLoads(), c.transition ? 3u : 2u);
        EXPECT_FALSE(map->getIsChange());

        runFrames(1); // the loads are in at the start of the next frame
        EXPECT_FALSE(map->isLoading());
        EXPECT_TRUE(map->getIsChange());
        EXPECT_EQ(map->getTargetSpeed(), 500);
        EXPECT_TRUE(cached(mapFile(c.from + 1)));
        EXPECT_TRUE(cached(c.sheet));
        EXPECT_EQ(cached(transitionFile(c.from)), c.transition);
        EXPECT_TRUE(SpriteFrameCache::getInstance().hasSpriteFrame(std::to_string(c.from + 1) + "t0.png"));

        // Nothing switches before the front image wraps.
        float before = map->getFrontMap()->getPositionY();
        // The switch waits for the front image to leave the screen, so the new picture is put on
        // an image out of sight and the player doesn't see it change.
        ASSERT_TRUE(runUntil(map, [&] { return map->getMapIndex() == c.from + 1; }));
        float after = map->getFrontMap()->getPositionY();
        EXPECT_GT(after, before);
        EXPECT_TRUE(map->getIsChangeIng());
        EXPECT_FALSE(map->getIsChange());
        EXPECT_EQ(imageOf(map->getFrontMap()), mapFile(c.from + 1));
        // Map 0 is expected in every row, whatever the starting map, because create() drew the
        // layer before addMap() set the index.
        EXPECT_EQ(imageOf(map->getBackMap()), mapFile(0)) << "the rear still shows the old art";
        ASSERT_EQ(map->getTransitionMap() != nullptr, c.transition);
        if (c.transition) {
            EXPECT_EQ(imageOf(map->getTransitionMap()), transitionFile(c.from));
            // At 500 points a second a frame moves 8.33, so a plain wrap lands between about 792
            // and 800. With the 400-point transition image below it, the front lands near 1200
            // instead.
            EXPECT_GT(after, 800) << "the new map starts 400 points higher";
        }

        // The scenery made with the layer occupies slot A, so the new map's scenery is looked for
        // in B first.
        SpriteBatchNode* scenery = map->getSceneryB() ? map->getSceneryB() : map->getSceneryA();
        ASSERT_NE(scenery, nullptr);
        EXPECT_EQ(scenery->getTag(), c.from + 1);
        EXPECT_EQ(scenery->getChildrenCount(), 10u);
        EXPECT_TRUE(endsWith(scenery->getTexture()->getKey(), c.sheet));
        // Sheets 1 to 3 are JPEGs without alpha, so their frames are added to the background;
        // sheet 0 is a PNG and blends by its alpha.
        EXPECT_EQ(scenery->getBlendFunc() == engine::BlendFunc::additive(), c.additive);

        ASSERT_TRUE(runUntil(map, [&] { return !map->isChangeSceneIng(); }));
        EXPECT_EQ(imageOf(map->getBackMap()), mapFile(c.from + 1));
        EXPECT_FALSE(cached(mapFile(c.from))) << "the old map's image is dropped";
        EXPECT_FALSE(cached(transitionFile(c.from))) << "the transition image is dropped";
        // Time for the speed to ease from 500 back to 300, which takes 11 frames.
        runFrames(30);
        EXPECT_EQ(map->getMoveSpeed(), 300);
    }
}

// The hurry that brings the switch ends once the new map is in view: when the
// transition image comes below 500, or without one when the new front image
// comes below 400.
TEST_F(MapLayerTest, TheScrollCalmsDownAsTheNewMapComesIntoView)
{
    struct Case {
        int from;
        bool transition;
    };
    const Case cases[] = {{0, true}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from map " + std::to_string(c.from));
        freshStage();
        MapLayer* map = addMap(c.from);
        runFrames(20);
        map->toChangeMapScene();
        ASSERT_TRUE(runUntil(map, [&] { return map->getIsChangeIng(); }));
        ASSERT_EQ(map->getTargetSpeed(), 500);
        ASSERT_EQ(map->getTransitionMap() != nullptr, c.transition);
        // Read through a lambda because the position is needed before, during and after the loop,
        // and which image counts depends on the row.
        auto watched = [&] {
            return c.transition ? map->getTransitionMap()->getPositionY() : map->getFrontMap()->getPositionY();
        };
        const float calmBelow = c.transition ? 500 : 400;
        float last = watched();
        ASSERT_GE(last, calmBelow);
        for (int frame = 0; frame < 600 && map->getTargetSpeed() == 500; ++frame) {
            // Holds the position from before the frame that lowers the target. With 8.33 points a
            // frame, a pair such as 503 and 495 shows the target changed in the very frame that
            // crossed 500.
            last = watched();
            runFrames(1);
        }
        ASSERT_EQ(map->getTargetSpeed(), 300);
        EXPECT_GE(last, calmBelow) << "not a frame early";
        EXPECT_LT(watched(), calmBelow);
        // Calming down doesn't end the change: the old rear image has yet to be replaced.
        EXPECT_TRUE(map->getIsChangeIng());
    }
}

TEST_F(MapLayerTest, RequestsDuringAChangeOrAtTheLastMapAreIgnored)
{
    MapLayer* map = addMap(7);
    runFrames(5);
    map->toChangeMapScene();
    EXPECT_FALSE(map->isChangeSceneIng()) << "map 7 is the last";
    EXPECT_EQ(TextureCache::getInstance().pendingAsyncLoads(), 0u);

    // Map 7 was needed for the first half alone; the rest needs a map that has a successor.
    freshStage();
    map = addMap(0);
    runFrames(5);
    struct Phase {
        const char* name;
        std::function<bool()> reached;
    };
    // The phases are listed in the order a change passes through them, since runUntil() can only
    // go forward. The lambdas capture the map variable by reference and so see the layer just
    // added.
    const Phase phases[] = {
        {"loading", [&] { return map->isLoading(); }},
        {"ready", [&] { return map->getIsChange(); }},
        {"switching", [&] { return map->getIsChangeIng(); }},
        {"transition still showing",
         [&] { return !map->getIsChangeIng() && map->getTransitionMap() != nullptr; }},
    };
    map->toChangeMapScene();
    for (const Phase& p : phases) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(runUntil(map, p.reached));
        int index = map->getMapIndex();
        map->toChangeMapScene();
        // In the loading phase the three loads of the first request are still pending. A repeated
        // request must not add to them, nor start loads in the later phases.
        EXPECT_EQ(TextureCache::getInstance().pendingAsyncLoads(), &p == &phases[0] ? 3u : 0u);
        EXPECT_EQ(map->getMapIndex(), index);
        EXPECT_TRUE(map->isChangeSceneIng());
    }
    ASSERT_TRUE(runUntil(map, [&] { return !map->isChangeSceneIng(); }));
    map->toChangeMapScene();
    EXPECT_TRUE(map->isLoading()) << "idle again: the next change starts";
}

// Asks for the next change as soon as the layer is idle, so leftovers of one change would show up
// in the next. It ends by checking that the caches hold just the last map's art.
TEST_F(MapLayerTest, AJourneyThroughAllEightMaps)
{
    MapLayer* map = addMap();
    std::vector<int> switchFrames;
    int maxSpeed = 0;
    for (int frame = 0; frame < 20000 && map->getMapIndex() < 7; ++frame) {
        if (!map->isChangeSceneIng()) map->toChangeMapScene();
        int index = map->getMapIndex();
        runFrames(1);
        expectSeamless(map);
        if (::testing::Test::HasFailure()) return;
        maxSpeed = std::max(maxSpeed, map->getMoveSpeed());
        // The index is compared across a single frame, so a switch is recorded once.
        if (map->getMapIndex() != index) switchFrames.push_back(frame);
    }
    EXPECT_EQ(switchFrames.size(), 7u);
    EXPECT_EQ(maxSpeed, 500);
    // The index reaches 7 while the change is still under way. Asking earlier would be ignored for
    // being busy, which wouldn't prove that map 7 is the last.
    ASSERT_TRUE(runUntil(map, [&] { return !map->isChangeSceneIng(); }));
    map->toChangeMapScene();
    EXPECT_FALSE(map->isChangeSceneIng());

    // Only the last map's art is left in the cache.
    for (int m = 0; m < 7; ++m) {
        SCOPED_TRACE(m);
        EXPECT_FALSE(cached(mapFile(m)));
        EXPECT_FALSE(cached(transitionFile(m)));
    }
    EXPECT_TRUE(cached(mapFile(7)));
    EXPECT_FALSE(cached("map/sceneMap0.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance().hasSpriteFrame("0t0.png"));
    // Maps 6 and 7 share sheet 3, so it has to stay although map 6 is gone.
    EXPECT_TRUE(cached("map/sceneMap3.jpg"));
}

// Map 0 lines both screen edges: ten sprites take the four variants in turn, even ones on the left
// and odd ones on the right, five to a side.
TEST_F(MapLayerTest, EdgeSceneryOnEnteringTheStage)
{
    MapLayer* map = addMap();
    SpriteBatchNode* scenery = map->getSceneryA();
    ASSERT_NE(scenery, nullptr);
    EXPECT_EQ(map->getSceneryB(), nullptr);
    EXPECT_EQ(scenery->getTag(), 0);
    EXPECT_EQ(scenery->getZOrder(), 10);
    EXPECT_EQ(scenery->getBlendFunc(), engine::BlendFunc::alphaNonPremultiplied());
    ASSERT_EQ(scenery->getChildrenCount(), 10u);

    const int variants[] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
    float lastLeft = 0, lastRight = 0;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("tag " + std::to_string(1000 + i));
        auto* s = static_cast<Sprite*>(scenery->getChildByTag(1000 + i));
        ASSERT_NE(s, nullptr);
        bool right = variants[i] % 2 == 1;
        const std::string frame = "0t" + std::to_string(variants[i]) + ".png";
        EXPECT_TRUE(s->isFrameDisplayed(SpriteFrameCache::getInstance().getSpriteFrameByName(frame)));
        // The anchor sits on the screen edge, so the art reaches inward from x = 0 or x = 480
        // whatever its width.
        EXPECT_EQ(s->getAnchorPoint(), right ? engine::Vec2(1, 0.5f) : engine::Vec2(0, 0.5f));
        EXPECT_EQ(s->getPositionX(), right ? 480 : 0);
        // Each side climbs on its own, so the gap is measured from the last sprite on the same
        // side. With five steps of 200 to 300 points from 0, the topmost sits between 1000 and
        // 1500.
        float& last = right ? lastRight : lastLeft;
        float y = s->getPositionY();
        EXPECT_EQ(y, static_cast<float>(static_cast<int>(y))) << "whole points";
        EXPECT_GE(y - last, 200);
        EXPECT_LT(y - last, 301);
        last = y;
    }
    EXPECT_EQ(map->getLeftTop(), static_cast<int>(lastLeft));
    EXPECT_EQ(map->getRightTop(), static_cast<int>(lastRight));
}

TEST_F(MapLayerTest, EdgeSceneryScrollsThreeTimesFasterAndOnlyTheFirstFourComeBack)
{
    MapLayer* map = addMap();
    runFrames(20);
    SpriteBatchNode* scenery = map->getSceneryA();
    std::map<int, int> comebacks;
    for (int frame = 0; frame < 1200; ++frame) {
        // Keyed by tag, since the edge sprites carry tags 1000 to 1009 of their own.
        std::map<int, float> before;
        for (engine::Node* n : scenery->getChildren()) before[n->getTag()] = n->getPositionY();
        // Taken before the frame because a sprite that comes back is stacked on the top as it was,
        // and doing so may move that top.
        int leftTop = map->getLeftTop(), rightTop = map->getRightTop();
        runFrames(1);
        float d = map->getMoveSpeed() * testing_support::kFrame;
        for (engine::Node* n : scenery->getChildren()) {
            int tag = n->getTag();
            float y = n->getPositionY();
            if (y > before[tag]) {
                SCOPED_TRACE("tag " + std::to_string(tag) + " frame " + std::to_string(frame));
                ++comebacks[tag];
                // A sprite returns once its step would take it to -200 or lower. At a speed of 300
                // the step is 3 * 5 = 15 points.
                EXPECT_LE(before[tag] - 3 * d, -200);
                int top = (tag == 1000 || tag == 1002) ? leftTop : rightTop;
                EXPECT_GE(y, top + 200);
                EXPECT_LT(y, top + 301);
                EXPECT_GE(y, 1200) << "edge tops never sit below 1000";
            } else {
                EXPECT_NEAR(y, before[tag] - 3 * d, 0.01f);
            }
        }
    }
    EXPECT_EQ(scenery->getChildrenCount(), 10u) << "the current map keeps all its scenery";
    // 1200 frames of 15 points are 18000 points of scrolling, room for several rounds. A tag that
    // didn't come back is missing from the map and reads as 0.
    for (int tag = 1000; tag < 1004; ++tag) EXPECT_GE(comebacks[tag], 2) << tag;
    for (int tag = 1004; tag < 1010; ++tag) {
        EXPECT_EQ(comebacks[tag], 0) << tag;
        EXPECT_LT(scenery->getChildByTag(tag)->getPositionY(), -200) << tag;
    }
    EXPECT_GE(map->getLeftTop(), 1000);
    EXPECT_GE(map->getRightTop(), 1000);
}

TEST_F(MapLayerTest, OpenFieldSceneryComesBackWhileItsMapIsCurrent)
{
    MapLayer* map = addMap(1);
    runFrames(5);
    map->toChangeMapScene();
    ASSERT_TRUE(runUntil(map, [&] { return map->getMapIndex() == 2; }));
    SpriteBatchNode* scenery = map->getSceneryB();
    ASSERT_NE(scenery, nullptr);
    ASSERT_EQ(scenery->getTag(), 2);
    // Placed above the screen, then moved once in the frame of the switch.
    float moved = 3 * map->getMoveSpeed() * testing_support::kFrame;
    for (engine::Node* n : scenery->getChildren()) {
        EXPECT_EQ(n->getTag(), engine::Node::kInvalidTag);
        EXPECT_GE(n->getPositionX(), 40);
        EXPECT_LE(n->getPositionX(), 440);
        EXPECT_GE(n->getPositionY(), 1000 - moved);
        EXPECT_LE(n->getPositionY(), 1800 - moved);
    }
    int comebacks = 0;
    for (int frame = 0; frame < 900; ++frame) {
        std::vector<float> before;
        // These sprites share the invalid tag, so they are matched by their place in the child
        // list. That holds as long as no child is removed, which the count of 10 after the loop
        // confirms.
        for (engine::Node* n : scenery->getChildren()) before.push_back(n->getPositionY());
        runFrames(1);
        for (std::size_t i = 0; i < before.size(); ++i) {
            engine::Node* n = scenery->getChildren()[i];
            if (n->getPositionY() > before[i]) {
                ++comebacks;
                EXPECT_GE(n->getPositionY(), 1000);
                EXPECT_LE(n->getPositionY(), 1800);
                EXPECT_GE(n->getPositionX(), 40);
                EXPECT_LE(n->getPositionX(), 440);
            }
        }
    }
    EXPECT_EQ(scenery->getChildrenCount(), 10u);
    EXPECT_GE(comebacks, 10);
}

TEST_F(MapLayerTest, TheOldMapsSceneryLeavesOnceItHasScrolledAway)
{
    struct Case {
        int to;
        bool sheetDropped; // an even map starts a new sheet; the old one goes with the last sprite
        const char* goneFrame;
    };
    const Case cases[] = {
        {1, false, nullptr}, {2, true, "1t0.png"}, {3, false, nullptr}, {4, true, "3t0.png"},
    };
    MapLayer* map = addMap();
    runFrames(5);
    for (const Case& c : cases) {
        SCOPED_TRACE("to map " + std::to_string(c.to));
        map->toChangeMapScene();
        ASSERT_TRUE(runUntil(map, [&] { return map->getMapIndex() == c.to; }));
        SpriteBatchNode* a = map->getSceneryA();
        SpriteBatchNode* b = map->getSceneryB();
        ASSERT_TRUE(a && b);
        // The two slots take turns: the old map's scenery is in A for one change and in B for the
        // next, so the tags decide which is which.
        bool oldIsA = a->getTag() != c.to;
        SpriteBatchNode* current = oldIsA ? b : a;
        EXPECT_EQ(current->getTag(), c.to);
        EXPECT_EQ((oldIsA ? a : b)->getTag(), c.to - 1);
        // Copied into a string, as the texture it belongs to may be gone by the time it is looked
        // up.
        std::string oldSheet = (oldIsA ? a : b)->getTexture()->getKey();

        ASSERT_TRUE(runUntil(map, [&] { return !(oldIsA ? map->getSceneryA() : map->getSceneryB()); }));
        EXPECT_EQ(oldIsA ? map->getSceneryB() : map->getSceneryA(), current);
        // Going to map 1 the sheet stays, because maps 0 and 1 share it. Going to map 2 sheet 0
        // has no user left, and its frames such as 1t0.png leave with it.
        EXPECT_EQ(TextureCache::getInstance().textureForKey(oldSheet) == nullptr, c.sheetDropped);
        if (c.goneFrame) {
            EXPECT_FALSE(SpriteFrameCache::getInstance().hasSpriteFrame(c.goneFrame));
        }
        EXPECT_EQ(current->getChildrenCount(), 10u);
        ASSERT_TRUE(runUntil(map, [&] { return !map->isChangeSceneIng(); }));
        EXPECT_EQ(map->getChildrenCount(), 3u) << "two images and one scenery layer remain";
    }
}

TEST_F(MapLayerTest, ALayerGoneBeforeItsImagesArriveIsNotCalledBack)
{
    MapLayer* map = addMap();
    runFrames(5);
    map->toChangeMapScene();
    map->removeFromParent(); // the battle ends with the load in flight
    runFrames(2);
    EXPECT_EQ(TextureCache::getInstance().pendingAsyncLoads(), 0u);

    // A layer still alive off stage takes its images as usual.
    MapLayer* kept = addMap();
    // Without this reference, removeFromParent() would free the layer as in the first half. The
    // release() at the end balances it.
    kept->retain();
    runFrames(5);
    kept->toChangeMapScene();
    kept->removeFromParent();
    runFrames(1);
    EXPECT_TRUE(kept->getIsChange());
    kept->release();
}

TEST_F(MapLayerTest, TheGamesOwnArtMakesTheWholeJourney)
{
    root.reset();
    root.emplace(WS_TEST_ASSETS);
    if (!engine::FileUtils::getInstance().isFileExist("map/m7.jpg")) GTEST_SKIP() << "no generated map art";
    // Run again because SetUp() loaded the scenery frames from the small art; now they come from
    // the game's root.
    freshStage();
    MapLayer* map = addMap();
    for (int frame = 0; frame < 20000 && map->getMapIndex() < 7; ++frame) {
        if (!map->isChangeSceneIng()) map->toChangeMapScene();
        runFrames(1);
        expectSeamless(map);
        if (::testing::Test::HasFailure()) return;
        // Old and new scenery change over in either slot, but at every frame of the journey at
        // least one must be present.
        SpriteBatchNode* scenery = map->getSceneryA() ? map->getSceneryA() : map->getSceneryB();
        ASSERT_NE(scenery, nullptr);
    }
    EXPECT_EQ(map->getMapIndex(), 7);
    EXPECT_EQ(imageOf(map->getFrontMap()), mapFile(7));
}
