#include "engine/render/TextureCache.h"

#include <malloc.h>
#include <new>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Decoded pictures and textures are megabytes each and live only until
// uploaded or unloaded. Left to itself the C allocator serves them from its
// heaps after the first large free and keeps what they free (the loader
// thread's arena for good): blocks this large always come from, and go
// straight back to, the system, so the process holds its textures and not
// their decoding too.
[[maybe_unused]] constexpr int kLargeBlock = 1 << 20; // glibc only
// The last load of a run is in: the decoders' working memory (row buffers,
// tables, the loader thread's heap) goes back to the system rather than stay
// with the process for the rest of the screen.
void returnDecodingMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

TextureCache::TextureCache()
{
#ifndef __EMSCRIPTEN__
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

TextureCache& TextureCache::getInstance()
{
    static TextureCache* cache = new TextureCache;
    return *cache;
}

TextureCache::~TextureCache()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (Request* r : requests_) delete r;
    removeAllTextures();
}

std::string TextureCache::keyFor(const std::string& fileName) const
{
    return FileUtils::getInstance().fullPathForFilename(fileName);
}

Texture2D* TextureCache::insert(const std::string& key, Image&& image)
{
    Texture2D* tex = Texture2D::createWithImage(std::move(image));
    if (!tex) return nullptr;
    tex->retain();
    tex->setKey(key);
    textures_[key] = tex;
    return tex;
}

Texture2D* TextureCache::addImage(const std::string& fileName)
{
    if (Texture2D* found = textureForKey(fileName)) return found;
    std::string key = keyFor(fileName);
    Image image;
    std::string error;
    if (fileName.empty() || !image.loadFile(key, error)) {
        log("TextureCache: cannot load \"%s\": %s", fileName.c_str(), fileName.empty() ? "no name" : error.c_str());
        return nullptr;
    }
    return insert(key, std::move(image));
}

bool TextureCache::startWorker()
{
    if (worker_.joinable()) return true;
    try {
        worker_ = std::thread([this] { workerLoop(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// An exception would end the process from the loader thread: a picture that
// does not fit in the memory is reported as not loaded instead.
bool TextureCache::decode(const std::string& path, Image& image, std::string& error)
{
    try {
        return image.loadFile(path, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
}

void TextureCache::workerLoop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        Request* next = nullptr;
        for (Request* r : requests_)
            if (!r->done) {
                next = r;
                break;
            }
        if (stopping_) return;
        if (!next) {
            wake_.wait(lock);
            continue;
        }
        std::string path = next->path;
        lock.unlock();
        Image image;
        std::string error;
        bool ok = decode(path, image, error);
        lock.lock();
        next->image = std::move(image);
        next->error = std::move(error);
        next->ok = ok;
        next->done = true;
        finished_.notify_all();
    }
}

void TextureCache::addImageAsync(const std::string& fileName, Callback callback)
{
    auto* r = new Request;
    r->key = keyFor(fileName);
    r->path = r->key;
    r->callback = std::move(callback);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Already cached: nothing to decode, but still answer in order.
        if (textures_.count(r->key)) r->done = r->ok = true;
        requests_.push_back(r);
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page without threads has no worker to start.
    const bool threaded = false;
#else
    const bool threaded = startWorker();
#endif
    if (threaded) {
        wake_.notify_all();
        return;
    }
    // No thread to spare: the picture is decoded now, and still answered in
    // order at the frame boundary, as a fixed-step run's is.
    Image image;
    std::string error;
    bool ok = r->done || decode(r->path, image, error);
    std::lock_guard<std::mutex> lock(mutex_);
    if (r->done) return;
    r->image = std::move(image);
    r->error = std::move(error);
    r->ok = ok;
    r->done = true;
}

void TextureCache::addTurnAsync(Callback callback)
{
    auto* r = new Request;
    r->callback = std::move(callback);
    r->done = r->ok = true;
    r->picture = false;
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(r);
}

void TextureCache::processAsyncLoads(bool wait)
{
    // Only requests made before this frame boundary are due: one made from a
    // completion call-back below waits for the next boundary.
    std::size_t due = pendingAsyncLoads();
    const bool anyDue = due > 0;
    for (; due > 0; --due) {
        Request* r = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (requests_.empty()) return;
            if (wait) finished_.wait(lock, [this] { return requests_.front()->done; });
            if (!requests_.front()->done) return; // keep request order
            r = requests_.front();
            requests_.pop_front();
        }
        Texture2D* tex = r->picture ? textureForKey(r->key) : nullptr;
        if (!tex && r->picture && r->ok) tex = insert(r->key, std::move(r->image));
        if (!tex && r->picture) log("TextureCache: cannot load \"%s\": %s", r->key.c_str(), r->error.c_str());
        Callback cb = std::move(r->callback);
        delete r;
        if (cb) cb(tex);
    }
    if (anyDue && pendingAsyncLoads() == 0) returnDecodingMemory();
}

std::size_t TextureCache::pendingAsyncLoads() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

Texture2D* TextureCache::textureForKey(const std::string& fileName) const
{
    auto named = named_.find(fileName);
    if (named != named_.end()) return named->second;
    auto it = textures_.find(keyFor(fileName));
    if (it == textures_.end()) return nullptr;
    named_.emplace(fileName, it->second);
    return it->second;
}

void TextureCache::forgetNames(const Texture2D* texture)
{
    for (auto it = named_.begin(); it != named_.end();) {
        if (it->second == texture) it = named_.erase(it);
        else ++it;
    }
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second == texture) {
            forgetNames(texture);
            textures_.erase(it);
            texture->release();
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& fileName)
{
    auto it = textures_.find(keyFor(fileName));
    if (it == textures_.end()) return;
    Texture2D* tex = it->second;
    forgetNames(tex);
    textures_.erase(it);
    tex->release();
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            forgetNames(it->second);
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    auto old = std::move(textures_);
    textures_.clear();
    named_.clear();
    for (auto& kv : old) kv.second->release();
}

} // namespace engine
