/*
 * Gives tests a private folder that is deleted with its contents, and a scoped switch of the
 * engine's resource root that restores the old value.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/FileUtils.h"

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "wingstorm-test-XXXXXX").string();
    // mkdtemp() replaces the X characters inside the buffer itself, so it needs a writable string.
    char* made = ::mkdtemp(pattern.data());
    path_ = made ? made : pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    fs::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const
{
    fs::path full = fs::path(path_) / name;
    std::error_code ignored;
    fs::create_directories(full.parent_path(), ignored);
    return full.string();
}

std::string TempDir::write(const std::string& name, const std::string& text) const
{
    std::string full = file(name);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(full, std::ios::binary) << text;
    return full;
}

ScopedResourceRoot::ScopedResourceRoot(const std::string& dir)
    : previous_(engine::FileUtils::getInstance().getResourceRoot())
{
    engine::FileUtils::getInstance().setResourceRoot(dir);
}

ScopedResourceRoot::~ScopedResourceRoot() { engine::FileUtils::getInstance().setResourceRoot(previous_); }

} // namespace testing_support
