#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The files a run writes (--record, --trace, --screenshot) must never be a
// file the same run reads or keeps: the save database, the replay, the touch
// script, the resources, or another output. These checks run before anything
// is opened for writing, and see through other names and links of one file.

/// A file a run reads or writes, and the option (or role) that names it.
struct NamedFile {
    std::string what; // "--record", "the save database"
    std::string path;
};

/// The clash of an output with an input, a kept file or another output:
/// empty when there is none, else a message naming both. Any file inside the
/// `resources` folder counts as an input.
std::string outputClash(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                        const std::string& resources);

/// True when the two paths name the same file (or would, once it exists).
bool sameFile(const std::string& a, const std::string& b);

/// Writes the picture as a PNG file, checking every write; false with `error`
/// saying why (a full disk, a folder that is not there).
bool writePngFile(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                  std::string& error);
