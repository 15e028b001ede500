#pragma once
// Orders tracks as the category settings ask: video first, then speech, music and effects in the
// user's category and subcategory order, then the catch-all categories; ties keep input order.
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kadro {

class TrackOrdering {
public:
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;
    // A track's block; runs of one block are sorted on their own.
    using BlockOf = std::function<std::optional<std::int64_t>(const Track&)>;

    static constexpr std::int64_t unlistedKey = 524288;       // 2^19
    static constexpr std::int64_t noSubcategoryKey = 1048576; // 2^20
    static constexpr std::int64_t unlistedCategory = 998;

    static std::vector<Track> sorted(std::vector<Track> tracks, const ClipTable& clips,
                                     const CategorySettings& settings, const BlockOf& blockOf = {});

    // The position of the first subcategorised clip's home in its track category's order.
    static std::int64_t subcategoryKey(const Track& of, const ClipTable& clips,
                                       const CategorySettings& settings);
};

} // namespace kadro
