/*
 * Builds small projects in memory for tests that need clips, tracks and verdicts but no session. A
 * clip is made first, which puts it in the shared table and returns its id; that id is then placed
 * with a start sample and handed to a track. The table and the track list are public, so a test
 * can adjust an entry after making it. Nothing here checks that a placed id is in the table, which
 * lets a test place an unknown one.
 */
#pragma once
// Small projects for the classification tests: clips in a table, tracks placing them, verdicts.
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro::testing {

inline constexpr std::int64_t kRate = 48000;
inline constexpr auto speech = ClipCategory::speech, music = ClipCategory::music, sfx = ClipCategory::sfx,
                      unknown = ClipCategory::unknown, others = ClipCategory::others, video = ClipCategory::video;

class Fixture {
public:
    std::unordered_map<EntityID<Clip>, Clip> clips;
    std::vector<Track> tracks;

    // A clip of `seconds` (at 48 kHz) in the table.
    EntityID<Clip> clip(const std::string& name, double seconds = 1.0) {
        return clipOfSamples(name, static_cast<std::int64_t>(seconds * kRate));
    }
    EntityID<Clip> clipOfSamples(const std::string& name, std::int64_t samples) {
        Clip c;
        c.id = EntityID<Clip>{Uuid::random()};
        c.name = name;
        c.durationSamples = samples;
        c.channelCount = 1;
        clips[c.id] = c;
        return c.id;
    }
    // A channel of a multichannel source.
    EntityID<Clip> channelClip(const std::string& mob, std::int64_t channel, std::int64_t samples) {
        // Every channel clip has the same name, so channels of one source are told apart by
        // channel number and linked by the mob id.
        auto id = clipOfSamples("take", samples);
        clips[id].sourceMobID = mob;
        clips[id].sourceChannel = channel;
        return id;
    }

    // An audio track appended to `tracks`; returns its index.
    std::size_t track(const std::string& name, std::vector<PlacedClip> placed = {}) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = t.proToolsName = name;
        t.clips = std::move(placed);
        tracks.push_back(std::move(t));
        // An index stays valid when more tracks are appended, while a reference into the vector
        // may not.
        return tracks.size() - 1;
    }
};

inline PlacedClip at(EntityID<Clip> id, std::int64_t startSample) { return PlacedClip{id, startSample}; }

// The defaults give a movable verdict with a clear margin. `pinned` changes both the flag and the
// deciding rule, but the trail keeps the same clip-name line either way.
inline ClipVerdict verdict(ClipCategory category, double margin = 1.0, bool pinned = false,
                           std::optional<std::string> subcategoryID = std::nullopt) {
    ClipVerdict v;
    v.category = category;
    v.margin = margin;
    v.isPinned = pinned;
    v.decidedBy = pinned ? "pinned:sync-reference" : "prior:clip-name";
    v.subcategoryID = std::move(subcategoryID);
    v.trail = {"prior:clip-name +1.5 " + std::string(enumText(category))};
    return v;
}

} // namespace kadro::testing
