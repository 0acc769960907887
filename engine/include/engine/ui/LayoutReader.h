#pragma once
#include <memory>
#include <string>

namespace engine::ui {

class Widget;

// Builds widget trees from ".ExportJson" layout files (our own JSON format,
// described in docs/layout-format.md) and registers each tree's named
// animations with the animation manager under the file's key (its name
// without the folder).
//
// Reading is forgiving: a problem in one entry (a bad value, an unknown key
// or widget type, a missing image, a broken key frame) is logged with the
// file and the widget and the rest of the file still loads. Only a file that
// cannot be read, is not JSON, or has no root widget gives null.
//
// Parsed files are cached by path, so a dialog built again later does not
// read its file again; purge() empties the cache.
class LayoutReader {
public:
    /// The process's reader (never destroyed).
    static LayoutReader& getInstance();

    /// The root of a new tree (autoreleased), or null with a log line.
    Widget* widgetFromJsonFile(const std::string& path);
    /// Forgets every parsed file.
    void purge();
    std::size_t cachedFileCount() const;

private:
    LayoutReader();
    ~LayoutReader();
    struct Documents; // parsed files by full path; the JSON library stays out of this header
    std::unique_ptr<Documents> documents_;
};

} // namespace engine::ui
