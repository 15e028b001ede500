#pragma once
// The system's picture of one session: timing, tracks in order, the clip table and the markers.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Utils/FrameRate.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Marker.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

struct Project {
    std::string name;
    std::int64_t sampleRate = 48000;
    std::int64_t durationSamples = 0;
    double frameRate = 25;
    std::string startTimecode = "00:00:00:00";
    std::vector<Track> tracks;
    std::unordered_map<EntityID<Clip>, Clip> clips;
    std::vector<Marker> markers;

    // The timeline's clock: `frameRate` counted as nominal frames, drop-frame when the start is written
    // with ";" (the record's one place for the flag); none for an unusable rate.
    std::optional<FrameRate> rate() const;
    // A copy of the first track with `id`, searched in list order.
    std::optional<Track> track(const EntityID<Track>& withID) const;
    // The subcategory tags of the clips placed on `track`, in order; none for a clip the table lacks
    // or leaves untagged.
    std::vector<std::optional<std::string>> clipTags(const Track& track) const;
    // Whether an audio track holds a clip: an import without one has nothing to bring in.
    bool holdsAudioClips() const;
    static constexpr const char* nothingToImportText =
        "The AAF has no audio clips: there is nothing to import.";

    bool operator==(const Project&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Project>& r);

} // namespace kadro
