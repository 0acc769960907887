/*
 * Checks loading sprite frames from atlas plists, looking them up by name, and dropping them
 * again. A test writes a plist into a temporary directory, loads it through the shared cache, and
 * inspects the frames, the sprites made from them, the log or the recorded draw calls. Damaged
 * input must cost only the entry or file concerned and leave a log line. The last tests cover
 * lifetime: a frame or texture that a sprite still shows outlives its removal from the caches.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/AtlasWriter.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using namespace engine;
using testing_support::AtlasFrame;
using testing_support::atlasPlist;
using testing_support::atlasPlistWithRawFrames;

namespace {

// Three kinds of frame, all within the 64 x 32 sheet. The rectangle of turned.png gives its
// upright size, although it lies on its side in the sheet. trimmed.png keeps 10 x 12 of an
// original 14 x 18, with the kept part's centre shifted by the offset.
const std::vector<AtlasFrame> kFrames = {
    {"plain.png", Rect(0, 0, 16, 16), false, Vec2(), Size()},
    {"turned.png", Rect(16, 0, 16, 8), true, Vec2(), Size()}, // occupies 8 x 16 pixels
    {"trimmed.png", Rect(32, 0, 10, 12), false, Vec2(1, -2), Size(14, 18)},
};

class SpriteFrameCacheTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Makes the relative names used in the tests resolve inside the temporary directory, so it
        // must be in place before anything is loaded.
        root_ = std::make_unique<testing_support::ScopedResourceRoot>(dir_.path());
        ASSERT_TRUE(testing_support::writeSolidPng(dir_.file("atlas/sheet.png"), 64, 32, Color4B(200, 100, 50, 255)));
        ASSERT_TRUE(testing_support::writeSolidPng(dir_.file("other.png"), 64, 32, Color4B(0, 0, 255, 255)));
    }
    void TearDown() override
    {
        // Undone in reverse order: the engine goes down while the resource root is still set.
        EngineTest::TearDown();
        root_.reset();
    }
    // One cache serves the whole process, so a test that loads several atlases in a row empties it
    // between them.
    SpriteFrameCache& cache() { return SpriteFrameCache::getInstance(); }

    // Declared before root_, so the directory is destroyed after the resource root that points
    // into it.
    testing_support::TempDir dir_;
    std::unique_ptr<testing_support::ScopedResourceRoot> root_;
};

TEST_F(SpriteFrameCacheTest, EveryKeyFormLoadsTheSameFrames)
{
    for (int format : {0, 2, 3}) {
        SCOPED_TRACE("format " + std::to_string(format));
        // Without this, frames from the previous format would still answer the lookups and hide a
        // format that fails to load.
        cache().removeAll();
        std::vector<AtlasFrame> frames = kFrames;
        if (format == 0) frames.erase(frames.begin() + 1); // format 0 cannot say "rotated"
        dir_.write("atlas/sheet.plist", atlasPlist(format, frames, "sheet.png", Size(64, 32)));
        testing_support::LogCapture logs;
        cache().addSpriteFramesWithFile("atlas/sheet.plist");
        EXPECT_TRUE(logs.lines().empty()) << logs.text();
        ASSERT_EQ(cache().frameCount(), frames.size());

        SpriteFrame* plain = cache().getSpriteFrameByName("plain.png");
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->getRect(), Rect(0, 0, 16, 16));
        EXPECT_FALSE(plain->isRotated());
        EXPECT_EQ(plain->getOriginalSize(), Size(16, 16));
        // The plist names just "sheet.png"; the texture is looked for beside the plist, hence the
        // atlas/ prefix in the key.
        EXPECT_EQ(plain->getTexture(), TextureCache::getInstance().textureForKey("atlas/sheet.png"));

        SpriteFrame* trimmed = cache().getSpriteFrameByName("trimmed.png");
        ASSERT_NE(trimmed, nullptr);
        EXPECT_EQ(trimmed->getRect(), Rect(32, 0, 10, 12));
        EXPECT_EQ(trimmed->getOffset(), Vec2(1, -2));
        EXPECT_EQ(trimmed->getOriginalSize(), Size(14, 18));

        if (format != 0) {
            SpriteFrame* turned = cache().getSpriteFrameByName("turned.png");
            ASSERT_NE(turned, nullptr);
            EXPECT_TRUE(turned->isRotated());
            // The rectangle keeps the upright width and height, and the rotated flag alone tells
            // that the sheet area is 8 x 16.
            EXPECT_EQ(turned->getRect(), Rect(16, 0, 16, 8));
        }
    }
}

TEST_F(SpriteFrameCacheTest, SpriteOfATrimmedFrameHasTheOriginalSize)
{
    dir_.write("atlas/sheet.plist", atlasPlist(2, kFrames, "sheet.png", Size(64, 32)));
    cache().addSpriteFramesWithFile("atlas/sheet.plist");
    Sprite* s = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(s, nullptr);
    // The size is that of the whole original image, so trimming the transparent border does not
    // change a sprite's layout.
    EXPECT_EQ(s->getContentSize(), Size(14, 18));
    Sprite* turned = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->getContentSize(), Size(16, 8)) << "a rotated frame shows upright";
}

TEST_F(SpriteFrameCacheTest, TrimmedFramesSitWhereTheirSourceColorRectSays)
{
    // An odd trim puts the part half a point off centre; packers that write
    // whole-number offsets round it, and the colour rectangle stays exact.
    struct Case {
        const char* name;
        const char* offset;
        const char* colourRect;
        float left, bottom; // of the kept part in the whole 15 x 18 frame, y up
    } cases[] = {
        {"offset agrees", "{0.5,-2}", "{{3,5},{10,12}}", 3, 1},
        {"offset rounded by the packer", "{1,-2}", "{{3,5},{10,12}}", 3, 1},
        {"kept part in the top-left corner", "{-2.5,3}", "{{0,0},{10,12}}", 0, 6},
    };
    Scene* scene = startScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache().removeAll();
        std::string entry = std::string("<key>part.png</key><dict><key>frame</key><string>{{0,0},{10,12}}</string>") +
                            "<key>offset</key><string>" + c.offset + "</string><key>rotated</key><false/>" +
                            "<key>sourceColorRect</key><string>" + c.colourRect + "</string>" +
                            "<key>sourceSize</key><string>{15,18}</string></dict>";
        dir_.write("atlas/sheet.plist", atlasPlistWithRawFrames(entry, 2, "sheet.png"));
        cache().addSpriteFramesWithFile("atlas/sheet.plist");
        Sprite* s = Sprite::createWithSpriteFrameName("part.png");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size(15, 18));
        // With the anchor at zero the original's bottom-left corner sits at the scene's origin,
        // and the drawn corners can be compared with left and bottom directly.
        s->setAnchorPoint(Vec2());
        scene->addChild(s);
        runFrames(1);
        ASSERT_EQ(recording().calls().size(), 1u);
        const auto& call = recording().calls()[0];
        EXPECT_FLOAT_EQ(call.corner(0, 0).x, c.left);
        // Recorded positions count y downwards from the top of an 800-high view, so heights are
        // subtracted from 800. Corner 0 is the bottom left and corner 3 the top right.
        EXPECT_FLOAT_EQ(call.corner(0, 0).y, 800 - c.bottom);
        EXPECT_FLOAT_EQ(call.corner(0, 3).x, c.left + 10);
        EXPECT_FLOAT_EQ(call.corner(0, 3).y, 800 - (c.bottom + 12));
        // The next case expects a single draw call, so this sprite must not be drawn again.
        s->removeFromParent();
    }
}

TEST_F(SpriteFrameCacheTest, MissingFrameGivesNullAndOneLogLine)
{
    dir_.write("atlas/sheet.plist", atlasPlist(2, kFrames, "sheet.png", Size(64, 32)));
    cache().addSpriteFramesWithFile("atlas/sheet.plist");
    testing_support::LogCapture logs;
    EXPECT_EQ(cache().getSpriteFrameByName("nope.png"), nullptr);
    ASSERT_EQ(logs.lines().size(), 1u) << logs.text();
    EXPECT_TRUE(logs.contains("nope.png"));
    // The query for existence is silent, so callers can probe for optional art without filling the
    // log.
    EXPECT_FALSE(cache().hasSpriteFrame("nope.png"));
    EXPECT_EQ(logs.lines().size(), 1u) << "asking quietly logs nothing";
    // Art missing from a build is asked for every frame: one line per name.
    for (int frame = 0; frame < 100; ++frame) EXPECT_EQ(cache().getSpriteFrameByName("nope.png"), nullptr);
    // The log is limited per name and not overall: a different missing name still gets its own
    // line.
    EXPECT_EQ(cache().getSpriteFrameByName("other.png"), nullptr);
    EXPECT_EQ(logs.count("nope.png"), 1) << logs.text();
    EXPECT_EQ(logs.count("other.png"), 1) << logs.text();
}

TEST_F(SpriteFrameCacheTest, SpriteFromAMissingFrameNameIsNullWithALogLine)
{
    testing_support::LogCapture logs;
    // A sprite without its frame is not created at all, so callers have to check for null.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("ghost.png"), nullptr);
    EXPECT_TRUE(logs.contains("ghost.png")) << logs.text();
}

TEST_F(SpriteFrameCacheTest, MalformedEntriesAreSkippedWithALogLineWhileTheRestLoad)
{
    std::string good = "<key>good.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                       "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                       "<key>sourceSize</key><string>{8,8}</string></dict>";
    // Three numbers where a rectangle needs four.
    std::string shortRect = "<key>short.png</key><dict><key>frame</key><string>{{0,0},{8}}</string></dict>";
    std::string notDict = "<key>flat.png</key><string>{{0,0},{8,8}}</string>";
    // The frame would reach x = 60 + 8 = 68 on a sheet 64 wide.
    std::string outside = "<key>outside.png</key><dict><key>frame</key><string>{{60,0},{8,8}}</string></dict>";
    // Comes after all the bad entries, so it loads only if the reader carries on past them. It
    // also shows that offset, rotation and source size may be left out.
    std::string good2 = "<key>good2.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>";
    dir_.write("atlas/sheet.plist", atlasPlistWithRawFrames(good + shortRect + notDict + outside + good2, 2, "sheet.png"));
    testing_support::LogCapture logs;
    cache().addSpriteFramesWithFile("atlas/sheet.plist");
    EXPECT_TRUE(cache().hasSpriteFrame("good.png"));
    EXPECT_TRUE(cache().hasSpriteFrame("good2.png"));
    EXPECT_EQ(cache().frameCount(), 2u);
    for (const char* bad : {"short.png", "flat.png", "outside.png"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(logs.count(bad), 1) << logs.text();
    }
}

TEST_F(SpriteFrameCacheTest, StraySignsAndNonFiniteNumbersInFrameStringsSkipTheFrame)
{
    // A lone '-', '+' or '.' once sent the frame-string reader round forever.
    std::string fixture = std::string(WS_TEST_SOURCE_DIR) + "/tests/engine/scene/fixtures/stray-sign-frames.plist";
    testing_support::LogCapture logs;
    // The fixture lies outside the temporary directory, so the texture is named explicitly and not
    // looked for beside the plist.
    cache().addSpriteFramesWithFile(fixture, "atlas/sheet.png");
    for (const char* bad : {"lone-minus.png", "lone-plus.png", "lone-dot.png", "minus-infinity.png", "plus-nan.png"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(cache().hasSpriteFrame(bad));
        EXPECT_EQ(logs.count(bad), 1) << logs.text();
    }
    // Signs after the last number are punctuation; an offset with no finite
    // numbers leaves the frame without an offset.
    for (const char* good : {"good.png", "trailing-signs.png", "nan-offset.png", "good2.png"}) {
        SCOPED_TRACE(good);
        ASSERT_TRUE(cache().hasSpriteFrame(good));
        EXPECT_EQ(cache().getSpriteFrameByName(good)->getOffset(), Vec2());
    }
    // Exactly the four good frames, so no other entry of the fixture slipped in.
    EXPECT_EQ(cache().frameCount(), 4u);
}

TEST_F(SpriteFrameCacheTest, TextureNameFallsBackToThePlistNameWithPng)
{
    dir_.write("atlas/sheet.plist", atlasPlist(2, kFrames, "", Size(64, 32)));
    // The texture name is derived from the plist's own path, folder included: atlas/sheet.plist
    // leads to atlas/sheet.png.
    cache().addSpriteFramesWithFile("atlas/sheet.plist");
    ASSERT_TRUE(cache().hasSpriteFrame("plain.png"));
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png")->getTexture(),
              TextureCache::getInstance().textureForKey("atlas/sheet.png"));
}

TEST_F(SpriteFrameCacheTest, ExplicitTextureFileWins)
{
    dir_.write("atlas/sheet.plist", atlasPlist(2, kFrames, "sheet.png", Size(64, 32)));
    cache().addSpriteFramesWithFile("atlas/sheet.plist", "other.png");
    ASSERT_TRUE(cache().hasSpriteFrame("plain.png"));
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png")->getTexture(),
              TextureCache::getInstance().textureForKey("other.png"));
    // The sheet named in the plist is not even loaded when the caller gives another texture.
    EXPECT_EQ(TextureCache::getInstance().textureForKey("atlas/sheet.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, UnreadableAtlasesLoadNothingAndSaySo)
{
    dir_.write("broken.plist", "<plist><dict><key>frames</key>");
    dir_.write("array.plist", "<plist><array><string>x</string></array></plist>");
    // Its frames are well formed, but the texture they belong to does not exist, so none of them
    // may enter the cache.
    dir_.write("notexture.plist", atlasPlist(2, kFrames, "missing.png", Size(64, 32)));
    for (const char* file : {"absent.plist", "broken.plist", "array.plist", "notexture.plist"}) {
        SCOPED_TRACE(file);
        // A fresh capture for each file, so every failure has to log something of its own.
        testing_support::LogCapture logs;
        cache().addSpriteFramesWithFile(file);
        EXPECT_EQ(cache().frameCount(), 0u);
        EXPECT_FALSE(logs.lines().empty());
    }
}

TEST_F(SpriteFrameCacheTest, LoadingAFileTwiceKeepsTheFirstFrames)
{
    dir_.write("atlas/sheet.plist", atlasPlist(2, kFrames, "sheet.png", Size(64, 32)));
    cache().addSpriteFramesWithFile("atlas/sheet.plist");
    SpriteFrame* first = cache().getSpriteFrameByName("plain.png");
    cache().addSpriteFramesWithFile("atlas/sheet.plist");
    // The same object, not just an equal one: loading again must not replace frames that others
    // may already point to.
    EXPECT_EQ(cache().getSpriteFrameByName("plain.png"), first);
    // Also forgets that the file was loaded; otherwise the next load would be skipped as a repeat
    // and the cache would stay empty.
    cache().removeSpriteFramesFromFile("atlas/sheet.plist");
    EXPECT_EQ(cache().frameCount(), 0u);
    cache().addSpriteFramesWithFile("atlas/sheet.plist");
    EXPECT_EQ(cache().frameCount(), 3u) << "a removed file loads again";
}

TEST_F(SpriteFrameCacheTest, RemovingUnusedFramesKeepsThoseASpriteShows)
{
    dir_.write("atlas/sheet.plist", atlasPlist(2, kFrames, "sheet.png", Size(64, 32)));
    cache().addSpriteFramesWithFile("atlas/sheet.plist");
    Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
    startScene()->addChild(s);
    runFrames(1);
    cache().removeUnusedSpriteFrames();
    EXPECT_TRUE(cache().hasSpriteFrame("plain.png"));
    EXPECT_FALSE(cache().hasSpriteFrame("trimmed.png"));
    // The sprite shows one of the three frames; turned.png went along with trimmed.png.
    EXPECT_EQ(cache().frameCount(), 1u);
}

TEST_F(SpriteFrameCacheTest, SpriteKeepsDrawingAFrameTheCacheDropped)
{
    dir_.write("atlas/sheet.plist", atlasPlist(2, kFrames, "sheet.png", Size(64, 32)));
    cache().addSpriteFramesWithFile("atlas/sheet.plist");
    Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
    startScene()->addChild(s);
    // Fetched before both caches let go of it. From then on the sprite's own hold keeps the
    // texture alive, and the checks below still read through this pointer.
    Texture2D* tex = s->getTexture();
    cache().removeSpriteFramesFromTexture(tex);
    TextureCache::getInstance().removeTexture(tex);
    EXPECT_EQ(cache().frameCount(), 0u);
    EXPECT_EQ(TextureCache::getInstance().textureCount(), 0u);
    // Two frames are run but one call is expected, since the recording covers the latest frame
    // only.
    runFrames(2);
    ASSERT_EQ(recording().calls().size(), 1u);
    EXPECT_EQ(recording().calls()[0].texture, tex->backendHandle()) << "still drawing the dropped texture";
    EXPECT_EQ(s->getDisplayFrame()->getTexture(), tex);
}

} // namespace
