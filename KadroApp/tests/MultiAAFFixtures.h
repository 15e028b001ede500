#pragma once
// Test-only: small multi-AAF arrangements built in code: entries with their raw tracks, placements and
// clip origins, and the merged project whose tracks hold those clips.
#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kadro::testing {

// A stable identifier per number, so cases can name clips and tracks by number.
inline Uuid multiAAFUuid(std::uint32_t n, std::uint32_t kind) {
    char text[37];
    std::snprintf(text, sizeof text, "%08X-0000-4000-8000-%012X", kind, n);
    return *Uuid::parse(text);
}
inline EntityID<Clip> clipNo(std::uint32_t n) {
    return EntityID<Clip>{multiAAFUuid(n, 0xC11)};
}
inline EntityID<Track> trackNo(std::uint32_t n) {
    return EntityID<Track>{multiAAFUuid(n, 0x7A4)};
}

// An entry whose AAF holds `raw` tracks in that order; every raw track is an original track of its own
// name unless `originals` says which are.
inline MultiAAFManifestEntry entryWith(std::string name, std::vector<std::string> raw,
                                       std::vector<std::pair<std::string, std::string>> placements = {}) {
    MultiAAFManifestEntry e;
    e.path = "/media/" + name;
    e.name = std::move(name);
    e.sourceSampleRate = 48000;
    e.frameRate = 25;
    e.startTimecode = "01:00:00:00";
    e.rawTrackNames = raw;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        e.originalTrackNames.push_back(raw[i]);
        e.rawIndexByOriginalTrack[raw[i]] = static_cast<std::int64_t>(i);
    }
    for (auto& [classified, merged] : placements)
        e.placements.push_back({classified, merged, false});
    return e;
}

// A merged-project track holding `clips` (clip number, start sample).
inline Track mergedTrack(std::uint32_t id, std::string name,
                         std::vector<std::pair<std::uint32_t, std::int64_t>> clips,
                         MediaType type = MediaType::audio) {
    Track t;
    t.id = trackNo(id);
    t.name = name;
    t.proToolsName = std::move(name);
    t.mediaType = type;
    for (auto [clip, start] : clips)
        t.clips.push_back(PlacedClip{clipNo(clip), start});
    return t;
}

// Adds a clip named "clip<n>" of `channels` channels to the project's clip map.
inline void addClip(Project& p, std::uint32_t n, std::int64_t channels = 1, std::int64_t duration = 48000) {
    Clip c;
    c.name = "clip" + std::to_string(n);
    c.channelCount = channels;
    c.durationSamples = duration;
    p.clips[clipNo(n)] = c;
}

} // namespace kadro::testing
