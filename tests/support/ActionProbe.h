#pragma once
#include <string>
#include <vector>

#include "engine/scene/Action.h"

namespace testing_support {

// An interval action that writes every progress value it is given into a
// shared journal as "name:t", so tests can see exactly which frame handed
// which fraction to which action.
class ActionProbe : public engine::ActionInterval {
public:
    static ActionProbe* create(float duration, std::vector<std::string>* journal, const std::string& name);
    void update(float t) override;
    ActionProbe* clone() const override { return create(duration_, journal_, name_); }

private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

/// "name:t" as the probe writes it (t with up to three decimals).
std::string probeEntry(const std::string& name, float t);

} // namespace testing_support
