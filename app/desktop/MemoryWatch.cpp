/*
 * Samples the process's peak memory once enough game time has added up and again when printing,
 * then reports the growth between the two.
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
    // The negative start value makes this sample happen only once.
    if (settled_ < 0 && played_ >= kSettled) settled_ = peakKilobytes();
}

void MemoryWatch::print(std::FILE* out)
{
    long end = peakKilobytes();
    if (settled_ <= 0) {
        std::fprintf(out, "peak memory: %.1f MB at the end (the run was shorter than ten minutes of game time)\n",
                     static_cast<double>(end) / kKilobytesPerMegabyte);
        return;
    }
    // A first figure of 200 MB and 250 MB at the end give +25.0 %.
    double growth = 100.0 * static_cast<double>(end - settled_) / static_cast<double>(settled_);
    std::fprintf(out, "peak memory: %.1f MB after the first ten minutes of game time, %.1f MB at the end (%+.1f %%)\n",
                 static_cast<double>(settled_) / kKilobytesPerMegabyte,
                 static_cast<double>(end) / kKilobytesPerMegabyte, growth);
}
