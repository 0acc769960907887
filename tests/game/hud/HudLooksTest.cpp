// How the HUD and its dialogs look: every text, digit and button inside its
// panel and clear of its neighbours, with the longest numbers a battle shows.
// Each screen is drawn offscreen and kept in the build folder
// ("hud-looks/*.png") for review.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "engine/app/Director.h"
#include "engine/label/LabelAtlas.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/UIHelper.h"
#include "game/hud/HudFixture.h"
#include "hud/HelpLayer.h"
#include "persistence/UserInfo.h"
#include "support/TestImages.h"

using namespace engine;

namespace {

// Builds the text for failure messages as the lower-left corner, then the upper-right one: kScreen
// reads "(0.0, 0.0)..(480.0, 800.0)". snprintf cuts text longer than the buffer instead of running
// past it.
std::string rectText(const Rect& r)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)..(%.1f, %.1f)", r.getMinX(), r.getMinY(), r.getMaxX(), r.getMaxY());
    return buf;
}

// Edges count as inside, so a piece lying flush against its panel's border passes.
bool inside(const Rect& inner, const Rect& outer)
{
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// The comparisons are strict, so boxes that merely touch do not overlap: x 0..10 and x 10..20 are
// apart, because 10 < 10 is false.
bool overlap(const Rect& a, const Rect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// A node's box on screen (nodes of these layers sit in unmoved, unscaled parents).
Rect screenBox(const Node* n)
{
    // The bounding box is in the parent's coordinates, so its origin goes through the parent to
    // reach the screen. The size is carried over as it is, which is why a scaled parent would give
    // a wrong box. A node without a parent keeps its box unchanged.
    Rect r = n->getBoundingBox();
    Vec2 origin = n->getParent() ? n->getParent()->convertToWorldSpace(r.origin) : r.origin;
    return Rect(origin.x, origin.y, r.size.width, r.size.height);
}

const Rect kScreen(0, 0, 480, 800);

} // namespace

class HudLooksTest : public HudTest {
protected:
    // The pictures are read back from rendered frames, so these tests ask the fixture for the
    // Offscreen backend.
    HudLooksTest() : HudTest(Backend::Offscreen) {}

    ui::Widget* named(Node* root, const char* name) const { return ui::helper::seekWidgetByName(root, name); }
    ui::Widget* tagged(Node* root, int tag) const { return ui::helper::seekWidgetByTag(root, tag); }

    /// Each piece lies inside the panel.
    void expectInside(const std::vector<ui::Widget*>& pieces, const ui::Widget* panel)
    {
        // A failed ASSERT here leaves this helper only; the calling test carries on with its next
        // line.
        ASSERT_NE(panel, nullptr);
        Rect outer = panel->getWorldRect();
        for (const ui::Widget* w : pieces) {
            ASSERT_NE(w, nullptr);
            SCOPED_TRACE(w->getName());
            EXPECT_TRUE(inside(w->getWorldRect(), outer))
                << rectText(w->getWorldRect()) << " outside " << rectText(outer);
        }
    }
    /// No two pieces overlap.
    void expectApart(const std::vector<ui::Widget*>& pieces)
    {
        // Starting j at i + 1 compares each pair once and no piece with itself: six pieces make 15
        // comparisons. The pieces must be non-null, since their names and boxes are read directly.
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                SCOPED_TRACE(pieces[i]->getName() + " / " + pieces[j]->getName());
                EXPECT_FALSE(overlap(pieces[i]->getWorldRect(), pieces[j]->getWorldRect()))
                    << rectText(pieces[i]->getWorldRect()) << " and " << rectText(pieces[j]->getWorldRect());
            }
    }
    /// Draws the next frame into build/hud-looks/<name>.png.
    void picture(const std::string& name)
    {
        testing_support::Frame f;
        // The capture is requested before the frame runs, because the next frame drawn is the one
        // that fills the buffer and its size.
        Director::getInstance().captureNextFrame(&f.rgba, &f.width, &f.height);
        runFrames(1, kExactFrame);
        std::string dir = std::string(WS_TEST_ASSETS) + "/../hud-looks";
        // The result is not checked: mkdir fails when the folder is already there, which is the
        // normal case after the first picture. A folder that cannot be written to shows up in the
        // savePng check.
        mkdir(dir.c_str(), 0755);
        // A frame of another width ends the helper here, before a picture is written.
        ASSERT_EQ(f.width, 480);
        EXPECT_TRUE(savePng(dir + "/" + name + ".png", f.rgba, f.width, f.height));
    }
};

TEST_F(HudLooksTest, TheTopBarKeepsLongNumbersInTheirPlaces)
{
    // The stored best score and coins are set before the HUD starts, while the running score and
    // coins are pushed through its update calls below.
    UserInfo::shareUserInfo()->highScores[0] = 9999999;
    UserInfo::shareUserInfo()->money = 99999;
    ASSERT_NE(startHud(), nullptr);
    realHud->updateScore(8888888);
    realHud->updateMenoy(99999);
    realHud->setCellsFull(2);
    realHud->updateLeft(60);
    realHud->updateBatterNum(Vec2(240, 420), 65);
    runExact(1.25f); // slid in; the combo's orbs are on their way
    Node* hudRoot = realHud->getChildren()[0];
    ui::Widget* score = tagged(hudRoot, HudLayer::kScoreTag);
    ui::Widget* caption = named(hudRoot, "scoreTitle");
    ASSERT_TRUE(score && caption);
    // The y axis points up, so "under" means the score's top edge is at or below the caption's
    // bottom edge, with one unit of slack.
    EXPECT_LE(score->getWorldRect().getMaxY(), caption->getWorldRect().getMinY() + 1) << "the score sits under its caption";
    EXPECT_NEAR(score->getWorldRect().getMidX(), caption->getWorldRect().getMidX(), 1);
    // The score tab is x 158..322 of the top bar.
    EXPECT_GE(score->getWorldRect().getMinX(), 158);
    // The two limits are symmetric about x 240, the middle of the 480-wide screen, so a centred
    // score may be up to 164 wide.
    EXPECT_LE(score->getWorldRect().getMaxX(), 322);
    expectApart({score, named(hudRoot, "energyFrame"), named(hudRoot, "lifeFrame"), named(hudRoot, "coinIcon"),
                 tagged(hudRoot, HudLayer::kMoneyTag), tagged(hudRoot, HudLayer::kPauseButtonTag)});
    expectInside({tagged(hudRoot, HudLayer::kBestLabelTag), named(hudRoot, "bestTitle")},
                 tagged(hudRoot, HudLayer::kBestPanelTag));
    // The bars are checked against their own frames and left out of the list above, because a bar
    // inside its frame overlaps it by design.
    expectInside({tagged(hudRoot, HudLayer::kEnergyBarTag)}, named(hudRoot, "energyFrame"));
    expectInside({tagged(hudRoot, HudLayer::kLifeBarTag)}, named(hudRoot, "lifeFrame"));
    picture("battle");
}

TEST_F(HudLooksTest, AComboNumberAndItsWordNeverOverlap)
{
    ASSERT_NE(startHud(), nullptr);
    // Two, two, three and four digits: the number grows wider with its digits, and the word beside
    // it has to make room.
    const int combos[] = {10, 65, 317, 4096};
    for (int c : combos) {
        SCOPED_TRACE(c);
        // Clears the combo of the previous round, so the search below can find only nodes made for
        // this number.
        realHud->getComboLayer()->removeAllChildren();
        realHud->updateBatterNum(Vec2(240, 420), c);
        runExact(0.1875f); // almost fully popped, at its biggest
        Node *label = nullptr, *word = nullptr;
        for (Node* n : realHud->getComboLayer()->getChildren()) {
            // The number is recognised by its type, and the word by carrying the combo count
            // itself as its tag, for example tag 317 for a combo of 317.
            if (dynamic_cast<LabelAtlas*>(n)) label = n;
            else if (n->getTag() == c) word = n;
        }
        ASSERT_TRUE(label && word);
        // Guards the moment of measurement: at a smaller scale the boxes would be smaller too, and
        // the overlap check would prove little.
        EXPECT_GT(label->getScale(), 1.3f);
        EXPECT_FALSE(overlap(screenBox(label), screenBox(word)))
            << rectText(screenBox(label)) << " and " << rectText(screenBox(word));
        EXPECT_TRUE(inside(screenBox(label), kScreen));
        if (c == 65) picture("combo");
    }
}

TEST_F(HudLooksTest, DialogsKeepTheirTextAndButtonsOnTheirPanels)
{
    ASSERT_NE(startHud(), nullptr);
    runExact(1);
    realHud->pauseGame();
    runExact(1);
    ui::Widget* pause = realHud->getPausePanel();
    // The pieces are looked up beneath the panel in question, since tags are shared between
    // dialogs: the offer and the notice below use the same four for title, body, buy and decline.
    std::vector<ui::Widget*> pausePieces = {tagged(pause, HudLayer::kResumeTag), tagged(pause, HudLayer::kHelpTag),
                                            tagged(pause, HudLayer::kMenuTag), tagged(pause, HudLayer::kSoundTag),
                                            named(pause, "soundCaption")};
    expectInside(pausePieces, named(pause, "panel"));
    expectApart(pausePieces);
    picture("pause");
    layer->simpleDPadTouch(1);
    // Hidden by hand so that the pause panel does not appear in the pictures of the next two
    // dialogs.
    realHud->getPausePanel()->setVisible(false);

    realHud->showBuybs();
    runExact(0.5f);
    ui::Widget* offer = realHud->getOfferPanel();
    std::vector<ui::Widget*> offerPieces = {tagged(offer, HudLayer::kBsTitleTag), tagged(offer, HudLayer::kBsBodyTag),
                                            named(offer, "price"), tagged(offer, HudLayer::kBsBuyTag),
                                            tagged(offer, HudLayer::kBsDeclineTag)};
    expectInside(offerPieces, named(offer, "panel"));
    expectApart(offerPieces);
    picture("offer");

    realHud->showBuybsSure();
    runExact(0.5f);
    ui::Widget* notice = realHud->getNoMoneyPanel();
    // The notice is checked without a price; otherwise its pieces match the offer's.
    std::vector<ui::Widget*> noticePieces = {tagged(notice, HudLayer::kBsTitleTag),
                                             tagged(notice, HudLayer::kBsBodyTag), tagged(notice, HudLayer::kBsBuyTag),
                                             tagged(notice, HudLayer::kBsDeclineTag)};
    expectInside(noticePieces, named(notice, "panel"));
    expectApart(noticePieces);
    picture("notice");
}

TEST_F(HudLooksTest, EveryHelpPageFitsTheScreenBetweenItsTitleAndItsButton)
{
    struct Case {
        const char* name;
        int showType;
    } cases[] = {{"tutorial", 0}, {"help", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is false for the tutorial, whose help layer is expected as soon as the HUD
        // starts, and true for the help case, which gets there through the pause panel's help
        // button.
        ASSERT_NE(startHud(c.showType != 0), nullptr);
        if (c.showType == 1) {
            realHud->pauseGame();
            runExact(1);
            realHud->pauseCallBack(tagged(realHud->getPausePanel(), HudLayer::kHelpTag));
        }
        HelpLayer* help = realHud->getHelpLayer();
        ASSERT_NE(help, nullptr);
        ui::PageView* pages = help->getPageView();
        for (int k = 0; k < pages->getPageCount(); ++k) {
            SCOPED_TRACE(k);
            pages->scrollToPage(k);
            // A full second lets the scroll finish, so the boxes are measured with the page at
            // rest.
            runExact(1);
            // The title and the close button belong to the layer and stay put while pages change,
            // so they are compared again with the pieces of each page. From the page itself only
            // direct children that are widgets are taken.
            std::vector<ui::Widget*> pieces = {help->getTitleImage(), help->getCloseButton()};
            for (Node* n : pages->getPage(k)->getChildren())
                if (auto* w = dynamic_cast<ui::Widget*>(n)) pieces.push_back(w);
            // Gives unnamed pieces a name, so that a failure trace does not show a blank.
            for (ui::Widget* w : pieces) w->setName(w->getName().empty() ? "page piece" : w->getName());
            expectApart(pieces);
            for (ui::Widget* w : pieces) {
                SCOPED_TRACE(w->getName());
                EXPECT_TRUE(inside(w->getWorldRect(), kScreen)) << rectText(w->getWorldRect());
            }
            picture(std::string(c.name) + "-" + std::to_string(k + 1));
        }
        // Ends this battle so the next case can start a HUD of its own with the other flag.
        endBattle();
    }
}
