/*
 * Tests labels that render text into a texture, first by size and texture identity, then by the
 * pixels that reach the screen. LabelTTFTest compares texture pointers to tell whether a setter
 * caused a rebuild, and content sizes to see how text, outline and fixed dimensions count.
 * LabelTTFPixelsTest captures a rendered frame and searches it for columns in a given colour,
 * which shows where the text landed. Font metrics differ between machines, so most size and
 * position checks use bounds or tolerances rather than exact numbers.
 */
#include "engine/label/LabelTTF.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/app/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"
#include "support/TestImages.h"

using namespace engine;
using testing_support::Frame;

namespace {

class LabelTTFTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = startScene();
    }
    Scene* scene = nullptr;
};

TEST_F(LabelTTFTest, TextBecomesATextureAsBigAsTheText)
{
    LabelTTF* shortLabel = LabelTTF::create("Go", "Arial", 30);
    LabelTTF* longLabel = LabelTTF::create("Go further, pilot", "Arial", 30);
    LabelTTF* twoLines = LabelTTF::create("Go\nfurther", "Arial", 30);
    ASSERT_NE(shortLabel, nullptr);
    ASSERT_NE(longLabel, nullptr);
    ASSERT_NE(twoLines, nullptr);
    ASSERT_NE(shortLabel->getTexture(), nullptr);
    Size s = shortLabel->getContentSize();
    EXPECT_GT(s.width, 10);
    EXPECT_GT(s.height, 25) << "a 30-point line is about 30 points tall";
    EXPECT_LT(s.height, 50);
    EXPECT_EQ(s.width, shortLabel->getTexture()->getPixelsWide());
    // 17 characters against 2 leave plenty of room for narrow letters, so a factor of 4 holds
    // without knowing the glyph widths.
    EXPECT_GT(longLabel->getContentSize().width, 4 * s.width);
    EXPECT_EQ(longLabel->getContentSize().height, s.height);
    // Line spacing need not equal the height of a single line, hence the few points of slack.
    EXPECT_NEAR(twoLines->getContentSize().height, 2 * s.height, 4);
    EXPECT_EQ(shortLabel->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTTFTest, TextureIsRebuiltOnlyWhenWhatItShowsChanges)
{
    struct Case {
        const char* name;
        std::function<void(LabelTTF&)> change;
        // True when the setter must yield a different texture. Setting a value the label already
        // has, or one that only affects how the texture is drawn, must keep the old one.
        bool rebuilt;
    } cases[] = {
        {"same text", [](LabelTTF& l) { l.setString("Score 10"); }, false},
        {"colour", [](LabelTTF& l) { l.setColor(Color3B(3, 211, 241)); }, false},
        {"opacity", [](LabelTTF& l) { l.setOpacity(100); }, false},
        {"position and scale", [](LabelTTF& l) { l.setPosition(10, 10); l.setScale(2); }, false},
        {"same font size", [](LabelTTF& l) { l.setFontSize(30); }, false},
        {"new text", [](LabelTTF& l) { l.setString("Score 11"); }, true},
        {"font size", [](LabelTTF& l) { l.setFontSize(24); }, true},
        {"font", [](LabelTTF& l) { l.setFontName("DejaVu Sans"); }, true},
        {"dimensions", [](LabelTTF& l) { l.setDimensions(Size(300, 60)); }, true},
        {"outline", [](LabelTTF& l) { l.setOutline(2, Color3B(0, 0, 255)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh label with the same text and size, so "same text" and
        // "same font size" really repeat the current values and no change carries over.
        LabelTTF* label = LabelTTF::create("Score 10", "Arial", 30);
        ASSERT_NE(label, nullptr);
        // Holding the old texture keeps its address from being reused.
        RefPtr<Texture2D> before(label->getTexture());
        ASSERT_TRUE(before);
        c.change(*label);
        EXPECT_EQ(label->getTexture() != before.get(), c.rebuilt);
    }
}

TEST_F(LabelTTFTest, OutlinedLabelRebuildsOnColourAndGrowsByTheOutline)
{
    LabelTTF* plain = LabelTTF::create("Notice", "Arial", 30);
    LabelTTF* outlined = LabelTTF::create("Notice", "Arial", 30);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    outlined->setOutline(2, Color3B(0, 0, 255));
    // An outline of 2 adds 2 on the left and 2 on the right, so 4 in total; the height grows the
    // same way.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 4);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 4);
    RefPtr<Texture2D> before(outlined->getTexture());
    outlined->setColor(Color3B(255, 0, 0));
    EXPECT_NE(outlined->getTexture(), before.get()) << "the fill colour is baked into an outlined texture";
    // Width 0 turns the outline off, and the size must shrink back to that of the plain label.
    outlined->setOutline(0, Color3B());
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTTFTest, EmptyTextDrawsNothingAndDimensionsFixTheSize)
{
    LabelTTF* empty = LabelTTF::create("", "Arial", 20);
    ASSERT_NE(empty, nullptr);
    // Empty text is a valid label, not a failed creation: it has no texture and zero size, so
    // callers of getTexture must expect null.
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
    LabelTTF* boxed = LabelTTF::create("A rather long line that has to wrap inside the box", "Arial", 20,
                                       Size(120, 200), TextHAlignment::Left);
    ASSERT_NE(boxed, nullptr);
    // With dimensions given, the size is the box itself, however much of it the wrapped text
    // fills.
    EXPECT_EQ(boxed->getContentSize(), Size(120, 200));
    scene->addChild(empty);
    scene->addChild(boxed);
    runFrames(1);
    ASSERT_EQ(recording().calls().size(), 1u) << "only the boxed label draws";
    EXPECT_EQ(recording().calls()[0].quadCount(), 1);
}

// Reading real pixels: the text shows in its colour, where its alignment puts it.
class LabelTTFPixelsTest : public testing_support::OffscreenEngineTest {
protected:
    void SetUp() override
    {
        OffscreenEngineTest::SetUp();
        scene = startScene();
    }

    Frame capture()
    {
        Frame f;
        // The request must come before the frame runs, since it applies to the next one drawn. It
        // is handed pointers into f, which therefore has to stay alive until runFrames returns.
        Director::getInstance().captureNextFrame(&f.rgba, &f.width, &f.height);
        runFrames(1);
        return f;
    }

    /// Leftmost and rightmost columns in rows [top, bottom) whose pixel is near `colour`; -1 when none.
    static std::pair<int, int> inkColumns(const Frame& f, int top, int bottom, Color4B colour)
    {
        // -1 marks "nothing found yet". lo needs the explicit test because -1 is below every
        // column, while max lets hi climb from -1 unaided. Matches at columns 50, 47 and 90 give
        // {47, 90}.
        int lo = -1, hi = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < f.width; ++x)
                if (testing_support::near(f.at(x, y), colour, 40)) {
                    if (lo < 0 || x < lo) lo = x;
                    hi = std::max(hi, x);
                }
        return {lo, hi};
    }

    Scene* scene = nullptr;
};

TEST_F(LabelTTFPixelsTest, TextShowsInItsColourAtItsAlignment)
{
    struct Case {
        const char* name;
        TextHAlignment align;
        Color3B colour;
        Color4B drawn;
    } cases[] = {
        {"left, red", TextHAlignment::Left, Color3B(255, 0, 0), Color4B(255, 0, 0, 255)},
        {"right, green", TextHAlignment::Right, Color3B(0, 255, 0), Color4B(0, 255, 0, 255)},
        {"centre, white", TextHAlignment::Center, Color3B(255, 255, 255), Color4B(255, 255, 255, 255)},
    };
    std::vector<std::pair<int, int>> spans;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 400-point box from x 40 to 440, rows 380..420 in design points.
        LabelTTF* label = LabelTTF::create("HUD", "Arial", 30, Size(400, 40), c.align, TextVAlignment::Center);
        ASSERT_NE(label, nullptr);
        label->setColor(c.colour);
        label->setPosition(240, 400);
        scene->addChild(label);
        Frame f = capture();
        // The positions in this test are in design points; a frame 480 wide lets pixel columns be
        // compared with them directly.
        ASSERT_EQ(f.width, 480);
        auto span = inkColumns(f, 380, 420, c.drawn);
        // Without this stop, a span of {-1, -1} would pass the upper-bound check and the
        // left-alignment check below.
        ASSERT_GE(span.first, 0) << "no text pixels in the label's colour";
        EXPECT_GE(span.first, 40);
        EXPECT_LE(span.second, 440);
        spans.push_back(span);
        // Leaves the scene empty of labels, so the next capture holds only the next case's text.
        label->removeFromParent();
    }
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_LT(spans[0].first, 60) << "left-aligned text starts at the box's left edge";
    EXPECT_GT(spans[1].second, 420) << "right-aligned text ends at the box's right edge";
    // The middle of the inked columns should match the box centre at x 240. Glyphs can have uneven
    // blank margins, so a few pixels of drift are allowed.
    int centre = (spans[2].first + spans[2].second) / 2;
    EXPECT_NEAR(centre, 240, 6);
}

TEST_F(LabelTTFPixelsTest, OutlineDrawsAroundTheFillInItsOwnColour)
{
    LabelTTF* label = LabelTTF::create("OUTLINE", "Arial", 40);
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B(255, 255, 255));
    label->setOutline(3, Color3B(0, 0, 255));
    label->setPosition(240, 400);
    scene->addChild(label);
    Frame f = capture();
    // Fill and outline colours are far apart, so with the tolerance in inkColumns no pixel counts
    // as both. The blue span must enclose the white one on both sides.
    auto blue = inkColumns(f, 370, 430, Color4B(0, 0, 255, 255));
    auto white = inkColumns(f, 370, 430, Color4B(255, 255, 255, 255));
    ASSERT_GE(blue.first, 0) << "no outline pixels";
    ASSERT_GE(white.first, 0) << "no fill pixels";
    EXPECT_LT(blue.first, white.first) << "the outline reaches past the fill";
    EXPECT_GT(blue.second, white.second);
}

} // namespace
