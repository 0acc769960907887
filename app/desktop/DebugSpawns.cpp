#include "DebugSpawns.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "battle/GameLayer.h"

namespace {

// Which enemy types each size class has art and tables for.
bool shipExists(int enemyType, int sizeType)
{
    static const int kLastType[4] = {8, 5, 4, 3};
    return sizeType >= 1 && sizeType <= 3 && enemyType >= 1 && enemyType <= 4 && enemyType <= kLastType[sizeType];
}

bool parseEntry(const std::string& item, SpawnEntry& e)
{
    int type = 0, size = 0, used = 0;
    long frame = 0;
    if (std::sscanf(item.c_str(), "e%dt%d@%ld%n", &type, &size, &frame, &used) != 3) return false;
    if (used != static_cast<int>(item.size()) || frame < 0 || frame > 1000000000L) return false;
    if (!shipExists(type, size)) return false;
    e.enemyType = type;
    e.sizeType = size;
    e.frame = frame;
    return true;
}

} // namespace

bool parseSpawnList(const std::string& text, std::vector<SpawnEntry>& out, std::string& error)
{
    std::stringstream in(text);
    std::string item;
    std::vector<SpawnEntry> list;
    while (std::getline(in, item, ',')) {
        SpawnEntry e;
        if (!parseEntry(item, e)) {
            error = "\"" + item + "\" is no spawn entry (e<type 1..4>t<size 1..3>@FRAME, like e2t3@120)";
            return false;
        }
        list.push_back(e);
    }
    if (list.empty()) {
        error = "an empty spawn list";
        return false;
    }
    std::stable_sort(list.begin(), list.end(), [](const SpawnEntry& a, const SpawnEntry& b) { return a.frame < b.frame; });
    out = std::move(list);
    return true;
}

void SpawnSchedule::setEntries(std::vector<SpawnEntry> entries)
{
    entries_ = std::move(entries);
    next_ = 0;
}

void SpawnSchedule::step()
{
    if (entries_.empty()) return;
    GameLayer* layer = GameLayer::runningLayer();
    if (!layer || !layer->isRunning()) {
        // Between battles: the next battle (play again) starts the list over.
        inBattle_ = false;
        return;
    }
    if (!inBattle_) {
        inBattle_ = true;
        battleFrame_ = 0;
        next_ = 0;
    }
    // Each ship scores like the first stage row of its size class.
    static const int kBudget[4] = {0, 1, 3, 4};
    for (; next_ < entries_.size() && entries_[next_].frame <= battleFrame_; ++next_) {
        const SpawnEntry& e = entries_[next_];
        layer->spawnTurretShip(e.enemyType, e.sizeType, kBudget[e.sizeType]);
    }
    ++battleFrame_;
}
