/*
 * Appends replay text to one open file; while file_ is null the header, entry and end line calls
 * do nothing, so they may be made without a recording.
 */
#include "ReplayWriter.h"

ReplayWriter::~ReplayWriter()
{
    if (file_) std::fclose(file_);
}

bool ReplayWriter::create(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "w");
    return file_ != nullptr;
}

void ReplayWriter::writeHeader(const ReplayFile& header)
{
    if (!file_) return;
    std::fputs(replayHeaderText(header).c_str(), file_);
    std::fflush(file_);
}

void ReplayWriter::write(const ReplayEntry& entry)
{
    if (!file_) return;
    std::fputs(replayEntryLine(entry).c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void ReplayWriter::finish(long frames)
{
    if (!file_) return;
    std::fprintf(file_, "end %ld\n", frames);
    std::fclose(file_);
    // Keeps the destructor from closing the file a second time.
    file_ = nullptr;
}
