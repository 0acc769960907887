/*
 * Creates autoreleased actions that log their progress to a journal the caller owns, which must
 * outlive them.
 */
#include "support/ActionProbe.h"

#include <cstdio>

namespace testing_support {

ActionProbe* ActionProbe::create(float duration, std::vector<std::string>* journal, const std::string& name)
{
    auto* p = new ActionProbe();
    p->initWithDuration(duration);
    p->journal_ = journal;
    p->name_ = name;
    p->autorelease();
    return p;
}

void ActionProbe::update(float t) { journal_->push_back(probeEntry(name_, t)); }

std::string probeEntry(const std::string& name, float t)
{
    char buf[32];
    // Three significant digits, trailing zeros dropped: a third gives "0.333", one gives "1".
    std::snprintf(buf, sizeof buf, "%.3g", static_cast<double>(t));
    return name + ":" + buf;
}

} // namespace testing_support
