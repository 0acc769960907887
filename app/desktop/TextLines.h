#pragma once
#include <cstdio>
#include <string>

// Reads a text file given on the command line (a replay, a touch script) line
// by line within limits, so a huge, endless or wrong file is refused with a
// message instead of filling the memory: a folder or a file that cannot be
// read is refused at open; a file past `maxBytes` or a line past `maxLine`
// bytes is refused while reading.
class TextLines {
public:
    struct Limits {
        long long maxBytes;
        std::size_t maxLine;
    };

    TextLines(const std::string& path, Limits limits);
    ~TextLines();
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;

    /// False with error() set when the file cannot be read as text.
    bool isOpen() const { return file_ != nullptr; }
    /// The next line without its line break (and a "\r" before it); false at
    /// the end of the file or on an error (then error() is not empty).
    bool next(std::string& line);
    /// The number of the line next() returned last, from 1.
    int lineNumber() const { return lineNumber_; }
    /// True when the line next() returned last had no line break after it
    /// (the last line of a file that was cut, or that lacks its final break).
    bool lastLineUnfinished() const { return unfinished_; }
    const std::string& error() const { return error_; }

private:
    std::FILE* file_ = nullptr;
    Limits limits_;
    long long bytes_ = 0;
    int lineNumber_ = 0;
    bool unfinished_ = false;
    std::string error_;
};
