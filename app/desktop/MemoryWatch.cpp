/*
 * Samples the process's peak memory once when the summed frame times reach a minute and again in
 * print(), which reports both figures and their growth.
 */
#include "MemoryWatch.h"

#include <sys/resource.h>

namespace {
constexpr double kKilobytesPerMegabyte = 1024;
}

long MemoryWatch::peakKilobytes()
{
    rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss; // kilobytes on Linux
}

void MemoryWatch::frame(double seconds)
{
    played_ += seconds;
    // The -1 start value marks the figure as not yet taken, so later frames leave it alone.
    if (firstMinute_ < 0 && played_ >= kFirstMinute) firstMinute_ = peakKilobytes();
}

void MemoryWatch::print(std::FILE* out)
{
    long end = peakKilobytes();
    // Also catches a 0 from a failed getrusage, which would be the divisor below.
    if (firstMinute_ <= 0) {
        std::fprintf(out, "peak memory: %.1f MB at the end (the run was shorter than a minute of game time)\n",
                     static_cast<double>(end) / kKilobytesPerMegabyte);
        return;
    }
    // From 100000 to 125000 kilobytes this gives 100 * 25000 / 100000, printed as +25.0 %.
    double growth = 100.0 * static_cast<double>(end - firstMinute_) / static_cast<double>(firstMinute_);
    std::fprintf(out, "peak memory: %.1f MB after the first minute of game time, %.1f MB at the end (%+.1f %%)\n",
                 static_cast<double>(firstMinute_) / kKilobytesPerMegabyte,
                 static_cast<double>(end) / kKilobytesPerMegabyte, growth);
}
