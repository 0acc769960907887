#include "core/Atlas.h"

#include <algorithm>
#include <cstdio>

#include "core/PlistWriter.h"

namespace assetgen {

Atlas::Atlas(std::string base, Kind kind, int padding) : base_(std::move(base)), kind_(kind), padding_(padding) {}

void Atlas::add(const std::string& name, const Surface& image)
{
    if (has(name)) {
        std::fprintf(stderr, "assetgen: frame %s added twice to %s\n", name.c_str(), base_.c_str());
        return;
    }
    frames_.push_back({name, image, 0, 0});
}

bool Atlas::has(const std::string& name) const
{
    return std::any_of(frames_.begin(), frames_.end(), [&](const Frame& f) { return f.name == name; });
}

namespace {
struct FreeRect { int x, y, w, h; };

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
    std::vector<FreeRect> free = {{padding_, padding_, w - padding_, h - padding_}};
    for (auto& f : frames) {
        const int fw = f.image.width() + padding_, fh = f.image.height() + padding_;
        int bestShort = 1 << 30, bestLong = 1 << 30;
        FreeRect best{0, 0, 0, 0};
        for (const auto& r : free) {
            if (r.w < fw || r.h < fh) continue;
            int s = std::min(r.w - fw, r.h - fh), l = std::max(r.w - fw, r.h - fh);
            if (s < bestShort || (s == bestShort && l < bestLong)) {
                bestShort = s;
                bestLong = l;
                best = {r.x, r.y, fw, fh};
            }
        }
        if (best.w == 0) return false;
        f.x = best.x;
        f.y = best.y;
        std::vector<FreeRect> next;
        for (const auto& r : free) splitFree(r, best, next);
        // Drop free rectangles contained in others.
        std::vector<FreeRect> pruned;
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

bool Atlas::write(Output& out) const
{
    std::vector<Frame> frames = frames_;
    // Big frames first: they are the hardest to place.
    std::stable_sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
        long aa = static_cast<long>(a.image.width()) * a.image.height(), bb = static_cast<long>(b.image.width()) * b.image.height();
        if (std::max(a.image.width(), a.image.height()) != std::max(b.image.width(), b.image.height()))
            return std::max(a.image.width(), a.image.height()) > std::max(b.image.width(), b.image.height());
        return aa > bb;
    });
    std::vector<std::pair<int, int>> sizes;
    for (int w = 64; w <= kMaxSide; w *= 2)
        for (int h = 64; h <= kMaxSide; h *= 2) sizes.push_back({w, h});
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        long aa = static_cast<long>(a.first) * a.second, bb = static_cast<long>(b.first) * b.second;
        if (aa != bb) return aa < bb;
        return std::abs(a.first - a.second) < std::abs(b.first - b.second);
    });
    int W = 0, H = 0;
    for (auto [w, h] : sizes)
        if (pack(frames, w, h)) { W = w; H = h; break; }
    if (W == 0) {
        std::fprintf(stderr, "assetgen: the frames of %s do not fit in %dx%d\n", base_.c_str(), kMaxSide, kMaxSide);
        return false;
    }
    Surface sheet(W, H);
    for (const auto& f : frames) paintOnto(sheet, f.image, f.x, f.y);

    const std::string ext = kind_ == Kind::Png ? ".png" : ".jpg";
    const std::string imageName = base_.substr(base_.find_last_of('/') + 1) + ext;
    if (kind_ == Kind::Png) out.png(base_ + ext, sheet);
    else out.jpeg(base_ + ext, sheet);

    PlistWriter pw;
    pw.beginDict();
    pw.key("frames");
    pw.beginDict();
    for (const auto& f : frames_) {
        const Frame& placed = *std::find_if(frames.begin(), frames.end(), [&](const Frame& p) { return p.name == f.name; });
        const int fw = placed.image.width(), fh = placed.image.height();
        char rect[96], size[48], src[96];
        std::snprintf(rect, sizeof rect, "{{%d,%d},{%d,%d}}", placed.x, placed.y, fw, fh);
        std::snprintf(src, sizeof src, "{{0,0},{%d,%d}}", fw, fh);
        std::snprintf(size, sizeof size, "{%d,%d}", fw, fh);
        pw.key(f.name);
        pw.beginDict();
        pw.entry("frame", rect);
        pw.entry("offset", "{0,0}");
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
    std::snprintf(sheetSize, sizeof sheetSize, "{%d,%d}", W, H);
    pw.entry("size", sheetSize);
    pw.entry("textureFileName", imageName);
    pw.endDict();
    pw.endDict();
    out.text(base_ + ".plist", pw.finish());
    return true;
}

} // namespace assetgen
