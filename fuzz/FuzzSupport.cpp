/*
 * Gives fuzz targets one headless engine per process and a scratch folder for files. startEngine
 * must come first, since it creates the folder writeScratch writes into. endInput clears the scene
 * and caches between inputs but leaves the engine up, and the folder is removed at process exit.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace fuzz_support {

namespace {
constexpr int kDesignWidth = 480;
constexpr int kDesignHeight = 800;
constexpr long kSeed = 1;

std::string& scratch()
{
    static std::string dir;
    return dir;
}

void removeScratch()
{
    if (scratch().empty()) return;
    std::string command = "rm -rf '" + scratch() + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "fuzz: could not remove %s\n", scratch().c_str());
}

// Memory-backed when the machine has it: every input is written to a file.
std::string makeScratch()
{
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    std::string pattern = base + "/wingstorm-fuzz-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the real folder name.
    if (!mkdtemp(pattern.data())) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    return pattern + "/";
}
} // namespace

void startEngine()
{
    static bool started = false;
    if (started) return;
    started = true;
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    // Static, because the engine goes on drawing through both after this call returns.
    static engine::NullRenderBackend backend(kDesignWidth, kDesignHeight);
    static engine::Renderer renderer(&backend);
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(kDesignWidth, kDesignHeight);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::Director::ResolutionPolicy::ExactFit);
    director.setRenderer(&renderer);
    director.setFixedTimeStep(true);
    director.startAnimation();
    engine::seedRandom(kSeed);
    const char* resources = std::getenv("WS_FUZZ_RESOURCES");
    engine::FileUtils::getInstance().setResourceRoot(resources ? resources : WS_FUZZ_RESOURCES);
    scratch() = makeScratch();
    engine::FileUtils::getInstance().setWritablePath(scratch());
    // Registered after scratch() built its string; exit work runs in reverse order, so the folder
    // is removed while that string still exists.
    std::atexit(removeScratch);
}

std::string writeScratch(const std::string& name, const uint8_t* data, std::size_t size)
{
    std::string path = scratch() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    // An empty input skips fwrite and leaves an empty file.
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

void endInput()
{
    // The scene is dropped and the pool drained first, so their holds on frames and textures end
    // before the caches are emptied. The second drain takes whatever was autoreleased meanwhile.
    engine::Director::getInstance().reset();
    engine::AutoreleasePool::instance().drain();
    engine::SpriteFrameCache::getInstance().removeAll();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::AutoreleasePool::instance().drain();
}

} // namespace fuzz_support
