#pragma once
#include <string>

namespace testing_support {

// A fresh folder under the system temp directory, removed with everything in
// it when the object goes. Tests write their images and atlases here.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder, without a trailing slash.
    const std::string& path() const { return path_; }
    /// Full path of `name` inside the folder (sub-folders are created).
    std::string file(const std::string& name) const;
    /// Writes `text` to `name`; returns the full path.
    std::string write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

// Points FileUtils' resource root somewhere for one scope and puts the old one back.
class ScopedResourceRoot {
public:
    explicit ScopedResourceRoot(const std::string& dir);
    ~ScopedResourceRoot();
    ScopedResourceRoot(const ScopedResourceRoot&) = delete;
    ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

private:
    std::string previous_;
};

} // namespace testing_support
