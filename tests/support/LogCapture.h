#pragma once
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

// Collects every log line while alive, so a test can check what was reported.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    /// Number of lines containing `fragment`.
    int count(const std::string& fragment) const;
    bool contains(const std::string& fragment) const { return count(fragment) > 0; }
    void clear() { lines_.clear(); }
    /// All lines joined, for failure messages.
    std::string text() const;

private:
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

} // namespace testing_support
