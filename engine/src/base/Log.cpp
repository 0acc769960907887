/*
 * Formats log lines and hands them to the installed sink, or to stderr when there is none. logOnce
 * prints the first line for a key and counts the rest in a table guarded by onceMutex;
 * logRepeatCounts reports those counts and empties the table, and forgetLoggedOnce empties it
 * without a report.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
// Built on first use, so logging works even while other files' static objects are being
// constructed.
LogSink& sink()
{
    static LogSink s;
    return s;
}

void emit(LogLevel level, const char* format, va_list args)
{
    char buffer[2048];
    // Longer lines are cut to 2047 characters.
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

namespace {
struct Repeated {
    std::string firstLine;
    long moreTimes = 0;
};
std::mutex onceMutex;
std::map<std::string, Repeated>& onceLines()
{
    static std::map<std::string, Repeated> lines;
    return lines;
}
} // namespace

void logOnce(const std::string& key, const char* format, ...)
{
    std::string line;
    {
        std::lock_guard<std::mutex> lock(onceMutex);
        auto it = onceLines().find(key);
        if (it != onceLines().end()) {
            // The printed first line isn't counted, so five calls leave 4 here.
            ++it->second.moreTimes;
            return;
        }
        char buffer[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        line = buffer;
        onceLines()[key].firstLine = line;
    }
    // Logged after the mutex is released, so a sink may call logOnce itself without a deadlock.
    // The text goes through "%s" because it may contain percent signs.
    log("%s", line.c_str());
}

void logRepeatCounts()
{
    std::map<std::string, Repeated> lines;
    {
        std::lock_guard<std::mutex> lock(onceMutex);
        // Taking the table away lets the lines be logged without the lock, and each key prints
        // afresh afterwards.
        lines.swap(onceLines());
    }
    for (const auto& entry : lines)
        if (entry.second.moreTimes > 0)
            log("%s (and %ld more times)", entry.second.firstLine.c_str(), entry.second.moreTimes);
}

void forgetLoggedOnce()
{
    std::lock_guard<std::mutex> lock(onceMutex);
    onceLines().clear();
}

void logAssert(const char* condition, const char* message, const char* function, int line)
{
    log("Assert failed: %s", message);
    logError("%s function:%s line:%d", condition, function, line);
}

// Returns the previous sink so that the caller can put it back.
LogSink setLogSink(LogSink s)
{
    LogSink old = sink();
    sink() = std::move(s);
    return old;
}

} // namespace engine
