#pragma once
// How several AAFs are laid out on one merged timeline.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/MultiAAF/MultiAAFImportMode.h"
#include "KadroShared/Models/MultiAAF/MultiAAFManifestEntry.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct MultiAAFManifest {
    struct ClipOrigin {
        std::int64_t entryIndex = 0;
        std::string originalTrackName;
        bool operator==(const ClipOrigin&) const = default;
    };

    std::vector<MultiAAFManifestEntry> entries;
    std::int64_t targetSampleRate = 0;
    double targetFrameRate = 0;
    std::int64_t rebaseBaseSamples = 0; // merged position + this = position on the target timeline
    MultiAAFImportMode importMode = MultiAAFImportMode::consolidated;

    // The first entry, in order, whose clip origins hold `clip`.
    std::optional<ClipOrigin> origin(const EntityID<Clip>& of) const;
    // The entry index of the track's first placed clip, in order, that some entry's clip origins hold;
    // none when the manifest knows no clip of the track.
    std::optional<std::int64_t> entry(const Track& ofTrack) const;

    bool operator==(const MultiAAFManifest&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFManifest>& r);

} // namespace kadro
