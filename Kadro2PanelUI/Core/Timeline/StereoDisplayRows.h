#pragma once
// Folds the timeline's tracks into display rows: in categories that combine mono pairs into stereo,
// the two tracks of a pair share one lane. Pairs are tracks of one stereo pair id (exactly two carry
// it), or tracks whose names differ only by a left/right suffix. Pure.
#include "KadroApp/Pipeline/StereoPairing.h"

#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Track.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

// The side a track name's suffix denotes: lower-cased base, left or right, and the family's left suffix.
using StereoSide = StereoPairing::Side;

struct StereoDisplayRows {
    StereoDisplayRows() = delete;

    struct Row {
        EntityID<Track> trackID;              // the track whose position the row takes
        std::vector<EntityID<Track>> members; // the track, then its right partner when it has one
        std::string name;

        bool operator==(const Row&) const = default;
    };

    // None when the name carries no side suffix.
    static std::optional<StereoSide> side(std::string_view ofName) { return StereoPairing::side(ofName); }
    // Left and right sides with the same key are partners.
    static std::string pairKey(const StereoSide& side) { return side.base + "|" + side.family; }

    static std::vector<Row> rows(const std::vector<Track>& of,
                                 const std::set<ClipCategory>& stereoCategories);
};

} // namespace kadro
