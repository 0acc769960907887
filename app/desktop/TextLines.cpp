/*
 * Opens a path in the constructor and hands out its lines through next(), which reads byte by byte
 * so that both limits stop the reading early. The first failure stays in error_, and every later
 * next() returns false.
 */
#include "TextLines.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

TextLines::TextLines(const std::string& path, Limits limits) : limits_(limits)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error_ = "cannot read " + path + " (" + std::strerror(errno) + ")";
        return;
    }
    // fopen() for reading can succeed on a folder and fail only at the first read, so folders are
    // turned away before it.
    if (S_ISDIR(st.st_mode)) {
        error_ = path + " is a folder, not a file";
        return;
    }
    file_ = std::fopen(path.c_str(), "r");
    if (!file_) error_ = "cannot read " + path + " (" + std::strerror(errno) + ")";
}

TextLines::~TextLines()
{
    if (file_) std::fclose(file_);
}

bool TextLines::next(std::string& line)
{
    if (!file_ || !error_.empty()) return false;
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::getc(file_)) != EOF) {
        any = true;
        if (++bytes_ > limits_.maxBytes) {
            error_ = "is larger than " + std::to_string(limits_.maxBytes / (1024 * 1024)) + " MiB";
            return false;
        }
        if (c == '\n') break;
        if (line.size() >= limits_.maxLine) {
            error_ = "line " + std::to_string(lineNumber_ + 1) + " is longer than " +
                     std::to_string(limits_.maxLine) + " bytes";
            return false;
        }
        line += static_cast<char>(c);
    }
    if (c == EOF && std::ferror(file_)) {
        error_ = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    if (!any) return false;
    // A last line "abc" with no break leaves c at EOF, so it counts as unfinished; after a final
    // break nothing is read and the check above ends the file.
    unfinished_ = c != '\n';
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++lineNumber_;
    return true;
}
