/*
 * Compares the paths a run will write with those it reads, and writes pictures with each step
 * checked. Files that exist are compared by identity on disk, others by their resolved path.
 * outputClash returns the first clash it finds as a message.
 */
#include "OutputFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/SdlRenderBackend.h"

namespace {

// The path with its folder resolved (links and ".." followed), and its last
// part too when that is a link: two names of one place give one text, also
// for a file that does not exist yet.
std::string resolvedPath(const std::string& path)
{
    char buffer[PATH_MAX];
    // realpath needs the whole path to exist; for a file yet to be made, only its folder is
    // resolved below.
    if (::realpath(path.c_str(), buffer)) return buffer;
    std::size_t slash = path.find_last_of('/');
    // "shot.png" gives ".", "/shot.png" gives "/", and "out/shot.png" gives "out".
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!::realpath(folder.c_str(), buffer)) return path;
    std::string resolvedFolder = buffer;
    return (resolvedFolder == "/" ? "" : resolvedFolder) + "/" + name;
}

bool isInside(const std::string& path, const std::string& folder)
{
    if (folder.empty()) return false;
    std::string root = resolvedPath(folder);
    std::string file = resolvedPath(path);
    // The slash test keeps /data/res2/a from counting as inside /data/res, whose text it also
    // begins with.
    return file.size() > root.size() && file.compare(0, root.size(), root) == 0 && file[root.size()] == '/';
}

} // namespace

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    // stat follows links, and device plus inode also match two hard links to one file.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return resolvedPath(a) == resolvedPath(b);
}

std::string outputClash(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                        const std::string& resources)
{
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedFile& out = outputs[i];
        for (const NamedFile& in : inputs)
            if (sameFile(out.path, in.path))
                return out.what + " " + out.path + " is " + in.what + " (" + in.path + "); it would be overwritten";
        // Looking only at earlier outputs tests each pair once and never an output against itself.
        for (std::size_t j = 0; j < i; ++j)
            if (sameFile(out.path, outputs[j].path))
                return out.what + " " + out.path + " is also the file of " + outputs[j].what;
        if (isInside(out.path, resources))
            return out.what + " " + out.path + " lies in the resource folder " + resources + ", which the game reads";
    }
    return "";
}

bool writePngFile(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                  std::string& error)
{
    // Encoded in memory first, so every failed write is seen and reported.
    std::vector<uint8_t> png;
    std::string why;
    if (!engine::encodePng(rgba, width, height, png, why)) {
        error = "cannot encode the picture (" + why + ")";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size() &&
                   std::fflush(file) == 0;
    // Kept now because fclose may change errno before the message is made.
    int writeErrno = errno;
    // Closing can fail too; an earlier failure keeps its own cause.
    if (file && std::fclose(file) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) error = std::string("cannot write it (") + std::strerror(writeErrno) + ")";
    return written;
}
