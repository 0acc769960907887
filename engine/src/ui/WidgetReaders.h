#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine::ui {

class Widget;

/// The largest size a number of a layout may have (points, degrees, seconds,
/// factors): far past any screen, and small enough that positions, sizes and
/// scales multiplied together stay finite. A bigger one is a bad value.
constexpr double kMaxLayoutNumber = 1e6;

/// A number of a layout within kMaxLayoutNumber; false for anything else.
bool readLayoutNumber(const nlohmann::ordered_json& v, float& out);

// Where a layout is being read, so every problem is logged naming the file
// and the widget (or animation) it was found in.
class LayoutReadContext {
public:
    explicit LayoutReadContext(std::string file) : file_(std::move(file)) {}

    /// What the next problems are about ("widget root.children[2] (Button, tag 15)").
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    const std::string& subject() const { return subject_; }
    const std::string& file() const { return file_; }
    /// Logs one problem: layout "<file>": <subject>: <message>.
    void warn(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int problemCount() const { return problems_; }

private:
    std::string file_;
    std::string subject_;
    int problems_ = 0;
};

// The widget types a layout may name. Each type reads the keys it knows and
// hands the rest to the type it derives from (a list view to the scroll view,
// that to the panel, that to the plain widget); a key nobody knows is reported.
struct WidgetType {
    const char* name;
    /// A fresh widget of the type (autoreleased).
    Widget* (*create)();
    /// Reads one key; false when neither the type nor its bases know it. A
    /// known key with a bad value is reported and skipped (still true).
    bool (*readKey)(Widget* widget, const std::string& key, const nlohmann::ordered_json& value,
                    LayoutReadContext& context);
    /// Puts a child from the layout's "children" where the type keeps them.
    void (*adopt)(Widget* parent, Widget* child);
};

/// The type with that name, or null.
const WidgetType* findWidgetType(const std::string& name);
/// The plain widget type, used for entries of unknown type.
const WidgetType& plainWidgetType();

} // namespace engine::ui
