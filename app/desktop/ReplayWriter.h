#pragma once
#include <cstdio>
#include <string>

#include "ReplayFile.h"

// Writes a session as it is played (--record): the header first, then each
// entry the moment it happens, flushed at once, so a run that crashes still
// leaves every event up to the crash; the end line comes at shutdown.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;
    ~ReplayWriter();

    /// Creates the file; false if it cannot be written.
    bool create(const std::string& path);
    /// Writes the header (build, seed, options, save).
    void writeHeader(const ReplayFile& header);
    /// Appends one entry.
    void write(const ReplayEntry& entry);
    /// Writes the end line after `frames` frames and closes the file.
    void finish(long frames);
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};
