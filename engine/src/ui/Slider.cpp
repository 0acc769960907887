/*
 * Shows a horizontal bar with a filled part and a thumb, and turns touches into a whole percent
 * from 0 to 100. The percent and the widget's size are the shared state: loading an image or
 * setting the percent ends in refresh, which places the sprites again from those two. A touch goes
 * through setPercent as well and then tells the listener, which a direct call to setPercent does
 * not do.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Touch.h"

namespace engine::ui {

Slider* Slider::create()
{
    auto* w = new Slider();
    if (w->init()) {
        w->autorelease();
        return w;
    }
    w->release();
    return nullptr;
}

bool Slider::init()
{
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Slider::loadBarTexture(const std::string& name, TexType type)
{
    // The widget takes its size from the bar image. When the image is missing, the old bar is gone
    // but the size stays as it was.
    bar_.reset(createWidgetImage(name, type));
    if (bar_) Widget::setSize(bar_->getContentSize());
    refresh();
    return bar_.get() != nullptr;
}

bool Slider::loadProgressBarTexture(const std::string& name, TexType type)
{
    progress_.reset();
    if (findImageRegion(name, type, progressRegion_)) {
        progress_ = Sprite::create();
        progress_->setCascadeColorEnabled(true);
    }
    refresh();
    return progress_.get() != nullptr;
}

void Slider::loadThumbTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                               TexType type)
{
    loadThumbNormal(normal, type);
    loadThumbPressed(pressed, type);
    loadThumbDisabled(disabled, type);
}

bool Slider::replaceThumb(RefPtr<Sprite>& slot, const std::string& name, TexType type)
{
    // An empty name clears the slot and returns false, just as a missing image does.
    slot.reset(name.empty() ? nullptr : createWidgetImage(name, type));
    refresh();
    return slot.get() != nullptr;
}

bool Slider::loadThumbNormal(const std::string& name, TexType type) { return replaceThumb(thumb_, name, type); }

bool Slider::loadThumbPressed(const std::string& name, TexType type) { return replaceThumb(thumbPressed_, name, type); }

bool Slider::loadThumbDisabled(const std::string& name, TexType type)
{
    return replaceThumb(thumbDisabled_, name, type);
}

void Slider::setPercent(int percent)
{
    percent_ = std::clamp(percent, 0, 100);
    refresh();
}

void Slider::refresh()
{
    float w = contentSize_.width, h = contentSize_.height;
    if (bar_) bar_->setPosition(w * 0.5f, h * 0.5f);
    if (progress_) {
        showImagePart(progress_.get(), progressRegion_, percent_ / 100.0f, true);
        // Anchored at its left middle and placed at x 0, the filled part keeps its left end fixed
        // while the percent changes.
        progress_->setAnchorPoint(Vec2(0, 0.5f));
        progress_->setPosition(0, h * 0.5f);
    }
    // All three thumbs move, shown or not, so a change of press state needs no refresh. With width
    // 200 and percent 25 they stand at x 50.
    for (Sprite* s : {thumb_.get(), thumbPressed_.get(), thumbDisabled_.get()})
        if (s) s->setPosition(w * percent_ / 100.0f, h * 0.5f);
}

Vec2 Slider::pointForPercent(int percent) const
{
    const float x = contentSize_.width * static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    return convertToWorldSpace(Vec2(x, contentSize_.height * 0.5f));
}

Sprite* Slider::getShownThumb() const
{
    switch (getPressState()) {
    case PressState::Pressed: return thumbPressed_ ? thumbPressed_.get() : thumb_.get();
    case PressState::Disabled: return thumbDisabled_ ? thumbDisabled_.get() : thumb_.get();
    case PressState::Normal: break;
    }
    return thumb_.get();
}

void Slider::interceptTouchEvent(TouchEventType phase, Widget* sender, Touch* touch)
{
    // Only the slider's own touches move it; the finger may wander off the
    // track sideways and the percent follows its x, clamped.
    if (sender != this || contentSize_.width <= 0) return;
    if (phase != TouchEventType::Began && phase != TouchEventType::Moved) return;
    float x = convertToNodeSpace(touch->getLocation()).x;
    // With width 200, x 50 gives 25, x -30 gives -15 and so 0, and x 260 gives 130 and so 100.
    int percent = std::clamp(static_cast<int>(std::lround(x / contentSize_.width * 100)), 0, 100);
    // Moves that round to the same percent end here and do not reach the listener.
    if (percent == percent_) return;
    setPercent(percent);
    callListener(percentListener_, this, percent_);
}

void Slider::draw(Renderer& renderer)
{
    drawVisual(renderer, bar_.get());
    drawVisual(renderer, progress_.get());
    drawVisual(renderer, getShownThumb());
}

} // namespace engine::ui
