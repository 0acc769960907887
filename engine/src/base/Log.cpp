/*
 * Formats messages and passes them to the installed sink, or to stderr when there is none. An
 * assert is only logged; execution goes on.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
LogSink& sink()
{
    static LogSink s;
    return s;
}

void emit(LogLevel level, const char* format, va_list args)
{
    // Longer messages are cut to 2047 characters plus the terminator.
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    if (sink()) {
        sink()(level, buffer);
        return;
    }
    std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "E/wingstorm: " : "", buffer);
}
} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit(LogLevel::Info, format, args);
    va_end(args);
}

void logError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit(LogLevel::Error, format, args);
    va_end(args);
}

void logAssert(const char* condition, const char* message, const char* function, int line)
{
    log("Assert failed: %s", message);
    logError("%s function:%s line:%d", condition, function, line);
}

// Returns the previous sink so that a caller can put it back; an empty one restores stderr output.
LogSink setLogSink(LogSink s)
{
    LogSink old = sink();
    sink() = std::move(s);
    return old;
}

} // namespace engine
