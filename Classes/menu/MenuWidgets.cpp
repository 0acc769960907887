/*
 * Loads menu pages, looks up their widgets by tag and builds looping shine sprites from cached
 * frames. A page that fails to load comes back as null, and findWidget and addCentred both accept
 * null, so a page can be assembled without a check after each step. For a shine, frameName makes
 * the names and animationOf turns them into frames.
 */
#include "menu/MenuWidgets.h"

#include <cstdio>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "effects/SoundManger.h"

using namespace engine;

namespace menu_widgets {

namespace {
constexpr float kShineRest = 1.0f;
}

void playSound(int id) { SoundManger::shareManger()->playSound(id, false); }

std::string frameName(const char* pattern, int a, int b)
{
    // A name longer than 63 characters is cut to fit; a pattern with one number ignores b.
    char name[64];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

ui::Widget* loadPage(const char* file)
{
    ui::Widget* page = ui::LayoutReader::getInstance().widgetFromJsonFile(file);
    if (!page) logError("GameMenu: page \"%s\" cannot be read", file);
    return page;
}

ui::Widget* findWidget(ui::Widget* page, int tag, const char* pageName)
{
    ui::Widget* w = page ? ui::helper::seekWidgetByTag(page, tag) : nullptr;
    if (!w) logError("GameMenu: the %s page has no widget %d", pageName, tag);
    return w;
}

void addCentred(ui::Widget* widget, Node* art, int z)
{
    if (!widget || !art) return;
    const Size& s = widget->getSize();
    // A 200 by 80 widget gets its art at (100, 40).
    art->setPosition(s.width * 0.5f, s.height * 0.5f);
    widget->addChild(art, z);
}

Animation* animationOf(const std::vector<std::string>& names, float delay)
{
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames;
    frames.reserve(names.size());
    for (const std::string& n : names) frames.push_back(cache.getSpriteFrameByName(n));
    return Animation::createWithSpriteFrames(frames, delay);
}

Sprite* shineSprite(const char* still, const char* pattern, int count)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName(still);
    if (!sprite) return nullptr;
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(frameName(pattern, i));
    // Ending on the still frame leaves it showing during the next rest. With count 3, four frames
    // take 0.12 s after each 1 s rest.
    names.emplace_back(still);
    sprite->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(kShineRest), Animate::create(animationOf(names, kFrameDelay))})));
    return sprite;
}

} // namespace menu_widgets
