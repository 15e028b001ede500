#pragma once
#include "Morvane/ObjectModel/AAFObject.h"
#include <optional>
#include <vector>

namespace morvane {

// Which of a file's mobs is the edit's timeline.
struct TimelineMob {
    // The composition mob with the most slots, the last in storage order among equals; nothing
    // without a composition mob.
    static std::optional<AAFObject> find(const std::vector<AAFObject>& mobs);
};

} // namespace morvane
