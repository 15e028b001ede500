#pragma once
// A job's track for the step tests: a fresh id, its name also its Pro Tools name, and its category.
#include "KadroShared/Models/Project/Track.h"

#include <string>
#include <utility>

namespace kadro::testing {

inline Track namedTrack(std::string name, ClipCategory category = ClipCategory::unknown) {
    Track t;
    t.id = EntityID<Track>{Uuid::random()};
    t.name = name;
    t.proToolsName = std::move(name);
    t.category = category;
    return t;
}

} // namespace kadro::testing
