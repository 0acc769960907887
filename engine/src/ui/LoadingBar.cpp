/*
 * Shows part of one image in proportion to a percentage. loadTexture finds the image region and
 * sizes the widget to it; changes of percent, direction or texture then go through refresh, which
 * picks the visible part and pins it to an edge.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace engine::ui {

LoadingBar* LoadingBar::create()
{
    auto* w = new LoadingBar();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

LoadingBar* LoadingBar::create(const std::string& name, TexType type, int percent)
{
    LoadingBar* b = create();
    if (!b) return nullptr;
    b->loadTexture(name, type);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::loadTexture(const std::string& name, TexType type)
{
    // The old bar goes first, so a failed lookup leaves nothing to draw and refresh returns early.
    bar_.reset();
    if (!findImageRegion(name, type, region_)) {
        refresh();
        return false;
    }
    bar_ = Sprite::create();
    bar_->setCascadeColorEnabled(true);
    Widget::setSize(region_.size());
    refresh();
    return true;
}

void LoadingBar::setPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_) return;
    percent_ = percent;
    refresh();
}

void LoadingBar::setDirection(Direction direction)
{
    direction_ = direction;
    refresh();
}

void LoadingBar::refresh()
{
    if (!bar_ || !region_.valid()) return;
    bool fromLeft = direction_ == Direction::LeftToRight;
    showImagePart(bar_.get(), region_, percent_ / 100.0f, fromLeft);
    // Anchor and position sit on the same edge, so that edge stays put while the other moves with
    // the percent.
    bar_->setAnchorPoint(Vec2(fromLeft ? 0.0f : 1.0f, 0.5f));
    bar_->setPosition(fromLeft ? 0.0f : contentSize_.width, contentSize_.height * 0.5f);
}

void LoadingBar::draw(Renderer& renderer) { drawVisual(renderer, bar_.get()); }

} // namespace engine::ui
