/*
 * Stands in for a real renderer by storing what it is told to draw. createTexture() hands out
 * numbered handles, drawGeometry() copies each call's data into calls_, and beginFrame() empties
 * that list, so a frame stays readable until the next one begins. The query methods work on these
 * copies and on the texture table.
 */
#include "support/RecordingBackend.h"

#include <gtest/gtest.h>

namespace testing_support {

using engine::BackendTexture;

// The pixels are ignored. The handle is the entry's position counted from 1, so zero is never
// valid; entries are not removed, so no number is handed out twice.
engine::BackendTexture RecordingBackend::createTexture(int width, int height, const uint8_t*)
{
    textures_.push_back({width, height, true});
    ++created_;
    return reinterpret_cast<BackendTexture>(static_cast<uintptr_t>(textures_.size()));
}

void RecordingBackend::destroyTexture(BackendTexture texture)
{
    auto n = reinterpret_cast<uintptr_t>(texture);
    // A failed ASSERT returns at once, leaving the alive flag and the counters untouched.
    ASSERT_TRUE(n >= 1 && n <= textures_.size()) << "destroying a texture this backend never made";
    ASSERT_TRUE(textures_[n - 1].alive) << "texture destroyed twice";
    textures_[n - 1].alive = false;
    ++destroyed_;
}

void RecordingBackend::beginFrame(engine::Color4B) { calls_.clear(); }

void RecordingBackend::drawGeometry(BackendTexture texture, engine::BlendMode mode,
                                    const engine::RenderVertex* vertices, int vertexCount, const int* indices,
                                    int indexCount)
{
    DrawCall call{texture, mode, vertexCount, indexCount, {}, {}};
    int highest = -1;
    // Only vertices up to the highest index are kept: indices 0 1 2 2 1 3 give highest = 3 and
    // four vertices. Without indices it stays -1 and none are copied. The min() below stops the
    // copy at vertexCount even if the check fails.
    for (int i = 0; i < indexCount; ++i) highest = std::max(highest, indices[i]);
    EXPECT_LT(highest, vertexCount) << "an index points past the vertices handed over";
    call.vertices.assign(vertices, vertices + std::min(vertexCount, highest + 1));
    call.indices.assign(indices, indices + indexCount);
    calls_.push_back(std::move(call));
}

void RecordingBackend::outputSize(int& width, int& height) const
{
    width = width_;
    height = height_;
}

std::vector<engine::RenderVertex> RecordingBackend::quadCentres() const
{
    std::vector<engine::RenderVertex> out;
    for (const auto& c : calls_)
        for (int q = 0; q < c.quadCount(); ++q) {
            // Starting from corner 0 keeps that corner's other fields; only the position is
            // replaced. Corner x values 10, 30, 10, 30 add up to 80, giving a centre at 20.
            engine::RenderVertex v = c.corner(q, 0);
            float x = 0, y = 0;
            for (int k = 0; k < 4; ++k) {
                x += c.corner(q, k).x;
                y += c.corner(q, k).y;
            }
            v.x = x / 4;
            v.y = y / 4;
            out.push_back(v);
        }
    return out;
}

void RecordingBackend::textureSize(BackendTexture texture, int& width, int& height) const
{
    auto n = reinterpret_cast<uintptr_t>(texture);
    width = height = 0;
    // Destroyed textures still report their size, since their entries remain.
    if (n >= 1 && n <= textures_.size()) {
        width = textures_[n - 1].width;
        height = textures_[n - 1].height;
    }
}

} // namespace testing_support
