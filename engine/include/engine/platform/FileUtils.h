#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Where the game's files live. Relative names resolve against the resource
// root; the writable directory holds the save database.
class FileUtils {
public:
    /// The process's instance.
    static FileUtils& getInstance();

    /// Folder that relative resource names resolve against.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    /// Absolute names and names that exist as given are returned unchanged;
    /// others are joined to the resource root.
    std::string fullPathForFilename(const std::string& name) const;
    /// True when the name resolves to a readable regular file.
    bool isFileExist(const std::string& name) const;
    /// Reads a whole file; false (and a log line) when it cannot be read.
    bool readFile(const std::string& name, std::vector<unsigned char>& out) const;
    /// Reads a whole file as text; empty on failure (with a log line).
    std::string readText(const std::string& name) const;
    /// Files readFile has been asked for so far (frame benchmarks tell loading frames by it).
    std::size_t readsAsked() const { return readsAsked_; }

    /// Folder for files the game writes, with a trailing slash; created on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

private:
    std::string resourceRoot_;
    mutable std::string writablePath_;
    mutable std::size_t readsAsked_ = 0;
};

/// Folder part of a path including the slash ("a/b/c.png" -> "a/b/"), or "".
std::string directoryOf(const std::string& path);
/// File part of a path ("a/b/c.png" -> "c.png").
std::string fileNameOf(const std::string& path);

} // namespace engine
