#include "persistence/publicres.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/label/LabelTTF.h"
#include "persistence/UserInfo.h"

publicres publicres::resource;

namespace {

std::tm realLocalTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return local;
}

publicres::LocalTimeSource& timeSource()
{
    static publicres::LocalTimeSource source;
    return source;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// True when (y, m, d) is the calendar day right after (py, pm, pd). A streak
// runs across the end of a month and of a year; a saved date that is no real
// day (0-0-0 on a first run, or a damaged record) never continues one.
bool isNextDay(int py, int pm, int pd, int y, int m, int d)
{
    if (pm < 1 || pm > 12 || pd < 1 || pd > daysInMonth(py, pm)) return false;
    if (pd < daysInMonth(py, pm)) return y == py && m == pm && d == pd + 1;
    if (pm < 12) return y == py && m == pm + 1 && d == 1;
    return y - 1 == py && m == 1 && d == 1;
}

constexpr const char* kTipFont = "Arial";
constexpr float kTipFontSize = 30;
constexpr float kTipSeconds = 1;

// One copy of the notice's text in the outline colour, a point off the
// main text, so four of them ring it.
engine::LabelTTF* tipOutline(const std::string& text, const engine::Vec2& offset)
{
    engine::LabelTTF* copy = engine::LabelTTF::create(text, kTipFont, kTipFontSize);
    if (!copy) return nullptr;
    copy->setColor(engine::Color3B(3, 211, 241));
    copy->setAnchorPoint(engine::Vec2(0, 0));
    copy->setPosition(offset);
    return copy;
}

int rewardFor(int giftDays)
{
    // Both random rewards are drawn on every collection, so the draws stay in
    // step with the generator whichever day of the streak it is.
    float f1 = engine::randomFraction();
    float f2 = engine::randomFraction();
    int randomAny = static_cast<int>(f1 * 9998.0f + 1.0f);
    int randomHigh = static_cast<int>(f2 * 4999.0f + 5000.0f);
    // A damaged record may hold a streak below 1; it earns the first day's reward.
    int d = std::max(0, std::min(giftDays - 1, 6));
    if (d == 5) return randomAny;
    if (d == 6) return randomHigh;
    return (d + 1) * 1000;
}

} // namespace

void publicres::setLocalTimeSource(LocalTimeSource source) { timeSource() = std::move(source); }

int publicres::checkGift()
{
    std::tm now = timeSource() ? timeSource()() : realLocalTime();
    resource.year = now.tm_year + 1900;
    resource.month = now.tm_mon + 1;
    resource.day = now.tm_mday;
    resource.newStreak = false;

    UserInfo* user = UserInfo::shareUserInfo();
    if (user->giftYear == resource.year && user->giftMonth == resource.month && user->giftDay == resource.day)
        return 0;
    if (isNextDay(user->giftYear, user->giftMonth, user->giftDay, resource.year, resource.month, resource.day))
        return 1;
    resource.newStreak = true;
    user->giftDays = 0;
    return 1;
}

int publicres::GetGift()
{
    UserInfo* user = UserInfo::shareUserInfo();
    // Without a check since the last collection there is nothing due: a
    // second tap, or a call before any check, must not pay out again.
    bool checked = resource.year != 0;
    bool collected = user->giftYear == resource.year && user->giftMonth == resource.month &&
                     user->giftDay == resource.day;
    if (!checked || collected) return 0;

    user->giftDays = resource.newStreak ? 1 : std::min(user->giftDays, INT32_MAX - 1) + 1;
    user->giftYear = resource.year;
    user->giftMonth = resource.month;
    user->giftDay = resource.day;
    int reward = rewardFor(user->giftDays);
    user->money = user->money > INT32_MAX - reward ? INT32_MAX : user->money + reward;
    user->saveUserInfo();
    return reward;
}

engine::LabelTTF* publicres::tip(const char* text)
{
    // A missing text-table entry shows an empty notice rather than failing.
    std::string line = text ? text : "";
    engine::LabelTTF* label = engine::LabelTTF::create(line, kTipFont, kTipFontSize);
    if (!label) return nullptr;
    label->setColor(engine::Color3B(3, 6, 13));
    label->setPosition(240, 720);
    const engine::Vec2 offsets[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (const engine::Vec2& offset : offsets)
        if (engine::LabelTTF* copy = tipOutline(line, offset)) label->addChild(copy, -1);

    // Read for a second, then drift up while fading, then go.
    label->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kTipSeconds),
         engine::Spawn::create({engine::MoveBy::create(kTipSeconds, engine::Vec2(0, 100)),
                                engine::FadeOut::create(kTipSeconds)}),
         engine::RemoveSelf::create()}));
    return label;
}
