/*
 * Resolves names against a resource root, reads whole files into memory, and picks and creates the
 * directory for written data. A read goes from readText through readFile to fullPathForFilename,
 * so all of them look a name up the same way. Both stored directories are empty or end in a slash,
 * which lets paths be built by plain joining.
 */
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "engine/base/Log.h"

namespace engine {

namespace {
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes each parent before its child: "/a/b/" tries "/a", "/a/b", then "/a/b/". Starting at 1
// skips the empty prefix before a leading slash. Results are ignored, so directories that already
// exist do no harm.
void makeDirs(const std::string& dir)
{
    for (std::size_t i = 1; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') ::mkdir(dir.substr(0, i).c_str(), 0755);
    }
}

std::string withSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
} // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

void FileUtils::setResourceRoot(const std::string& dir) { resourceRoot_ = withSlash(dir); }

// The resource root wins over the working directory. A name found in neither comes back joined to
// the root, so a result does not mean the file exists.
std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty() || name[0] == '/') return name;
    std::string joined = resourceRoot_ + name;
    if (isRegularFile(joined) || !isRegularFile(name)) return joined;
    return name;
}

bool FileUtils::isFileExist(const std::string& name) const
{
    return !name.empty() && isRegularFile(fullPathForFilename(name));
}

namespace {
// No file the game reads comes near this; anything larger is not one of ours.
constexpr std::streamoff kMaxFileBytes = 256LL * 1024 * 1024;
} // namespace

bool FileUtils::readFile(const std::string& name, std::vector<unsigned char>& out) const
{
    ++readsAsked_;
    out.clear();
    std::string path = fullPathForFilename(name);
    // Looked at before opening: opening a pipe or a device would wait for
    // a writer that never comes.
    if (name.empty() || !isRegularFile(path)) {
        log("FileUtils: cannot read \"%s\"", name.c_str());
        return false;
    }
    // Opened at its end, so that tellg gives the size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0 || size > kMaxFileBytes) {
        log("FileUtils: cannot read \"%s\"%s", name.c_str(), size > kMaxFileBytes ? " (larger than any game file)" : "");
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    // An empty file skips the read and still succeeds, with `out` empty.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        log("FileUtils: \"%s\" could not be read whole", name.c_str());
        out.clear();
        return false;
    }
    return true;
}

// A failed read and an empty file both give an empty string.
std::string FileUtils::readText(const std::string& name) const
{
    std::vector<unsigned char> bytes;
    if (!readFile(name, bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

// The choice is made once and kept, but the directories are tried on every call. Setting an empty
// path brings the default back.
std::string FileUtils::getWritablePath() const
{
    if (writablePath_.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) writablePath_ = withSlash(xdg) + "wingstorm/";
        else if (home && *home) writablePath_ = withSlash(home) + ".local/share/wingstorm/";
        else writablePath_ = "./";
    }
    makeDirs(writablePath_);
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = withSlash(dir); }

// Keeps the slash, so directoryOf plus fileNameOf gives the path again: "a/b.png" splits into "a/"
// and "b.png".
std::string directoryOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNameOf(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace engine
