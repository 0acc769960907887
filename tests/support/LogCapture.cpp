#include "support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture()
{
    // A line logged once by an earlier test is seen again by this one.
    engine::forgetLoggedOnce();
    previous_ = engine::setLogSink([this](engine::LogLevel, const std::string& line) {
        lines_.push_back(line);
    });
}

LogCapture::~LogCapture() { engine::setLogSink(previous_); }

int LogCapture::count(const std::string& fragment) const
{
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::text() const
{
    std::string all;
    for (const auto& l : lines_) all += l + "\n";
    return all;
}

} // namespace testing_support
