/*
 * Turns the keys of a JSON layout into setter calls on widgets, one key at a time. A table ties
 * each type name to a function that makes the widget, one that reads a key and one that takes in a
 * child. A key reader handles the keys of its own type and passes the others down to its base
 * reader, ending at the plain widget, which returns false for a key it does not know. Small value
 * readers check the JSON type and range first, so a bad value becomes a warning in the read
 * context and the widget keeps what it had.
 */
#include "ui/WidgetReaders.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/DigitLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace engine::ui {

using Json = nlohmann::ordered_json;

// Formats into a fixed buffer, so a message longer than 1023 characters is cut off, not overrun.
// Each call adds one to the problem count, whether or not a subject has been set.
void LayoutReadContext::warn(const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    ++problems_;
    if (subject_.empty()) log("layout \"%s\": %s", file_.c_str(), message);
    else log("layout \"%s\": %s: %s", file_.c_str(), subject_.c_str(), message);
}

bool readLayoutNumber(const Json& v, float& out)
{
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // Written as a negated "<=" so that NaN fails too, since every comparison with NaN is false.
    // The check is made on the double, before the cast: 1e6 passes, while 1e300 is refused here
    // and never reaches a float that could not hold it.
    if (!(std::fabs(d) <= kMaxLayoutNumber)) return false;
    out = static_cast<float>(d);
    return true;
}

namespace {

// --- values ------------------------------------------------------------------

bool readFloat(const Json& v, float& out) { return readLayoutNumber(v, out); }

bool readInt(const Json& v, int& out)
{
    // Goes by how the number is written: 5 is taken, 5.0 is stored as a floating-point value and
    // refused.
    if (!v.is_number_integer()) return false;
    out = v.get<int>();
    return true;
}

bool readBool(const Json& v, bool& out)
{
    // Numbers do not stand in for flags: 0 and 1 are refused.
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool readString(const Json& v, std::string& out)
{
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool readPair(const Json& v, float& a, float& b)
{
    // The first number may already be written to `a` when the second turns out bad, so callers
    // must use the pair only after a true result.
    return v.is_array() && v.size() == 2 && readFloat(v[0], a) && readFloat(v[1], b);
}

bool readByte(const Json& v, uint8_t& out)
{
    int i = 0;
    // The range is checked on the int, before narrowing; otherwise 256 would wrap to 0.
    if (!readInt(v, i) || i < 0 || i > 255) return false;
    out = static_cast<uint8_t>(i);
    return true;
}

/// [r, g, b] or, where `alpha` is given, [r, g, b, a] (alpha 255 when left out).
bool readColor(const Json& v, Color3B& out, uint8_t* alpha = nullptr)
{
    // A fourth element is accepted only when the caller has somewhere to put it, so [255, 0, 0,
    // 128] is a bad value for a plain color.
    if (!v.is_array() || v.size() < 3 || v.size() > (alpha ? 4u : 3u)) return false;
    Color3B c;
    uint8_t a = 255;
    if (!readByte(v[0], c.r) || !readByte(v[1], c.g) || !readByte(v[2], c.b)) return false;
    if (v.size() == 4 && !readByte(v[3], a)) return false;
    // The results are handed over only after every channel has passed, so a color that fails
    // halfway leaves the caller's values untouched.
    out = c;
    if (alpha) *alpha = a;
    return true;
}

/// {"frame": "name.png"} or {"file": "folder/name.png"}.
bool readImage(const Json& v, std::string& name, TexType& type)
{
    // Exactly one key is allowed. That rules out an object naming both a frame and a file, and it
    // makes begin() below the very entry that contains() found.
    if (!v.is_object() || v.size() != 1) return false;
    if (v.contains("frame")) type = TexType::Frame;
    else if (v.contains("file")) type = TexType::File;
    else return false;
    return readString(v.begin().value(), name) && !name.empty();
}

/// Reads an image key and hands it to `load`; reports a bad value or an image that is missing.
template <class Load>
void loadImageKey(const std::string& key, const Json& v, LayoutReadContext& ctx, Load load)
{
    std::string name;
    TexType type = TexType::Frame;
    // Two different problems are told apart: a malformed value stops here and never calls `load`,
    // while a well-formed name whose `load` returns false is reported as missing.
    if (!readImage(v, name, type)) {
        ctx.warn("\"%s\" must be {\"frame\": name} or {\"file\": path}", key.c_str());
        return;
    }
    if (!load(name, type)) ctx.warn("image \"%s\" of \"%s\" is missing", name.c_str(), key.c_str());
}

// The shared wording for a refused value. It only reports; the caller must also skip the setter
// and still count the key as known.
void badValue(LayoutReadContext& ctx, const std::string& key, const char* expected)
{
    ctx.warn("\"%s\" must be %s; ignored", key.c_str(), expected);
}

// --- the plain widget --------------------------------------------------------

bool readWidgetKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    // Scratch values for the branches below. A failed read may leave part of a value in them, so
    // each setter runs only behind a successful read.
    float a = 0, b = 0;
    int i = 0;
    bool flag = false;
    std::string text;
    if (key == "tag") {
        if (readInt(v, i)) w->setTag(i);
        else badValue(ctx, key, "an integer");
    } else if (key == "name") {
        if (readString(v, text)) w->setName(text);
        else badValue(ctx, key, "a string");
    } else if (key == "position") {
        if (readPair(v, a, b)) w->setPosition(a, b);
        else badValue(ctx, key, "[x, y]");
    } else if (key == "anchor") {
        if (readPair(v, a, b)) w->setAnchorPoint(Vec2(a, b));
        else badValue(ctx, key, "[x, y]");
    } else if (key == "size") {
        // Zero is a valid size; only negative sides are refused.
        if (readPair(v, a, b) && a >= 0 && b >= 0) w->setSize(Size(a, b));
        else badValue(ctx, key, "[width, height], not negative");
    } else if (key == "scale") {
        // One number scales both axes, so 2 means the same as [2, 2]. The number is tried first;
        // an array fails that test and then goes to the pair reader.
        if (readFloat(v, a)) w->setScale(a);
        else if (readPair(v, a, b)) {
            w->setScaleX(a);
            w->setScaleY(b);
        } else badValue(ctx, key, "a number or [x, y]");
    } else if (key == "rotation") {
        if (readFloat(v, a)) w->setRotation(a);
        else badValue(ctx, key, "a number of degrees");
    } else if (key == "opacity") {
        uint8_t o = 255;
        if (readByte(v, o)) w->setOpacity(o);
        else badValue(ctx, key, "an integer 0..255");
    } else if (key == "color") {
        Color3B c;
        if (readColor(v, c)) w->setColor(c);
        else badValue(ctx, key, "[r, g, b], each 0..255");
    } else if (key == "zOrder") {
        if (readInt(v, i)) w->setZOrder(i);
        else badValue(ctx, key, "an integer");
    } else if (key == "visible" || key == "enabled" || key == "touchEnabled" || key == "bright" ||
               key == "defaultButton" || key == "backButton") {
        // These flags share one type check and are then sorted by name. The last else stands for
        // "bright", so a new flag needs its own branch as well as a place in the condition above;
        // without the branch it would set the brightness.
        if (!readBool(v, flag)) badValue(ctx, key, "true or false");
        else if (key == "visible") w->setVisible(flag);
        else if (key == "enabled") w->setEnabled(flag);
        else if (key == "touchEnabled") w->setTouchEnabled(flag);
        else if (key == "defaultButton") w->setDefaultButton(flag);
        else if (key == "backButton") w->setBackButton(flag);
        else w->setBright(flag);
    } else {
        // The one exit for an unknown key. Derived readers return this result unchanged, so false
        // reaches the caller from any depth.
        return false;
    }
    return true;
}

// --- panels and scrolling containers -----------------------------------------

bool readLayoutKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    // The cast is unchecked. It holds because the table pairs this reader with types built on
    // Layout; page, scroll and list views come through here as well, so they must keep that base.
    auto* l = static_cast<Layout*>(w);
    if (key == "backgroundColor") {
        Color3B c;
        // Keeps the background opaque when the color has only three elements.
        uint8_t alpha = 255;
        if (readColor(v, c, &alpha)) l->setBackgroundColor(c, alpha);
        else badValue(ctx, key, "[r, g, b] or [r, g, b, a], each 0..255");
    } else if (key == "backgroundImage") {
        loadImageKey(key, v, ctx, [l](const std::string& n, TexType t) { return l->setBackgroundImage(n, t); });
    } else if (key == "clipping") {
        bool flag = false;
        if (readBool(v, flag)) l->setClippingEnabled(flag);
        else badValue(ctx, key, "true or false");
    } else {
        return readWidgetKey(w, key, v, ctx);
    }
    return true;
}

bool readScrollViewKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    // Passing foreign keys on first leaves a single key to handle below. The panel reader then
    // tries its own keys before the plain widget's.
    if (key != "innerSize") return readLayoutKey(w, key, v, ctx);
    float a = 0, b = 0;
    // Both sides must be zero or more; [800, -1] is reported and the inner container keeps its
    // size.
    if (readPair(v, a, b) && a >= 0 && b >= 0) static_cast<ScrollView*>(w)->setInnerContainerSize(Size(a, b));
    else badValue(ctx, key, "[width, height], not negative");
    return true;
}

bool readListViewKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    // A list view also answers to "innerSize" and the panel keys, through the scroll view's
    // reader.
    if (key != "itemMargin") return readScrollViewKey(w, key, v, ctx);
    float m = 0;
    // The sign is not checked, so a negative margin within the number limit is passed on.
    if (readFloat(v, m)) static_cast<ListView*>(w)->setItemsMargin(m);
    else badValue(ctx, key, "a number");
    return true;
}

// --- image widgets -----------------------------------------------------------

bool readButtonKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    auto* btn = static_cast<Button*>(w);
    if (key == "normal") {
        // The lambda binds this button's loader, leaving the parsing and both kinds of warning to
        // loadImageKey. The key counts as read even when the image is missing.
        loadImageKey(key, v, ctx, [btn](const std::string& n, TexType t) { return btn->loadTextureNormal(n, t); });
    } else if (key == "pressed") {
        loadImageKey(key, v, ctx, [btn](const std::string& n, TexType t) { return btn->loadTexturePressed(n, t); });
    } else if (key == "disabled") {
        loadImageKey(key, v, ctx, [btn](const std::string& n, TexType t) { return btn->loadTextureDisabled(n, t); });
    } else if (key == "title") {
        // The title is a nested object. Any other kind of value is reported once, and the key
        // still counts as known.
        if (!v.is_object()) {
            badValue(ctx, key, "an object with \"text\", \"font\", \"fontSize\", \"color\"");
            return true;
        }
        // Each entry stands on its own: a bad font size does not keep the text or the color from
        // being set.
        for (auto it = v.begin(); it != v.end(); ++it) {
            std::string text;
            float size = 0;
            Color3B c;
            const std::string& k = it.key();
            // Name and value are tested together, so a known name with a bad value matches no
            // branch and falls to the warning. For example, "fontSize": 0 is read, fails the test
            // for above zero, and is reported.
            if (k == "text" && readString(*it, text)) btn->setTitleText(text);
            else if (k == "font" && readString(*it, text)) btn->setTitleFontName(text);
            else if (k == "fontSize" && readFloat(*it, size) && size > 0) btn->setTitleFontSize(size);
            else if (k == "color" && readColor(*it, c)) btn->setTitleColor(c);
            else ctx.warn("\"title\": key \"%s\" unknown or with a bad value; ignored", k.c_str());
        }
    } else {
        return readWidgetKey(w, key, v, ctx);
    }
    return true;
}

bool readCheckBoxKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    auto* box = static_cast<CheckBox*>(w);
    using Loader = bool (CheckBox::*)(const std::string&, TexType);
    // Stays null unless the key names one of the five images, so the test below doubles as the
    // check for an image key. Adding an image takes just one more line in this chain.
    Loader loader = nullptr;
    if (key == "box") loader = &CheckBox::loadTextureBox;
    else if (key == "boxPressed") loader = &CheckBox::loadTextureBoxPressed;
    else if (key == "boxDisabled") loader = &CheckBox::loadTextureBoxDisabled;
    else if (key == "cross") loader = &CheckBox::loadTextureCross;
    else if (key == "crossDisabled") loader = &CheckBox::loadTextureCrossDisabled;
    if (loader) {
        loadImageKey(key, v, ctx, [&](const std::string& n, TexType t) { return (box->*loader)(n, t); });
        return true;
    }
    if (key == "selected") {
        bool flag = false;
        if (readBool(v, flag)) box->setSelectedState(flag);
        else badValue(ctx, key, "true or false");
        return true;
    }
    return readWidgetKey(w, key, v, ctx);
}

bool readImageViewKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    // Only "image" belongs to this type; everything else is a plain widget key.
    if (key != "image") return readWidgetKey(w, key, v, ctx);
    auto* iv = static_cast<ImageView*>(w);
    loadImageKey(key, v, ctx, [iv](const std::string& n, TexType t) { return iv->loadTexture(n, t); });
    return true;
}

bool readLoadingBarKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    auto* bar = static_cast<LoadingBar*>(w);
    int i = 0;
    std::string text;
    if (key == "image") {
        loadImageKey(key, v, ctx, [bar](const std::string& n, TexType t) { return bar->loadTexture(n, t); });
    } else if (key == "percent") {
        // A percent out of range is reported and not clamped, so 120 leaves the bar as it was.
        if (readInt(v, i) && i >= 0 && i <= 100) bar->setPercent(i);
        else badValue(ctx, key, "an integer 0..100");
    } else if (key == "direction") {
        // Only the two exact spellings count as known. That lets the choice below test for one of
        // them and take the other for granted.
        bool known = readString(v, text) && (text == "leftToRight" || text == "rightToLeft");
        if (!known) badValue(ctx, key, "\"leftToRight\" or \"rightToLeft\"");
        else bar->setDirection(text == "leftToRight" ? LoadingBar::Direction::LeftToRight
                                                     : LoadingBar::Direction::RightToLeft);
    } else {
        return readWidgetKey(w, key, v, ctx);
    }
    return true;
}

bool readSliderKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    auto* s = static_cast<Slider*>(w);
    if (key == "bar") {
        loadImageKey(key, v, ctx, [s](const std::string& n, TexType t) { return s->loadBarTexture(n, t); });
    } else if (key == "progress") {
        loadImageKey(key, v, ctx, [s](const std::string& n, TexType t) { return s->loadProgressBarTexture(n, t); });
    } else if (key == "thumb" || key == "thumbPressed" || key == "thumbDisabled") {
        // Capturing by reference is sound because loadImageKey calls the lambda before it returns,
        // while the key and the pointer still exist. The last return stands for "thumbDisabled",
        // the only name left after the two tests.
        loadImageKey(key, v, ctx, [&](const std::string& n, TexType t) {
            if (key == "thumb") return s->loadThumbNormal(n, t);
            if (key == "thumbPressed") return s->loadThumbPressed(n, t);
            return s->loadThumbDisabled(n, t);
        });
    } else if (key == "percent") {
        int i = 0;
        // Checked here although setPercent clamps: 150 in a layout is reported and skipped, where
        // a direct call would turn it into 100.
        if (readInt(v, i) && i >= 0 && i <= 100) s->setPercent(i);
        else badValue(ctx, key, "an integer 0..100");
    } else {
        return readWidgetKey(w, key, v, ctx);
    }
    return true;
}

// --- labels ------------------------------------------------------------------

bool readTextLabelKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    auto* label = static_cast<TextLabel*>(w);
    std::string text;
    float size = 0;
    if (key == "text") {
        if (readString(v, text)) label->setText(text);
        else badValue(ctx, key, "a string");
    } else if (key == "font") {
        if (readString(v, text)) label->setFontName(text);
        else badValue(ctx, key, "a font name");
    } else if (key == "fontSize") {
        // A size of zero is refused along with negative ones.
        if (readFloat(v, size) && size > 0) label->setFontSize(size);
        else badValue(ctx, key, "a positive number");
    } else {
        return readWidgetKey(w, key, v, ctx);
    }
    return true;
}

// A digit cell no texture could hold is a damaged file, and would not fit an int.
constexpr float kMaxDigitCell = 4096;

bool readDigitLabelKey(Widget* w, const std::string& key, const Json& v, LayoutReadContext& ctx)
{
    auto* label = static_cast<DigitLabel*>(w);
    std::string text;
    float a = 0, b = 0;
    if (key == "text") {
        if (readString(v, text)) label->setStringValue(text);
        else badValue(ctx, key, "a string");
    } else if (key == "charMapFile") {
        // An empty name is a bad value here, unlike the text above, which may be empty.
        if (readString(v, text) && !text.empty()) label->setCharMapFile(text);
        else badValue(ctx, key, "an image file");
    } else if (key == "cellSize") {
        // The limits are tested on the floats, before the casts below drop the fraction: [12.7,
        // 20] becomes 12 by 20. Starting at 1 means a cell can never be cut down to 0, as 0.5
        // would be.
        if (readPair(v, a, b) && a >= 1 && b >= 1 && a <= kMaxDigitCell && b <= kMaxDigitCell)
            label->setCellSize(static_cast<int>(a), static_cast<int>(b));
        else badValue(ctx, key, "[width, height], 1 to 4096");
    } else if (key == "startChar") {
        // The size counts bytes, so a character that takes several bytes in UTF-8 is refused; the
        // label gets a single char.
        if (readString(v, text) && text.size() == 1) label->setStartChar(text[0]);
        else badValue(ctx, key, "a string of one character");
    } else {
        return readWidgetKey(w, key, v, ctx);
    }
    return true;
}

// --- children ----------------------------------------------------------------

void adoptAsChild(Widget* parent, Widget* child) { parent->addChild(child); }
// This cast and the next rely on the parent coming from the same table row as the adopt function.
void adoptAsPage(Widget* parent, Widget* child) { static_cast<PageView*>(parent)->addPage(child); }
void adoptAsItem(Widget* parent, Widget* child) { static_cast<ListView*>(parent)->pushBackItem(child); }

// Gives every type a function with the same signature. Each create may return its own pointer
// type, which is converted to Widget* here, as the table's function pointer needs.
template <class T>
Widget* make()
{
    return T::create();
}

// Each row must keep its create, reader and adopt functions in step, because the readers and
// adopters cast without checking. The plain widget must stay first, since plainWidgetType returns
// row 0. A page view has no keys of its own and uses the panel's reader, but takes its children in
// as pages.
const WidgetType kTypes[] = {
    {"Widget", &make<Widget>, &readWidgetKey, &adoptAsChild},
    {"Layout", &make<Layout>, &readLayoutKey, &adoptAsChild},
    {"Button", &make<Button>, &readButtonKey, &adoptAsChild},
    {"CheckBox", &make<CheckBox>, &readCheckBoxKey, &adoptAsChild},
    {"ImageView", &make<ImageView>, &readImageViewKey, &adoptAsChild},
    {"TextLabel", &make<TextLabel>, &readTextLabelKey, &adoptAsChild},
    {"DigitLabel", &make<DigitLabel>, &readDigitLabelKey, &adoptAsChild},
    {"LoadingBar", &make<LoadingBar>, &readLoadingBarKey, &adoptAsChild},
    {"Slider", &make<Slider>, &readSliderKey, &adoptAsChild},
    {"PageView", &make<PageView>, &readLayoutKey, &adoptAsPage},
    {"ScrollView", &make<ScrollView>, &readScrollViewKey, &adoptAsChild},
    {"ListView", &make<ListView>, &readListViewKey, &adoptAsItem},
};

} // namespace

// The match is exact, including case: "button" finds nothing. The pointer leads into a constant
// table, so callers may keep it and must not free it.
const WidgetType* findWidgetType(const std::string& name)
{
    for (const WidgetType& t : kTypes)
        if (name == t.name) return &t;
    return nullptr;
}

const WidgetType& plainWidgetType() { return kTypes[0]; }

} // namespace engine::ui
