/*
 * Reads atlas descriptions from property lists and keeps their sprite frames by name. The three
 * file-loading overloads differ in where the texture comes from and meet in addFrames, which
 * parses the entries, checks them against the texture and stores them through insert. frames_
 * holds one reference per name, fileOfFrame_ remembers which file a name came from, and
 * loadedFiles_ stops a file from being read twice. The remove methods keep the three in step and
 * also forget the file, so it can be loaded again.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {
// Reads the numbers out of "{{1,2},{3,4}}" or "{5,6}" in order. A sign or a
// dot that starts no number is passed over like any other punctuation.
std::vector<float> numbersIn(const std::string& s)
{
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        char* end = nullptr;
        bool mayStartNumber = (*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.';
        float v = mayStartNumber ? std::strtof(p, &end) : 0;
        // strtof leaves end at p when no number starts there, as in "-x"; the character is then
        // skipped, so each turn moves p on. "{5,-6}" yields 5 and -6.
        if (mayStartNumber && end != p) {
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// A frame needs every number finite: "-inf" or "+nan" would slip past the
// check that the frame lies inside its texture.
bool allFinite(const std::vector<float>& n)
{
    for (float v : n)
        if (!std::isfinite(v)) return false;
    return true;
}

bool readRect(const PlistValue& v, Rect& r)
{
    auto n = numbersIn(v.asString());
    if (n.size() != 4 || !allFinite(n)) return false;
    r = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

// a and b are left alone on failure; readFrameValues relies on this for its defaults.
bool readPair(const PlistValue& v, float& a, float& b)
{
    auto n = numbersIn(v.asString());
    if (n.size() != 2 || !allFinite(n)) return false;
    a = n[0];
    b = n[1];
    return true;
}

// rect gives the size of the upright frame; when rotated is set, the area on the texture has width
// and height swapped.
struct FrameInfo {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

// The frame's values as the given format writes them.
bool readFrameValues(const PlistValue& f, int format, FrameInfo& info)
{
    if (format == 0) {
        info.rect = Rect(f["x"].asFloat(), f["y"].asFloat(), f["width"].asFloat(), f["height"].asFloat());
        info.offset = Vec2(f["offsetX"].asFloat(), f["offsetY"].asFloat());
        float ow = f["originalWidth"].asFloat(), oh = f["originalHeight"].asFloat();
        info.original = Size(ow != 0 ? std::abs(ow) : info.rect.size.width, oh != 0 ? std::abs(oh) : info.rect.size.height);
        return info.rect.size.width > 0 && info.rect.size.height > 0;
    }
    bool v3 = format == 3;
    if (!readRect(f[v3 ? "textureRect" : "frame"], info.rect)) return false;
    info.rotated = f[v3 ? "textureRotated" : "rotated"].asBool(false);
    // These defaults stand if the pairs below cannot be read: no offset, and an original size
    // equal to the rect's.
    float ox = 0, oy = 0, w = info.rect.size.width, h = info.rect.size.height;
    readPair(f[v3 ? "spriteOffset" : "offset"], ox, oy);
    readPair(f[v3 ? "spriteSourceSize" : "sourceSize"], w, h);
    Rect kept;
    // Overrides the offset read above. A 40x20 part at (10,10) of a 100x80 frame gives ox = 10 +
    // 20 - 50 = -20 and oy = 40 - (10 + 10) = 20, so it sits left of and above the centre.
    if (!v3 && readRect(f["sourceColorRect"], kept)) {
        // Where the trimmed part sat in the whole frame (top-left origin),
        // in whole pixels: its offset from the whole frame's centre, y up.
        ox = kept.origin.x + info.rect.size.width / 2 - w / 2;
        oy = h / 2 - (kept.origin.y + info.rect.size.height / 2);
    }
    info.offset = Vec2(ox, oy);
    info.original = Size(w, h);
    return true;
}

// Needed on top of the parsing checks because format 0 takes its numbers without them, and the
// offset arithmetic can overflow.
bool finiteFrame(const FrameInfo& info)
{
    return allFinite({info.rect.origin.x, info.rect.origin.y, info.rect.size.width, info.rect.size.height,
                      info.offset.x, info.offset.y, info.original.width, info.original.height});
}

// Fills `info` from one entry of the `frames` dictionary in the given format.
bool readFrame(const PlistValue& f, int format, FrameInfo& info)
{
    return readFrameValues(f, format, info) && finiteFrame(info);
}
} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance()
{
    static SpriteFrameCache* cache = new SpriteFrameCache;
    return *cache;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    // A file is marked as loaded at the end of addFrames, so a load that failed before that can be
    // tried again.
    if (loadedFiles_.count(plist)) return;
    PlistValue root = readPlistFile(plist);
    if (!root.isDict()) {
        log("SpriteFrameCache: \"%s\" is not an atlas description", plist.c_str());
        return;
    }
    std::string texName = root["metadata"]["textureFileName"].asString();
    if (!texName.empty()) texName = directoryOf(plist) + texName;
    else {
        // With no texture named, the plist's own name is used: "ui/icons.plist" leads to
        // "ui/icons.png".
        auto dot = plist.rfind('.');
        texName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    Texture2D* tex = TextureCache::getInstance().addImage(texName);
    if (!tex) {
        log("SpriteFrameCache: texture \"%s\" of \"%s\" not found", texName.c_str(), plist.c_str());
        return;
    }
    addFrames(root, tex, plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    if (loadedFiles_.count(plist)) return;
    Texture2D* tex = TextureCache::getInstance().addImage(textureFile);
    if (!tex) {
        log("SpriteFrameCache: texture \"%s\" of \"%s\" not found", textureFile.c_str(), plist.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, tex);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
    if (loadedFiles_.count(plist) || !texture) return;
    PlistValue root = readPlistFile(plist);
    if (!root.isDict()) {
        log("SpriteFrameCache: \"%s\" is not an atlas description", plist.c_str());
        return;
    }
    addFrames(root, texture, plist);
}

void SpriteFrameCache::addFrames(const PlistValue& root, Texture2D* texture, const std::string& plist)
{
    int format = root["metadata"]["format"].asInt(2);
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: \"%s\" has unknown format %d, read as format 2", plist.c_str(), format);
        format = 2;
    }
    Size texSize = texture->getContentSize();
    for (const auto& [name, entry] : root["frames"].dict()) {
        FrameInfo info;
        if (!entry.isDict() || !readFrame(entry, format, info)) {
            log("SpriteFrameCache: frame \"%s\" in \"%s\" is malformed, skipped", name.c_str(), plist.c_str());
            continue;
        }
        // A 30x50 frame stored rotated takes up 50x30 on the texture. At x = 206 it just fits a
        // width of 256, since 206 + 50 is not greater than 256.
        float w = info.rotated ? info.rect.size.height : info.rect.size.width;
        float h = info.rotated ? info.rect.size.width : info.rect.size.height;
        if (info.rect.origin.x < 0 || info.rect.origin.y < 0 || info.rect.origin.x + w > texSize.width ||
            info.rect.origin.y + h > texSize.height) {
            log("SpriteFrameCache: frame \"%s\" in \"%s\" lies outside its texture, skipped", name.c_str(),
                plist.c_str());
            continue;
        }
        insert(name, SpriteFrame::create(texture, info.rect, info.rotated, info.offset, info.original), plist);
    }
    // Marked even if some frames were skipped, so calling again does not retry them.
    loadedFiles_.insert(plist);
}

void SpriteFrameCache::insert(const std::string& name, SpriteFrame* frame, const std::string& plist)
{
    // Retained before the old one is released: if the same frame is stored again under its name,
    // the other order could destroy it.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) it->second->release();
    frames_[name] = frame;
    fileOfFrame_[name] = plist;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (frame) insert(name, frame, "");
}

// The reference stays with the cache; a caller that keeps the frame beyond a later removal must
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        logOnce("frame " + name, "SpriteFrameCache: frame \"%s\" not found", name.c_str());
        return nullptr;
    }
    return it->second;
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    std::set<std::string> touchedFiles;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference. A frame stored under two names has at least 2
        // and stays.
        if (it->second->getReferenceCount() == 1) {
            // The file is forgotten even if other frames of it remain in use. Loading it again
            // replaces those by new objects, while current holders keep the old ones.
            touchedFiles.insert(fileOfFrame_[it->first]);
            fileOfFrame_.erase(it->first);
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    // A file whose frames went may be loaded again later.
    for (const auto& f : touchedFiles) loadedFiles_.erase(f);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    for (auto it = frames_.begin(); it != frames_.end();) {
        // Frames go whether in use or not; a holder's own reference keeps its frame alive. A name
        // since taken over by another file stays.
        if (fileOfFrame_[it->first] == plist) {
            fileOfFrame_.erase(it->first);
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    loadedFiles_.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture)
{
    std::set<std::string> files;
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->getTexture() == texture) {
            files.insert(fileOfFrame_[it->first]);
            fileOfFrame_.erase(it->first);
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& f : files) loadedFiles_.erase(f);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    // The file name has to be looked up before its entry is erased on the next line.
    loadedFiles_.erase(fileOfFrame_[name]);
    fileOfFrame_.erase(name);
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeAll()
{
    for (auto& kv : frames_) kv.second->release();
    frames_.clear();
    fileOfFrame_.clear();
    loadedFiles_.clear();
}

} // namespace engine
