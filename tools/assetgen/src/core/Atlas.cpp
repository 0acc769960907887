/*
 * Gathers named pictures as frames, packs the distinct ones onto one sheet and writes that sheet
 * with a property list describing every frame. The adding calls all end in addKept, which cuts out
 * the kept pixels and looks for an earlier identical copy. Writing then sorts the frames that own
 * pixels, tries page widths through smallestHeight and pack, packs once more at the chosen size,
 * paints the sheet and hands both files to Output. The frame list itself is left unchanged by
 * writing.
 */
#include "core/Atlas.h"

#include <algorithm>
#include <cstdio>

#include "core/PlistWriter.h"

namespace assetgen {

Atlas::Atlas(std::string base, Kind kind, int padding) : base_(std::move(base)), kind_(kind), padding_(padding) {}

void Atlas::add(const std::string& name, const Surface& image) { addFrame(name, image, kind_ != Kind::Jpeg); }

void Atlas::addWhole(const std::string& name, const Surface& image) { addFrame(name, image, false); }

void Atlas::addShownPart(const std::string& name, const Surface& image, const PixelBox& shown)
{
    // Both corners are clamped, so a box past an edge shrinks instead of going negative. In a
    // picture 100 wide, x -10 with w 50 keeps 0 to 40, while x 120 gives x0 = x1 = 100, an empty
    // box that falls back to one corner pixel.
    const int x0 = std::clamp(shown.x, 0, image.width()), y0 = std::clamp(shown.y, 0, image.height());
    const int x1 = std::clamp(shown.x + shown.w, x0, image.width()), y1 = std::clamp(shown.y + shown.h, y0, image.height());
    PixelBox kept{x0, y0, x1 - x0, y1 - y0};
    if (kept.w == 0 || kept.h == 0) kept = {0, 0, 1, 1};
    addKept(name, image, kept);
}

void Atlas::addFrame(const std::string& name, const Surface& image, bool trim)
{
    PixelBox kept{0, 0, image.width(), image.height()};
    if (trim) {
        kept = kind_ == Kind::AdditiveJpeg ? litBounds(image, kAdditiveDark) : opaqueBounds(image, 0);
        // Nothing visible at all: one transparent pixel still makes a frame.
        if (kept.w == 0) kept = {0, 0, 1, 1};
    }
    addKept(name, image, kept);
}

void Atlas::addKept(const std::string& name, const Surface& image, PixelBox kept)
{
    // Names must be unique because describe finds packed frames by name. The first frame wins and
    // a repeat is only reported.
    if (has(name)) {
        std::fprintf(stderr, "assetgen: frame %s added twice to %s\n", name.c_str(), base_.c_str());
        return;
    }
    Frame f;
    f.name = name;
    f.sourceW = image.width();
    f.sourceH = image.height();
    f.trimX = kept.x;
    f.trimY = kept.y;
    if (kept.w == image.width() && kept.h == image.height()) {
        f.image = image;
    } else {
        f.image = Surface(kept.w, kept.h);
        // Painting at minus the kept corner moves that corner to (0, 0). The SOURCE operator
        // copies alpha as it is instead of blending.
        paintOnto(f.image, image, -kept.x, -kept.y, 1.0, CAIRO_OPERATOR_SOURCE);
    }
    // Searched before the push, so a frame can match only earlier ones.
    f.sharesWith = sameKeptPixels(f.image);
    frames_.push_back(std::move(f));
}

int Atlas::sameKeptPixels(const Surface& image) const
{
    // Only frames that own their pixels are candidates, so a link is always one hop: with three
    // equal frames, the second and third both hold index 0.
    for (size_t i = 0; i < frames_.size(); ++i)
        if (frames_[i].sharesWith < 0 && samePixels(frames_[i].image, image)) return static_cast<int>(i);
    return -1;
}

bool Atlas::has(const std::string& name) const
{
    return std::any_of(frames_.begin(), frames_.end(), [&](const Frame& f) { return f.name == name; });
}

namespace {
struct FreeRect { int x, y, w, h; };

// Touching edges count as inside, so two equal rectangles contain each other; the pruning in pack
// has to break that tie.
bool containsRect(const FreeRect& a, const FreeRect& b)
{
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// Cuts `used` out of `f`, appending the remaining free pieces.
void splitFree(const FreeRect& f, const FreeRect& used, std::vector<FreeRect>& out)
{
    if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
        out.push_back(f);
        return;
    }
    // Each piece keeps the full length of its side, so pieces may overlap. Cutting 30x20 from the
    // corner of 100x100 leaves 70x100 on the right and 100x80 below, sharing the far corner.
    if (used.x > f.x) out.push_back({f.x, f.y, used.x - f.x, f.h});
    if (used.x + used.w < f.x + f.w) out.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
    if (used.y > f.y) out.push_back({f.x, f.y, f.w, used.y - f.y});
    if (used.y + used.h < f.y + f.h) out.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
}
} // namespace

// MaxRects packing (best short side fit): dense for mixed sizes and fully
// determined by the frame order.
bool Atlas::pack(std::vector<Frame>& frames, int w, int h) const
{
    // The left and top margins are taken here, and each frame reserves padding on its right and
    // bottom. With padding 2, a page 64 wide has 62 free, which a frame 60 wide fills exactly.
    std::vector<FreeRect> free = {{padding_, padding_, w - padding_, h - padding_}};
    for (auto& f : frames) {
        const int fw = f.image.width() + padding_, fh = f.image.height() + padding_;
        int bestShort = 1 << 30, bestLong = 1 << 30;
        FreeRect best{0, 0, 0, 0};
        for (const auto& r : free) {
            if (r.w < fw || r.h < fh) continue;
            int s = std::min(r.w - fw, r.h - fh), l = std::max(r.w - fw, r.h - fh);
            // A 60x40 block leaves 2 and 60 in a 62x100 space, but 10 and 10 in 70x50; the first
            // wins on its short side. On a full tie the earlier space stays.
            if (s < bestShort || (s == bestShort && l < bestLong)) {
                bestShort = s;
                bestLong = l;
                best = {r.x, r.y, fw, fh};
            }
        }
        // On failure the frames already placed keep positions from this attempt, so x and y count
        // only after a true result.
        if (best.w == 0) return false;
        f.x = best.x;
        f.y = best.y;
        std::vector<FreeRect> next;
        for (const auto& r : free) splitFree(r, best, next);
        // Drop free rectangles contained in others.
        std::vector<FreeRect> pruned;
        // Of equal rectangles the first survives through the j < i test; otherwise they would
        // remove each other and the space would be lost.
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j)
                if (i != j && containsRect(next[j], next[i]) && (!containsRect(next[i], next[j]) || j < i)) inside = true;
            if (!inside) pruned.push_back(next[i]);
        }
        free.swap(pruned);
    }
    return true;
}

namespace {
// Offsets are whole or half points; written without trailing zeros.
std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

long area(const Surface& s) { return static_cast<long>(s.width()) * s.height(); }
} // namespace

// Each trial pack overwrites the frames' positions, so on return they may belong to another height
// than the one returned.
int Atlas::smallestHeight(std::vector<Frame>& frames, int w, long needed) const
{
    // Rounds up to a whole step: 41 becomes 48, and 48 stays.
    auto step = [](long h) { return static_cast<int>((h + kHeightStep - 1) / kHeightStep * kHeightStep); };
    int hi = kMaxSide;
    if (!pack(frames, w, hi)) return 0;
    // The padded area divided by the width bounds the height from below, so lower pages are not
    // tried.
    int lo = std::min(hi, step(needed / w));
    // Bisect over whole steps: the largest area first, so a page that fits is always known.
    while (lo < hi) {
        int mid = step((lo + hi) / 2);
        // Rounding up can land on hi, which is known to fit; testing it again would never narrow
        // the range. With lo 24 and hi 32, mid becomes 32 and is moved back to 24.
        if (mid >= hi) mid = hi - kHeightStep;
        if (mid < lo) break;
        if (pack(frames, w, mid)) hi = mid;
        else lo = mid + kHeightStep;
    }
    return hi;
}

bool Atlas::write(Output& out) const
{
    // Sorted as a separate list, since sharesWith holds indices into frames_ that reordering would
    // break.
    std::vector<Frame> frames;
    for (const auto& f : frames_)
        if (f.sharesWith < 0) frames.push_back(f);
    // Largest area first: big frames are the hardest to place. Ties keep the
    // order of adding, so the layout is the same on every run.
    std::stable_sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
        if (area(a.image) != area(b.image)) return area(a.image) > area(b.image);
        return std::max(a.image.width(), a.image.height()) > std::max(b.image.width(), b.image.height());
    });
    long needed = 0;
    for (const auto& f : frames)
        needed += static_cast<long>(f.image.width() + padding_) * (f.image.height() + padding_);
    int W = 0, H = 0;
    // Widths run 16, 32, 64, 128, 192 and so on up to 2048.
    for (int w = kMinSide; w <= kMaxSide; w += (w < kWidthStep ? w : kWidthStep)) {
        int h = smallestHeight(frames, w, needed);
        // The strict comparison keeps the narrower of two pages with equal area.
        if (h > 0 && (W == 0 || static_cast<long>(w) * h < static_cast<long>(W) * H)) {
            W = w;
            H = h;
        }
    }
    // The search leaves positions from its last trial, so the chosen page is packed again before
    // painting. With no frames the height comes down to 0, which counts as no page.
    if (W == 0 || !pack(frames, W, H)) {
        std::fprintf(stderr, "assetgen: the frames of %s do not fit in %dx%d\n", base_.c_str(), kMaxSide, kMaxSide);
        return false;
    }
    Surface sheet(W, H);
    for (const auto& f : frames) paintOnto(sheet, f.image, f.x, f.y);

    const std::string ext = kind_ == Kind::Png ? ".png" : ".jpg";
    // The image is named without its folder: "enemy/enemyList" gives "enemyList.png". Without a
    // slash, npos + 1 wraps to 0 and the whole base is used.
    const std::string imageName = base_.substr(base_.find_last_of('/') + 1) + ext;
    if (kind_ == Kind::Png) out.png(base_ + ext, sheet);
    else out.jpeg(base_ + ext, sheet);
    out.text(base_ + ".plist", describe(frames, W, H, imageName));
    // True means the frames fitted; a failed file write is recorded in `out` instead.
    return true;
}

std::string Atlas::describe(const std::vector<Frame>& placed, int w, int h, const std::string& imageName) const
{
    PlistWriter pw;
    pw.beginDict();
    pw.key("frames");
    pw.beginDict();
    for (const auto& f : frames_) {
        const std::string& packedName = f.sharesWith < 0 ? f.name : frames_[f.sharesWith].name;
        // The result is used unchecked, so `placed` must hold every frame that owns pixels, as the
        // list built in write does.
        const Frame& packed =
            *std::find_if(placed.begin(), placed.end(), [&](const Frame& p) { return p.name == packedName; });
        const int fw = f.image.width(), fh = f.image.height();
        // The kept part's centre against the whole frame's, y up.
        const double offsetX = f.trimX + fw / 2.0 - f.sourceW / 2.0;
        // For a source 100 high with 60 rows kept from row 10, this is 50 - 40 = 10: the part sits
        // 10 above the centre.
        const double offsetY = f.sourceH / 2.0 - (f.trimY + fh / 2.0);
        char rect[96], size[48], src[96];
        std::snprintf(rect, sizeof rect, "{{%d,%d},{%d,%d}}", packed.x, packed.y, fw, fh);
        std::snprintf(src, sizeof src, "{{%d,%d},{%d,%d}}", f.trimX, f.trimY, fw, fh);
        std::snprintf(size, sizeof size, "{%d,%d}", f.sourceW, f.sourceH);
        pw.key(f.name);
        pw.beginDict();
        pw.entry("frame", rect);
        pw.entry("offset", "{" + number(offsetX) + "," + number(offsetY) + "}");
        // pack never turns a frame.
        pw.entryBool("rotated", false);
        pw.entry("sourceColorRect", src);
        pw.entry("sourceSize", size);
        pw.endDict();
    }
    pw.endDict();
    pw.key("metadata");
    pw.beginDict();
    pw.entryInt("format", 2);
    char sheetSize[48];
    std::snprintf(sheetSize, sizeof sheetSize, "{%d,%d}", w, h);
    pw.entry("size", sheetSize);
    pw.entry("textureFileName", imageName);
    pw.endDict();
    pw.endDict();
    return pw.finish();
}

} // namespace assetgen
