#pragma once
#include <cstdio>
#include <string>

#include "ReplayFile.h"

// Writes a session as it is played (--record): the header first, then each
// entry the moment it happens, flushed at once, so a run that crashes still
// leaves every event up to the crash; the end line comes at shutdown.
//
// A recording into a file is written under a temporary name (the file's name
// with ".partial" added) and takes its own name only once its end line is
// safely on the disk: a run that is killed, or a disk that fills, leaves a
// recording that is recognisably incomplete. Other targets (a pipe, a device)
// are written directly. Every write is checked; the first failure is kept.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;
    ~ReplayWriter();

    /// The name a recording into `path` has until it is complete.
    static std::string partialName(const std::string& path);

    /// Creates the file; false (with error() set) if it cannot be written.
    bool create(const std::string& path);
    /// Writes the header (build, seed, options, save).
    void writeHeader(const ReplayFile& header);
    /// Appends one entry.
    void write(const ReplayEntry& entry);
    /// Writes the end line after `frames` frames, closes the file and gives it
    /// its name; false (with error() set) if any write of the recording failed.
    bool finish(long frames);
    bool isOpen() const { return file_ != nullptr; }
    /// True once a write failed; the recording is then incomplete.
    bool failed() const { return !error_.empty(); }
    /// What went wrong first, naming the file.
    const std::string& error() const { return error_; }

private:
    void put(const std::string& text);
    void fail(const std::string& what);

    std::FILE* file_ = nullptr;
    std::string path_;     // the name the finished recording gets
    std::string writing_;  // the name it is written under
    std::string error_;
};
