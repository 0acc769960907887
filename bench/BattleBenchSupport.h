#pragma once
// A battle on stage for the battle benchmarks: the director on a given
// backend at the game's settings, a scratch save folder, the battle atlases
// loaded, and the battle scene with its layer and HUD, as the game builds it.
#include <string>

namespace engine {
class RenderBackend;
class Renderer;
} // namespace engine

class GameLayer;
class HudLayer;

class BenchBattle {
public:
    /// Builds the battle for `plane` on `backend`; ok() tells whether it could.
    BenchBattle(engine::RenderBackend& backend, int plane);
    ~BenchBattle();
    BenchBattle(const BenchBattle&) = delete;
    BenchBattle& operator=(const BenchBattle&) = delete;

    bool ok() const { return layer_ != nullptr; }
    GameLayer* layer() const { return layer_; }
    HudLayer* hud() const { return hud_; }
    engine::Renderer& renderer() { return *renderer_; }
    /// One director frame of `dt` seconds.
    void frame(float dt = 1.0f / 60);

private:
    engine::Renderer* renderer_ = nullptr;
    std::string saveDir_;
    GameLayer* layer_ = nullptr;
    HudLayer* hud_ = nullptr;
};
