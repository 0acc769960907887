#pragma once
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace engine::ui {

// A box that is selected or not: a box image (with optional pressed and
// disabled versions) and a cross image drawn over it while selected (with an
// optional disabled version). Takes touches from the start.
//
// A tap runs the release listener first and toggles the box after it, then
// reports Selected or Unselected; so a release listener still sees the state
// the box had before the tap (the menu's music switch relies on this), and a
// listener that unselects a group of boxes leaves the tapped one selected.
// Setting the state from code reports nothing.
class CheckBox : public Widget {
public:
    enum class EventType { Selected, Unselected };
    using EventListener = std::function<void(CheckBox*, EventType)>;

    /// A box without images, unselected, autoreleased.
    static CheckBox* create();
    /// A box with images already loaded (empty names leave a state without an image).
    static CheckBox* create(const std::string& box, const std::string& boxPressed, const std::string& cross,
                            const std::string& boxDisabled = "", const std::string& crossDisabled = "",
                            TexType type = TexType::Frame);
    bool init() override;

    /// Replaces every image; an empty name leaves that state without one.
    void loadTextures(const std::string& box, const std::string& boxPressed, const std::string& cross,
                      const std::string& boxDisabled, const std::string& crossDisabled,
                      TexType type = TexType::Frame);
    /// Each loader: false when the image is missing (the state then has none).
    bool loadTextureBox(const std::string& name, TexType type = TexType::Frame);
    bool loadTextureBoxPressed(const std::string& name, TexType type = TexType::Frame);
    bool loadTextureBoxDisabled(const std::string& name, TexType type = TexType::Frame);
    bool loadTextureCross(const std::string& name, TexType type = TexType::Frame);
    bool loadTextureCrossDisabled(const std::string& name, TexType type = TexType::Frame);

    /// Sets the state silently (no event).
    void setSelectedState(bool selected) { selected_ = selected; }
    bool getSelectedState() const { return selected_; }
    /// Hears the toggles made by taps.
    void setEventListener(EventListener listener) { eventListener_ = std::move(listener); }

    /// The box image shown now, or null.
    Sprite* getShownBox() const;
    /// The cross image shown now (null while unselected).
    Sprite* getShownCross() const;

    /// Fixes the size: the images are stretched to it from now on.
    void setSize(const Size& size) override;
    void draw(Renderer& renderer) override;

protected:
    CheckBox() = default;
    void releaseUpEvent() override;
    void onSizeChanged() override;
    bool hasOwnDisabledArt() const override { return boxDisabled_.get() != nullptr; }

private:
    bool replaceImage(RefPtr<Sprite>& slot, const std::string& name, TexType type);
    void fitImages();

    RefPtr<Sprite> box_, boxPressed_, boxDisabled_, cross_, crossDisabled_;
    bool selected_ = false;
    bool customSize_ = false;
    EventListener eventListener_;
};

} // namespace engine::ui
