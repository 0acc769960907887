/*
 * Draws character-map labels through a recording backend and compares the quads it receives with
 * positions, texture corners and colours worked out by hand. The fixture starts a scene and writes
 * the map image into a temporary folder. A test then adds its label to the scene, runs one frame
 * and reads the recorded calls. Creation from an unusable map is checked without drawing.
 */
#include "engine/label/LabelAtlas.h"

#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

using namespace engine;

namespace {

// A character map of 4 x 2 cells of 10 x 12 points: '0'..'3' on the top
// row, '4'..'7' below.
class LabelAtlasTest : public testing_support::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = startScene();
        mapFile = dir.file("digits.png");
        ASSERT_TRUE(testing_support::writeSolidPng(mapFile, 40, 24, Color4B(255, 255, 255, 255)));
    }

    /// Draws one frame and returns its only draw call.
    const testing_support::RecordingBackend::DrawCall& drawOnce()
    {
        runFrames(1);
        // EXPECT only records a failure and carries on, so the at(0) below is what guards against
        // an empty list.
        EXPECT_EQ(recording().calls().size(), 1u) << "a label is one draw call";
        return recording().calls().at(0);
    }

    testing_support::TempDir dir;
    std::string mapFile;
    Scene* scene = nullptr;
};

TEST_F(LabelAtlasTest, EachCharacterTakesItsCellSideBySide)
{
    LabelAtlas* label = LabelAtlas::create("0173", mapFile, 10, 12, '0');
    ASSERT_NE(label, nullptr);
    label->setPosition(100, 200);
    scene->addChild(label);
    EXPECT_EQ(label->getContentSize(), Size(40, 12));

    const auto& call = drawOnce();
    ASSERT_EQ(call.quadCount(), 4);
    EXPECT_EQ(call.texture, label->getTexture()->backendHandle());
    struct Cell {
        char c;
        // A cell covers 10/40 = 0.25 of the width and 12/24 = 0.5 of the height. '7' is seven
        // cells after '0', which is column 3 of row 1, hence (0.75, 0.5).
        float u0, v0; // texture corner of the cell's top-left
    } cells[] = {{'0', 0, 0}, {'1', 0.25f, 0}, {'7', 0.75f, 0.5f}, {'3', 0.75f, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(std::string("character ") + cells[i].c);
        // As used here, corner 0 is bottom-left, 2 is top-left and 3 is top-right. Pixel rows and
        // v both grow downwards, so the top edge is at 600 - 12 = 588 and the bottom edge has the
        // larger v.
        const RenderVertex& bl = call.corner(i, 0);
        const RenderVertex& tr = call.corner(i, 3);
        // Output pixels run top-down: design y 200 is pixel row 600.
        EXPECT_FLOAT_EQ(bl.x, 100 + 10.0f * i);
        EXPECT_FLOAT_EQ(bl.y, 600);
        EXPECT_FLOAT_EQ(tr.x, 110 + 10.0f * i);
        EXPECT_FLOAT_EQ(tr.y, 588);
        EXPECT_FLOAT_EQ(call.corner(i, 2).u, cells[i].u0);
        EXPECT_FLOAT_EQ(call.corner(i, 2).v, cells[i].v0);
        EXPECT_FLOAT_EQ(tr.u, cells[i].u0 + 0.25f);
        EXPECT_FLOAT_EQ(bl.v, cells[i].v0 + 0.5f);
    }
}

TEST_F(LabelAtlasTest, NewStringIsLaidOutAgainAndOddCharactersLeaveGaps)
{
    LabelAtlas* label = LabelAtlas::create("0", mapFile, 10, 12, '0');
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    struct Case {
        const char* text;
        int quads;
        // Characters without a cell still take up their width: "1 2" is 30 wide with two quads,
        // and its '2' starts at x 20.
        float width;
        float lastQuadLeft; // x of the last drawn cell
    } cases[] = {
        {"123", 3, 30, 20},
        {"7", 1, 10, 0},
        {"1 2", 2, 30, 20},  // a space is not in the map: blank cell
        {"2:9", 1, 30, 0},   // ':' and '9' lie past the last cell
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        label->setString(c.text);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getContentSize().width, c.width);
        runFrames(1);
        int quads = 0;
        // Summing over the calls also covers the empty string, where no call need be recorded and
        // drawOnce would fail.
        for (const auto& call : recording().calls()) quads += call.quadCount();
        EXPECT_EQ(quads, c.quads);
        if (c.quads > 0) {
            EXPECT_FLOAT_EQ(recording().calls().back().corner(c.quads - 1, 0).x, c.lastQuadLeft);
        }
    }
}

TEST_F(LabelAtlasTest, ColourAndOpacityTintTheCells)
{
    LabelAtlas* label = LabelAtlas::create("12", mapFile, 10, 12, '0');
    ASSERT_NE(label, nullptr);
    label->setColor(Color3B(255, 0, 0));
    label->setOpacity(128);
    scene->addChild(label);
    const auto& call = drawOnce();
    for (int q = 0; q < call.quadCount(); ++q) EXPECT_EQ(call.corner(q, 0).color, Color4B(255, 0, 0, 128));
}

TEST_F(LabelAtlasTest, UnusableMapGivesNoLabel)
{
    struct Case {
        const char* name;
        std::string file;
        int w, h;
    } cases[] = {
        {"missing image", "nowhere/digits.png", 10, 12},
        {"zero cell width", mapFile, 0, 12},
        {"negative cell height", mapFile, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the line counted below can't come from an earlier one.
        testing_support::LogCapture logs;
        EXPECT_EQ(LabelAtlas::create("1", c.file, c.w, c.h, '0'), nullptr);
        EXPECT_GE(logs.lines().size(), 1u);
    }
}

} // namespace
