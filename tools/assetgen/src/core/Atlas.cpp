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

// Shelf packing of frames sorted by height: simple, stable and good enough
// for our many equal-sized animation frames.
bool Atlas::pack(std::vector<Frame>& frames, int w, int h) const
{
    int x = padding_, y = padding_, shelf = 0;
    for (auto& f : frames) {
        int fw = f.image.width(), fh = f.image.height();
        if (fw + 2 * padding_ > w) return false;
        if (x + fw + padding_ > w) {
            x = padding_;
            y += shelf + padding_;
            shelf = 0;
        }
        if (y + fh + padding_ > h) return false;
        f.x = x;
        f.y = y;
        x += fw + padding_;
        shelf = std::max(shelf, fh);
    }
    return true;
}

bool Atlas::write(Output& out) const
{
    std::vector<Frame> frames = frames_;
    std::stable_sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) {
        if (a.image.height() != b.image.height()) return a.image.height() > b.image.height();
        return a.image.width() > b.image.width();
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
