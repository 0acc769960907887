#include "FrameStats.h"

#include <algorithm>

namespace {
struct Summary {
    double median, p99, max;
};

Summary summarise(std::vector<double> v)
{
    if (v.empty()) return {0, 0, 0};
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.99), v.back()};
}
} // namespace

void FrameStats::add(double updateSeconds, double drawSeconds, int drawCalls, int quads)
{
    update_.push_back(updateSeconds * 1000);
    draw_.push_back(drawSeconds * 1000);
    calls_.push_back(drawCalls);
    quads_.push_back(quads);
}

void FrameStats::print(std::FILE* out) const
{
    Summary u = summarise(update_), d = summarise(draw_), c = summarise(calls_), q = summarise(quads_);
    if (!renderer_.empty()) std::fprintf(out, "renderer: %s\n", renderer_.c_str());
    std::fprintf(out, "frames: %zu\n", update_.size());
    std::fprintf(out, "update ms/frame: median %.3f p99 %.3f max %.3f\n", u.median, u.p99, u.max);
    std::fprintf(out, "draw ms/frame: median %.3f p99 %.3f max %.3f\n", d.median, d.p99, d.max);
    std::fprintf(out, "draw calls/frame: median %.0f p99 %.0f max %.0f\n", c.median, c.p99, c.max);
    std::fprintf(out, "quads/frame: median %.0f p99 %.0f max %.0f\n", q.median, q.p99, q.max);
}
