/*
 * Builds the property-list text of a test atlas by joining strings. Small helpers turn numbers,
 * pairs and rectangles into XML values, and entry() assembles them into one frame's dictionary,
 * with the keys the chosen format expects. atlasPlist() joins the entries, lets
 * atlasPlistWithRawFrames() wrap them with the metadata, then inserts the texture size into the
 * finished text. Names go in unescaped, so they must not contain XML markup characters.
 */
#include "support/AtlasWriter.h"

#include <cstdio>

namespace testing_support {

namespace {
std::string num(float v)
{
    // %g keeps six significant digits and drops trailing zeros, so 480 becomes "480" and 12.5
    // stays "12.5"; 32 characters hold its longest result.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
std::string pair(float a, float b) { return "{" + num(a) + "," + num(b) + "}"; }
std::string rect(const engine::Rect& r)
{
    return "{" + pair(r.origin.x, r.origin.y) + "," + pair(r.size.width, r.size.height) + "}";
}
std::string key(const std::string& k, const std::string& valueXml) { return "<key>" + k + "</key>" + valueXml; }
std::string str(const std::string& s) { return "<string>" + s + "</string>"; }
std::string real(float v) { return "<real>" + num(v) + "</real>"; }
std::string boolean(bool b) { return b ? "<true/>" : "<false/>"; }

std::string entry(int format, const AtlasFrame& f)
{
    // Only the width is tested, so a source size with zero width counts as not given.
    engine::Size source = f.sourceSize.width > 0 ? f.sourceSize : f.rect.size;
    std::string body;
    // Format 0 stores bare numbers under separate keys, while the others store brace strings.
    // Every format except 0 and 3 takes the last branch.
    if (format == 0) {
        body = key("x", real(f.rect.origin.x)) + key("y", real(f.rect.origin.y)) +
               key("width", real(f.rect.size.width)) + key("height", real(f.rect.size.height)) +
               key("offsetX", real(f.offset.x)) + key("offsetY", real(f.offset.y)) +
               key("originalWidth", real(source.width)) + key("originalHeight", real(source.height));
    } else if (format == 3) {
        body = key("aliases", "<array/>") + key("spriteOffset", str(pair(f.offset.x, f.offset.y))) +
               key("spriteSize", str(pair(f.rect.size.width, f.rect.size.height))) +
               key("spriteSourceSize", str(pair(source.width, source.height))) +
               key("textureRect", str(rect(f.rect))) + key("textureRotated", boolean(f.rotated));
    } else {
        // The trimmed part's top-left corner in the source frame, y downwards; the offset points
        // upwards, so its y is subtracted. A 60 x 40 rect in a 100 x 80 source with offset (5, 10)
        // gives x = 20 + 5 = 25 and y = 20 - 10 = 10.
        engine::Rect colour((source.width - f.rect.size.width) / 2 + f.offset.x,
                            (source.height - f.rect.size.height) / 2 - f.offset.y, f.rect.size.width,
                            f.rect.size.height);
        body = key("frame", str(rect(f.rect))) + key("offset", str(pair(f.offset.x, f.offset.y))) +
               key("rotated", boolean(f.rotated)) + key("sourceColorRect", str(rect(colour))) +
               key("sourceSize", str(pair(source.width, source.height)));
    }
    return key(f.name, "<dict>" + body + "</dict>");
}
} // namespace

std::string atlasPlistWithRawFrames(const std::string& framesXml, int format, const std::string& textureFile)
{
    std::string meta = key("format", "<integer>" + std::to_string(format) + "</integer>");
    if (!textureFile.empty()) meta += key("textureFileName", str(textureFile)) + key("realTextureFileName", str(textureFile));
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           key("frames", "<dict>" + framesXml + "</dict>") + key("metadata", "<dict>" + meta + "</dict>") +
           "</dict></plist>\n";
}

std::string atlasPlist(int format, const std::vector<AtlasFrame>& frames, const std::string& textureFile,
                       engine::Size textureSize)
{
    std::string framesXml;
    for (const auto& f : frames) framesXml += entry(format, f);
    std::string text = atlasPlistWithRawFrames(framesXml, format, textureFile);
    // The size entry goes in the metadata, as packers write it.
    std::string size = key("size", str(pair(textureSize.width, textureSize.height)));
    // This marker must stay identical to the text atlasPlistWithRawFrames() produces, or the size
    // is left out without an error.
    auto at = text.find("<key>metadata</key><dict>");
    if (at != std::string::npos) text.insert(at + std::string("<key>metadata</key><dict>").size(), size);
    return text;
}

} // namespace testing_support
