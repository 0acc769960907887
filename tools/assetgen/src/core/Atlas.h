#pragma once
#include <string>
#include <vector>

#include "core/Output.h"
#include "core/Surface.h"

namespace assetgen {

// Frames packed into one texture with its property-list description
// (sprite-atlas format 2). A batch draws from one texture, so the frames a
// batch shows must be added to the same atlas.
//
// Each frame's fully transparent border is trimmed away before packing; the
// description keeps where the rest sat (`offset`, `sourceColorRect`) and the
// whole size (`sourceSize`), so a sprite of a trimmed frame has the whole
// frame's size and shows its pixels exactly where the untrimmed frame would.
// Frames whose kept pictures are the very same pixels share one packed copy
// (an animation that passes through a pose twice stores it once).
// Frames go in largest area first, onto the page of least area that holds
// them all: a width in steps of kWidthStep (powers of two below it) and a
// height in steps of kHeightStep.
class Atlas {
public:
    /// Png keeps alpha. Jpeg sheets are flattened onto black: an opaque
    /// picture's frames are kept whole (the black behind a transparent border
    /// would show), an additive sheet's are trimmed (black adds nothing).
    enum class Kind { Png, Jpeg, AdditiveJpeg };
    /// `base` is the path without extension, e.g. "enemy/enemyList".
    Atlas(std::string base, Kind kind, int padding = 2);

    /// Adds a frame, trimmed of its transparent border.
    void add(const std::string& name, const Surface& image);
    /// Adds a frame kept whole: for pictures the UI shows in part (progress
    /// bars cut their frame by a fraction of its packed width).
    void addWhole(const std::string& name, const Surface& image);
    /// Adds a frame of which only `shown` is ever on screen (the rest lies past
    /// the screen's edges wherever the game puts it): only that part is packed.
    void addShownPart(const std::string& name, const Surface& image, const PixelBox& shown);
    bool has(const std::string& name) const;
    const std::string& base() const { return base_; }
    size_t size() const { return frames_.size(); }

    /// Packs, composes and writes "<base>.png|jpg" and "<base>.plist".
    /// False (with a message) when the frames do not fit in 2048 x 2048.
    bool write(Output& out) const;

    static constexpr int kMaxSide = 2048;
    static constexpr int kMinSide = 16;
    static constexpr int kHeightStep = 8;
    static constexpr int kWidthStep = 64;
    /// An additive frame's border is trimmed where no channel tops this, out of 255.
    static constexpr int kAdditiveDark = 2;

private:
    struct Frame {
        std::string name;
        Surface image;        // the kept part
        int sourceW = 0, sourceH = 0; // the whole frame
        int trimX = 0, trimY = 0;     // the kept part's top-left corner in the whole frame
        int x = 0, y = 0;             // where the kept part is packed
        int sharesWith = -1;          // index of an earlier frame with the same kept pixels, packed once
    };
    void addFrame(const std::string& name, const Surface& image, bool trim);
    void addKept(const std::string& name, const Surface& image, PixelBox kept);
    bool pack(std::vector<Frame>& frames, int w, int h) const;
    /// The least height (in whole steps) at which the frames pack at width `w`; 0 if none up to kMaxSide.
    int smallestHeight(std::vector<Frame>& frames, int w, long needed) const;
    /// The earlier frame whose kept pixels are `image`'s, or -1.
    int sameKeptPixels(const Surface& image) const;
    std::string describe(const std::vector<Frame>& placed, int w, int h, const std::string& imageName) const;

    std::string base_;
    Kind kind_;
    int padding_;
    std::vector<Frame> frames_;
};

} // namespace assetgen
