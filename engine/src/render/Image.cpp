#include "engine/render/Image.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "render/ImageDecoder.h"

namespace engine {

namespace {
// Far more than any texture file of the game; a bigger "image" is not one.
constexpr long long kMaxImageFileBytes = 64LL << 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole file, if it is a regular file of a sane size.
bool readImageFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "no such file";
        return false;
    }
    if (st.st_size > kMaxImageFileBytes) {
        error = "file of " + std::to_string(st.st_size) + " bytes is too large for an image";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open the file";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    bytes.resize(got);
    return true;
}
} // namespace

// Thread-safe: the loader thread decodes too, and each call keeps its own
// decoder state.
bool Image::loadFile(const std::string& path, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!readImageFile(path, bytes, error)) {
        *this = Image();
        return false;
    }
    return decodeImage(bytes.data(), bytes.size(), *this, error);
}

bool Image::loadMemory(const void* data, std::size_t size, std::string& error)
{
    return decodeImage(static_cast<const uint8_t*>(data), size, *this, error);
}

} // namespace engine
