#pragma once
// A project for the session-data step, its render states and its tests: tracks of these names,
// categories and source AAFs (empty: none), each with one clip, so that every track lands.
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Models/Project/Project.h"

#include <string>
#include <tuple>
#include <vector>

namespace kadro {

using StepTrack = std::tuple<std::string, ClipCategory, std::string>;

inline Project stepProject(const std::vector<StepTrack>& tracks) {
    Project p;
    for (const auto& [name, category, source] : tracks) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = name;
        t.category = category;
        t.clips = {{EntityID<Clip>{Uuid::random()}, 0}};
        if (!source.empty()) t.sourceAAFName = source;
        p.tracks.push_back(t);
    }
    return p;
}

} // namespace kadro
