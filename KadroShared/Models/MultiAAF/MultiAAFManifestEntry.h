#pragma once
// One AAF of a multi-AAF arrangement: where it sits on the merged timeline and how its tracks map.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/MultiAAF/MultiAAFTrackPlacement.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

struct MultiAAFManifestEntry {
    std::string path;
    std::string name;
    std::int64_t startSampleTarget = 0; // the fields of the label the AAF starts at, in target samples
    // Where the merged project puts that start on the target timeline: the sample the host places the
    // label at. Absent from older panels, whose merged positions count the label's fields as samples.
    std::optional<std::int64_t> startSampleReal;
    std::int64_t sourceSampleRate = 0;
    double scale = 1; // target rate / source rate
    double frameRate = 0;
    std::string startTimecode;
    std::vector<std::string> originalTrackNames;
    std::map<std::string, EntityID<Track>> originalTrackIDs;
    std::vector<std::string> rawTrackNames;
    std::map<std::string, std::int64_t> rawIndexByOriginalTrack;
    std::vector<MultiAAFTrackPlacement> placements;
    std::unordered_map<EntityID<Clip>, std::string> clipOriginTrack;

    // Original track name to merged track name; a later placement of the same track wins.
    std::map<std::string, std::string> twinByOriginalTrack() const;

    bool operator==(const MultiAAFManifestEntry&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFManifestEntry>& r);

} // namespace kadro
