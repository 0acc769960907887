#pragma once
#include <string>
#include <vector>

namespace engine {
class Animation;
} // namespace engine

// Frame animations of numbered sprite frames, as the hero and the super
// attack's aura play them.

/// A frame name: `pattern` filled with a and b.
std::string frameName(const char* pattern, int a, int b = 0);
/// The frames pattern(plane, n) for each n, `delay` seconds a frame.
engine::Animation* framesAnimation(const char* pattern, int plane, const std::vector<int>& numbers, float delay);
/// The frames pattern(n) for each n.
engine::Animation* numberedAnimation(const char* pattern, const std::vector<int>& numbers, float delay);
/// from, from + 1, ..., to.
std::vector<int> countUp(int from, int to);
/// from, from - 1, ..., to.
std::vector<int> countDown(int from, int to);
