/*
 * Walks one list of recorded entries with two independent cursors: deliver() moves next_ forward
 * by frame and passes over clock entries, while nextClock() counts those on its own, whatever
 * frame is playing.
 */
#include "ReplayPlayer.h"

#include "InputSink.h"

ReplayPlayer::ReplayPlayer(ReplayFile file, float defaultSeconds) : file_(std::move(file)), seconds_(defaultSeconds) {}

void ReplayPlayer::deliver(long frame, InputSink& sink)
{
    for (; next_ < file_.entries.size() && file_.entries[next_].frame <= frame; ++next_) {
        const ReplayEntry& e = file_.entries[next_];
        if (e.what == ReplayEntry::What::Input) sink.feed(e.input);
        else if (e.what == ReplayEntry::What::FrameTime) seconds_ = e.seconds;
    }
}

std::tm ReplayPlayer::nextClock()
{
    const ReplayEntry* found = nullptr;
    std::size_t seen = 0;
    for (const ReplayEntry& e : file_.entries) {
        if (e.what != ReplayEntry::What::Clock) continue;
        found = &e;
        // With two dates recorded, the third call has nextClock_ at 2, so the loop never breaks
        // and found stays on the second.
        if (seen++ == nextClock_) break;
    }
    std::tm date{};
    if (!found) {
        std::time_t now = std::time(nullptr);
        localtime_r(&now, &date);
        return date;
    }
    ++nextClock_;
    date.tm_year = found->year - 1900;
    date.tm_mon = found->month - 1;
    date.tm_mday = found->day;
    date.tm_isdst = -1;
    return date;
}
