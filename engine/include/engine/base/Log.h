#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Error };

/// Writes one line to the engine log (printf format).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Writes one error-level line to the platform log (printf format).
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Writes the line only the first time `key` is logged this way; later calls
/// are only counted (a missing picture asked for every frame is one line).
void logOnce(const std::string& key, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// One line for each key logOnce met again: its first line and how many more
/// times it came; then the counts start afresh. Call at shutdown.
void logRepeatCounts();
/// Forgets the lines logOnce wrote, without a word (each test starts afresh).
void forgetLoggedOnce();
/// The assertion log: "Assert failed: <message>", then an error-level
/// platform line "<condition> function:<function> line:<line>".
void logAssert(const char* condition, const char* message, const char* function, int line);

/// Receives every log line; tests install one to check what was reported.
using LogSink = std::function<void(LogLevel, const std::string&)>;
/// Replaces the sink (an empty one restores stderr); returns the old one.
LogSink setLogSink(LogSink sink);

} // namespace engine

/// Logs through logAssert when `cond` does not hold; never aborts.
#define ENGINE_ASSERT(cond, msg) \
    do { if (!(cond)) ::engine::logAssert(#cond, msg, __func__, __LINE__); } while (0)
