#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/render/Image.h"

namespace engine {

class Texture2D;

// Textures by file name. The cache holds one reference to each; removing a
// texture only drops that reference, so whatever still shows it keeps
// drawing it. "Unused" means nobody but the cache holds it.
//
// Asynchronous loads decode on a worker thread; the upload and the call-back
// happen on the main thread in request order, from `processAsyncLoads`.
class TextureCache {
public:
    using Callback = std::function<void(Texture2D*)>;

    /// The process's cache.
    static TextureCache& getInstance();
    ~TextureCache();

    /// Loads (or finds) a texture; null and a log line when the file cannot be decoded.
    Texture2D* addImage(const std::string& fileName);
    /// Starts a background load; `callback` runs on the main thread with the
    /// texture (null if it failed) once it is in.
    void addImageAsync(const std::string& fileName, Callback callback);
    /// Delivers finished background loads, oldest request first. With `wait`
    /// the main thread waits until every request made before the call is
    /// finished; requests made by the call-backs are left for the next call.
    void processAsyncLoads(bool wait);
    /// Answers `callback` (with null) in request order at a frame boundary,
    /// as a request for a picture already cached is answered, decoding
    /// nothing: a preloader that passes a picture over keeps its pace.
    void addTurnAsync(Callback callback);
    /// Number of background requests not yet delivered.
    std::size_t pendingAsyncLoads() const;

    /// Texture under the file name's key, or null.
    Texture2D* textureForKey(const std::string& fileName) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& fileName);
    /// Drops every texture nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t textureCount() const { return textures_.size(); }

private:
    TextureCache();
    struct Request {
        std::string key;
        std::string path;
        Callback callback;
        bool done = false;
        bool ok = false;
        bool picture = true; // false: a turn only, nothing to look up
        Image image;
        std::string error;
    };

    std::string keyFor(const std::string& fileName) const;
    /// False when no thread could be started (the process is out of them).
    bool startWorker();
    void workerLoop();
    static bool decode(const std::string& path, Image& image, std::string& error);
    Texture2D* insert(const std::string& key, Image&& image);
    /// Forgets the names a texture was asked for by (it is leaving the cache).
    void forgetNames(const Texture2D* texture);

    std::map<std::string, Texture2D*> textures_;
    // Each cached texture under the names it was asked for: the HUD asks for
    // the same pictures again while playing, and finding them by name needs
    // neither a path built on the heap nor a look at the disk.
    mutable std::map<std::string, Texture2D*> named_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<Request*> requests_; // in request order; the worker fills them in
    std::thread worker_;
    bool stopping_ = false;
};

} // namespace engine
