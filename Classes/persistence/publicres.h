#pragma once
#include <ctime>
#include <functional>

namespace engine {
class LabelTTF;
}

// Shared player-facing services of the front end: the daily login gift whose
// reward grows with the streak of consecutive days, and (with the engine's
// labels) the floating notice.
class publicres {
public:
    /// Gives today's local calendar time; tests put a fixed date in its place.
    using LocalTimeSource = std::function<std::tm()>;

    /// The one instance, holding the date the last gift check saw.
    static publicres resource;

    /// Replaces the clock the gift reads; an empty source restores the real local time.
    static void setLocalTimeSource(LocalTimeSource source);

    /// 1 when a gift can be collected today, 0 when it already was; prepares GetGift.
    static int checkGift();
    /// Grants the gift prepared by checkGift, saves the record, returns the coins (0 if none due).
    static int GetGift();

    /// A floating notice of `text` near the top of the screen (autoreleased), for the
    /// caller to add to its layer; it drifts up, fades out and removes itself.
    static engine::LabelTTF* tip(const char* text);

    int year = 0;  // four-digit year of the last check
    int month = 0; // 1..12
    int day = 0;   // day of the month
    bool newStreak = false;
};
