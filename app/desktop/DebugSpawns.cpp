/*
 * Parses a text list of enemy placements and plays it into the battle frame by frame.
 * parseSpawnList splits the text at commas, has each piece checked in full by parseEntry and sorts
 * the result by frame. SpawnSchedule relies on that order: step keeps an index to the next entry
 * and stops at the first one not yet due.
 */
#include "DebugSpawns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "battle/GameLayer.h"
#include "battle/StageTables.h"
#include "enemies/Formation.h"
#include "enemies/RobotTables.h"

namespace {

constexpr long kMaxFrame = 1000000000L;
// The turret ships that may be placed: kinds 1..4 of the size classes with turrets,
// where the art and the tables have them.
constexpr int kLastPlacedKind = 4;
bool shipExists(int enemyType, int sizeType)
{
    return sizeType >= 1 && enemyType >= 1 && enemyType <= kLastPlacedKind && RobotTables::hasKind(sizeType, enemyType);
}

// A whole number from `text` at `pos`, moving past it; false when there is none.
bool readNumber(const std::string& text, std::size_t& pos, long& out)
{
    // At most ten digits are passed over, so an eleventh stays at `pos`, where the caller's check
    // for a separator or the end refuses the entry.
    std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 10) ++pos;
    if (pos == start) return false;
    out = std::strtol(text.c_str() + start, nullptr, 10);
    return true;
}

bool expect(const std::string& text, std::size_t& pos, char c)
{
    // On a mismatch `pos` stays put, so a caller can try for an optional character, as the loop
    // over patterns does with the dot.
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

bool parsePatterns(const std::string& item, std::size_t& pos, std::vector<int>& out)
{
    // At least one number is required, and one after each dot: "3.5" gives 3 and 5, while "3." is
    // refused.
    do {
        long p = 0;
        if (!readNumber(item, pos, p) || p >= kPorts || out.size() >= kMaxSpawnPatterns) return false;
        out.push_back(static_cast<int>(p));
    } while (expect(item, pos, '.'));
    return true;
}

bool parseEntry(const std::string& item, SpawnEntry& e)
{
    // Position 0 holds the kind letter, so numbers start at 1. "b2t1:3.5@600" gives type 2, size
    // 1, patterns 3 and 5, frame 600.
    std::size_t pos = 1;
    long a = 0, b = 0;
    if (item.empty()) return false;
    if (item[0] == 'f') {
        if (!readNumber(item, pos, a) || a >= Formation::kKinds) return false;
        e.what = SpawnEntry::What::Formation;
        e.formationKind = static_cast<int>(a);
    } else if (item[0] == 'e' || item[0] == 'b') {
        if (!readNumber(item, pos, a) || !expect(item, pos, 't') || !readNumber(item, pos, b)) return false;
        if (!shipExists(static_cast<int>(a), static_cast<int>(b))) return false;
        e.enemyType = static_cast<int>(a);
        e.sizeType = static_cast<int>(b);
        if (item[0] == 'b' && (!expect(item, pos, ':') || !parsePatterns(item, pos, e.patterns))) return false;
    } else {
        return false;
    }
    long frame = 0;
    // The entry must end right after the frame number; trailing text, even a space, is refused.
    if (!expect(item, pos, '@') || !readNumber(item, pos, frame) || frame > kMaxFrame || pos != item.size()) return false;
    e.frame = frame;
    return true;
}

} // namespace

bool parseSpawnList(const std::string& text, std::vector<SpawnEntry>& out, std::string& error)
{
    std::stringstream in(text);
    std::string item;
    // Entries gather in a local list, so `out` is untouched when any entry fails.
    std::vector<SpawnEntry> list;
    while (std::getline(in, item, ',')) {
        if (list.size() >= kMaxSpawnEntries) {
            error = "more than " + std::to_string(kMaxSpawnEntries) + " spawn entries";
            return false;
        }
        SpawnEntry e;
        if (!parseEntry(item, e)) {
            error = "\"" + item + "\" is no spawn entry (e<type 1..4>t<size 1..3>@FRAME, b<type>t<size>:P.P@FRAME " +
                    "with up to " + std::to_string(kMaxSpawnPatterns) + " patterns 0..17, or f<kind 0..13>@FRAME)";
            return false;
        }
        list.push_back(e);
    }
    if (list.empty()) {
        error = "an empty spawn list";
        return false;
    }
    // The sort is stable, so entries for the same frame are placed in the order they were typed.
    std::stable_sort(list.begin(), list.end(), [](const SpawnEntry& x, const SpawnEntry& y) { return x.frame < y.frame; });
    out = std::move(list);
    return true;
}

void SpawnSchedule::setEntries(std::vector<SpawnEntry> entries)
{
    entries_ = std::move(entries);
    // Only the index is reset: entries set in mid-battle whose frames have already passed are all
    // placed on the next step.
    next_ = 0;
}

void SpawnSchedule::step()
{
    if (entries_.empty()) return;
    GameLayer* layer = GameLayer::runningLayer();
    if (!layer || !layer->isRunning()) {
        // Forgetting the battle here makes the next one start again from frame 0 and the first
        // entry.
        inBattle_ = false;
        return;
    }
    if (!inBattle_) {
        inBattle_ = true;
        battleFrame_ = 0;
        next_ = 0;
    }
    // Ships buy their patterns like the first stage row of their size class.
    static const int kBudget[4] = {0, 1, 3, 4};
    // The first step on stage is frame 0, so with entries at 0, 60 and 60 the first is placed at
    // once and the other two together on the 61st step.
    for (; next_ < entries_.size() && entries_[next_].frame <= battleFrame_; ++next_) {
        const SpawnEntry& e = entries_[next_];
        if (e.what == SpawnEntry::What::Formation) layer->spawnFormation(e.formationKind);
        else layer->spawnTurretShip(e.enemyType, e.sizeType, kBudget[e.sizeType], e.patterns.empty() ? nullptr : &e.patterns);
    }
    ++battleFrame_;
}
