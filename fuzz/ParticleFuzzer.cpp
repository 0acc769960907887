// Particle definition files: parsed, turned into settings, built into an
// emitter and run for a second of game time on stage.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/app/Director.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Plist.h"
#include "engine/scene/Layer.h"

namespace {
constexpr int kFrames = 30;
constexpr float kFrame = 1.0f / 30;
// Named like the game's own files, so a texture name resolves beside them.
const char* const kFileName = "particle/fuzz.plist";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::startEngine();
    engine::PlistValue root = engine::parsePlist(std::string(reinterpret_cast<const char*>(data), size), kFileName);
    engine::ParticleSettings settings;
    engine::Vec2 position;
    if (engine::particleSettingsFromDictionary(root, kFileName, settings, position)) {
        engine::Scene* scene = engine::Scene::create();
        if (engine::ParticleSystem* emitter = engine::ParticleSystem::createWithSettings(settings)) {
            emitter->setPosition(position);
            scene->addChild(emitter);
        }
        engine::Director::getInstance().runWithScene(scene);
        for (int i = 0; i < kFrames; ++i) engine::Director::getInstance().mainLoop(kFrame);
    }
    fuzz_support::endInput();
    return 0;
}
