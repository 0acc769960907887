#pragma once
#include <map>
#include <set>
#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;
class PlistValue;

// Sprite frames by name, loaded from property-list atlas descriptions as
// common texture packers write them (formats 0 to 3: `frames` with
// `frame`/`offset`/`rotated`/`sourceColorRect`/`sourceSize`, the older
// `x`/`y`/`width`/`height`, or `textureRect`/`textureRotated`/
// `spriteOffset`/`spriteSourceSize`; `metadata` with `textureFileName`).
// Frames are counted: removing them from the cache leaves sprites that show
// them drawing.
class SpriteFrameCache {
public:
    /// The process's cache.
    static SpriteFrameCache& getInstance();

    /// Loads an atlas description; the texture comes from its metadata or,
    /// failing that, the same name with ".png". A file already loaded is skipped.
    void addSpriteFramesWithFile(const std::string& plist);
    /// Loads an atlas description with an explicit texture file.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    /// Loads an atlas description onto an already loaded texture.
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    /// Registers a single frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame with that name, or null with one log line.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// True when a frame with that name is loaded (no log line).
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    std::size_t frameCount() const { return frames_.size(); }

    /// Drops frames nobody else holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    void removeSpriteFrameByName(const std::string& name);
    void removeAll();

private:
    SpriteFrameCache() = default;
    void addFrames(const PlistValue& root, Texture2D* texture, const std::string& plist);
    void insert(const std::string& name, SpriteFrame* frame, const std::string& plist);

    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::string> fileOfFrame_;
    std::set<std::string> loadedFiles_;
};


} // namespace engine
