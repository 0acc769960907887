/*
 * Keeps one shared key-to-text table, filled by the first read that yields entries and then fixed
 * until it is purged.
 */
#include "persistence/ShowTextData.h"

#include "engine/base/Log.h"
#include "engine/platform/Plist.h"

namespace {
ShowTextData* instance = nullptr;
}

ShowTextData* ShowTextData::shareTxtData()
{
    if (!instance) instance = new ShowTextData();
    return instance;
}

void ShowTextData::purgeTxtData()
{
    delete instance;
    instance = nullptr;
}

void ShowTextData::readShowData(const char* file)
{
    if (texts_ || !file) return;
    engine::PlistValue::Dict dict = engine::readPlistDictionary(file);
    // The reader gives an empty dictionary for a missing or broken file; the
    // table then stays unloaded and every lookup answers null.
    if (dict.empty()) return;
    auto texts = std::make_unique<std::map<std::string, std::string>>();
    for (const auto& entry : dict) {
        if (entry.second.type() == engine::PlistValue::Type::String)
            (*texts)[entry.first] = entry.second.asString();
        else
            engine::log("ShowTextData: \"%s\" in %s is not a text, skipped", entry.first.c_str(), file);
    }
    // Set only once filled, so a lookup never meets a half-read table. A dictionary without a
    // single string still counts as loaded, and later reads are ignored.
    texts_ = std::move(texts);
}

const char* ShowTextData::getShowTxt(const char* key) const
{
    if (!texts_ || !key) return nullptr;
    auto it = texts_->find(key);
    // The pointer belongs to the table, so copy the text to keep it past a purge.
    return it == texts_->end() ? nullptr : it->second.c_str();
}
