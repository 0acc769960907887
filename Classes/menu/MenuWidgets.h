#pragma once
#include <string>
#include <vector>

#include "effects/SoundIds.h"
#include "hud/ScoreBoard.h"
#include "engine/ui/Widget.h"

namespace engine {
class Animation;
class Node;
class Sprite;
} // namespace engine

// Small pieces the menu's pages share: reading a page, finding its widgets
// by tag, placing art on a widget, and the frame loops of the shines.
namespace menu_widgets {

/// Seconds per frame of every menu frame loop.
constexpr float kFrameDelay = 0.03f;

/// Asks the sound manager for effect `id` (effects/SoundIds.h).
void playSound(int id);

/// Layout files of the pages, and the keys their animations are played by.
constexpr const char* kTitleFile = "menu/menu.ExportJson";
constexpr const char* kTitleKey = "menu.ExportJson";
constexpr const char* kGiftFile = "menu/menu_4.ExportJson";
constexpr const char* kAboutFile = "menu/menu_about.ExportJson";
constexpr const char* kSelectFile = "menu/menu_select.ExportJson";
constexpr const char* kSelectKey = "menu_select.ExportJson";
constexpr const char* kPropsFile = "menu/select_fit.ExportJson";
constexpr const char* kPropsKey = "select_fit.ExportJson";
constexpr const char* kEnterAnimation = "Animation0";

/// Widget tags the pages share, that more than one file of the menu uses, or
/// that the host's autoplay pilot presses.
namespace tags {
constexpr int kRankButton = 59;   // title: open the score board
constexpr int kMusicBox = 62;     // title: the music switch
constexpr int kAboutButton = 63;  // title: open the about page
constexpr int kAboutBack = 201;   // about page: back to the title
constexpr int kCollect = 117;     // gift panel: collect the gift
constexpr int kMoney = 8;         // coin balance (selection and props pages)
constexpr int kBack = 4;          // back (selection and props pages)
constexpr int kGo = 19;           // go on (selection: to the props; props: the battle)
constexpr int kPropList = 114;    // props page: the list
constexpr int kFirstPlaneBox = 10;
constexpr int kFirstPropButton = 151;
} // namespace tags

/// A frame name filled from a pattern with one or two numbers ("p_%d_0_%d.png").
std::string frameName(const char* pattern, int a, int b = 0);
/// The page tree of a layout file (autoreleased), or null with a log line.
engine::ui::Widget* loadPage(const char* file);
/// The widget `tag` of `page` as a T, or null with a log line naming the page.
engine::ui::Widget* findWidget(engine::ui::Widget* page, int tag, const char* pageName);
template <class T>
T* findAs(engine::ui::Widget* page, int tag, const char* pageName)
{
    return dynamic_cast<T*>(findWidget(page, tag, pageName));
}
/// Adds `art` at the centre of `widget` (a widget's own space starts at its
/// bottom-left corner, so art added at its default position would sit there).
void addCentred(engine::ui::Widget* widget, engine::Node* art, int z = 0);
/// The frames named by `names`, `delay` seconds each (missing frames are logged and skipped).
engine::Animation* animationOf(const std::vector<std::string>& names, float delay);
/// A sprite of `still` that, forever, rests 1 s and then plays the frames
/// pattern(1..count) and `still` again: the shine that runs over a title or a button.
engine::Sprite* shineSprite(const char* still, const char* pattern, int count);

} // namespace menu_widgets
