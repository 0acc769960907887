/*
 * Writes a recording through one stdio stream, flushing after every put. create picks the name to
 * write under, and finish adds the end line, syncs, closes and only then renames, so the final
 * name never appears on a recording with a known write error. The first error stops later puts and
 * blocks the rename.
 */
#include "ReplayWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A name that is, or will be, an ordinary file, so it can be renamed into place.
bool isFileOrNothing(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

} // namespace

ReplayWriter::~ReplayWriter()
{
    // Closing without finish leaves the partial name in place.
    if (file_) std::fclose(file_);
}

std::string ReplayWriter::partialName(const std::string& path) { return path + ".partial"; }

bool ReplayWriter::create(const std::string& path)
{
    path_ = path;
    writing_ = isFileOrNothing(path) ? partialName(path) : path;
    file_ = std::fopen(writing_.c_str(), "w");
    if (!file_) fail("cannot be created");
    return file_ != nullptr;
}

void ReplayWriter::writeHeader(const ReplayFile& header) { put(replayHeaderText(header)); }

void ReplayWriter::write(const ReplayEntry& entry) { put(replayEntryLine(entry) + "\n"); }

void ReplayWriter::put(const std::string& text)
{
    if (!file_ || failed()) return;
    if (std::fputs(text.c_str(), file_) == EOF || std::fflush(file_) != 0) fail("cannot be written");
}

void ReplayWriter::fail(const std::string& what)
{
    if (failed()) return;
    // errno is read here, so fail must directly follow the call that failed.
    error_ = writing_ + " " + what + " (" + std::strerror(errno) + ")";
}

bool ReplayWriter::finish(long frames)
{
    if (!file_) return !failed();
    put("end " + std::to_string(frames) + "\n");
    // EINVAL and EROFS are let through because targets such as pipes cannot be synced.
    if (!failed() && ::fsync(fileno(file_)) != 0 && errno != EINVAL && errno != EROFS) fail("cannot be written");
    if (std::fclose(file_) != 0) fail("cannot be written");
    file_ = nullptr;
    if (!failed() && writing_ != path_ && std::rename(writing_.c_str(), path_.c_str()) != 0)
        fail("cannot be renamed to " + path_);
    return !failed();
}
