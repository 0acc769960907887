#pragma once
#include <string>
#include <vector>

#include "core/Output.h"
#include "core/Surface.h"

namespace assetgen {

// Frames packed into one texture with its property-list description
// (sprite-atlas format 2). A batch draws from one texture, so the frames a
// batch shows must be added to the same atlas.
class Atlas {
public:
    enum class Kind { Png, Jpeg };
    /// `base` is the path without extension, e.g. "enemy/enemyList".
    Atlas(std::string base, Kind kind, int padding = 2);

    void add(const std::string& name, const Surface& image);
    bool has(const std::string& name) const;
    const std::string& base() const { return base_; }
    size_t size() const { return frames_.size(); }

    /// Packs, composes and writes "<base>.png|jpg" and "<base>.plist".
    /// False (with a message) when the frames do not fit in 2048 x 2048.
    bool write(Output& out) const;

    static constexpr int kMaxSide = 2048;

private:
    struct Frame { std::string name; Surface image; int x = 0, y = 0; };
    bool pack(std::vector<Frame>& frames, int w, int h) const;

    std::string base_;
    Kind kind_;
    int padding_;
    std::vector<Frame> frames_;
};

} // namespace assetgen
