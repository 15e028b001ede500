#pragma once
// Helpers for the reorganisation tests: category tracks, seconds in samples, lookups in results.
#include "KadroApp/tests/ClassificationFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kadro::testing {

inline std::int64_t sec(double seconds) {
    return static_cast<std::int64_t>(seconds * kRate);
}

// An audio track of `category` appended to the fixture; returns its index.
inline std::size_t categoryTrack(Fixture& f, const std::string& name, ClipCategory category,
                                 std::vector<PlacedClip> placed = {}) {
    auto i = f.track(name, std::move(placed));
    f.tracks[i].category = category;
    return i;
}

inline std::vector<std::string> namesOf(const std::vector<Track>& tracks) {
    std::vector<std::string> out;
    for (const auto& t : tracks)
        out.push_back(t.name);
    return out;
}

inline const Track& named(const std::vector<Track>& tracks, const std::string& name) {
    auto it = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) { return t.name == name; });
    if (it == tracks.end()) throw std::runtime_error("no track " + name);
    return *it;
}

inline std::vector<EntityID<Clip>> idsOn(const Track& track) {
    std::vector<EntityID<Clip>> out;
    for (const auto& p : track.clips)
        out.push_back(p.clipID);
    return out;
}

} // namespace kadro::testing
