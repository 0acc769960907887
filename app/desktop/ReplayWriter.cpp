#include "ReplayWriter.h"

ReplayWriter::~ReplayWriter()
{
    if (file_) std::fclose(file_);
}

bool ReplayWriter::open(const std::string& path, const ReplayFile& header)
{
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    std::fputs(replayHeaderText(header).c_str(), file_);
    std::fflush(file_);
    return true;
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
    file_ = nullptr;
}
