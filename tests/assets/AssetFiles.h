#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Reading the generated resource folder for the asset tests: paths, images
// (decoded for real), atlas descriptions and the manifest's name patterns.
namespace asset_files {

/// Absolute path of a resource-relative name in the generated folder.
std::string assetPath(const std::string& relative);
/// Absolute path of a file in tests/assets of the source tree.
std::string testDataPath(const std::string& name);
bool exists(const std::string& relative);

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgba; // 0xAABBGGRR per pixel, top row first
    bool valid() const { return w > 0; }
    std::uint8_t alpha(int x, int y) const;
    /// Red, green, blue of a pixel, 0..255.
    void rgb(int x, int y, int& r, int& g, int& b) const;
};
/// Decodes a PNG or JPEG; an invalid image when it cannot be read.
Image loadImage(const std::string& absolutePath);

struct Rect { int x = 0, y = 0, w = 0, h = 0; };
/// Parses "{{x,y},{w,h}}"; false when the text does not have that form.
bool parseRect(const std::string& text, Rect& out);
/// Parses "{w,h}".
bool parseSize(const std::string& text, int& w, int& h);

/// A frame as the game sees it: its whole size, and where its packed
/// (trimmed) part sits in it, top-left origin.
struct WholeFrame {
    int w = 0, h = 0;
    Rect kept;
};

struct AtlasInfo {
    bool ok = false;
    std::string textureFileName;
    int width = 0, height = 0;        // metadata size
    std::map<std::string, Rect> frames; // packed parts in the texture
    std::map<std::string, WholeFrame> wholes;
    std::map<std::string, std::string> problems; // frame -> what is wrong with its entry
};
/// Reads an atlas description through the engine's property-list reader.
AtlasInfo readAtlas(const std::string& relativePlist);

/// Expands a name with %d fields over the given ranges ("0..3", "1,4,7..9"),
/// one range per field, every combination. False on a malformed range.
bool expand(const std::string& pattern, const std::vector<std::string>& ranges, std::vector<std::string>& out);

/// Every resource-relative file under the generated folder with this extension.
std::vector<std::string> filesWithExtension(const std::string& ext);

} // namespace asset_files
