/*
 * Builds a project in memory and hands back the random id of each track or clip it adds, so tests
 * refer to things by id and not by position. A track has to be added before a clip is placed on
 * it, because placing looks the track up and throws if it is missing. Tracks keep the order in
 * which they were added.
 */
#pragma once
// Small projects for the project editing tests, built track by track and clip by clip.
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kadro::testing {

class ProjectSketch {
public:
    explicit ProjectSketch(std::string name = "Reel 1") { project.name = std::move(name); }

    EntityID<Track> track(const std::string& name, ClipCategory category, std::int64_t channelCount = 1,
                          MediaType mediaType = MediaType::audio) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = name;
        t.proToolsName = name + ".PT";
        // The media type wins: a video track gets the video category whatever was passed.
        t.category = mediaType == MediaType::video ? ClipCategory::video : category;
        t.mediaType = mediaType;
        t.channelCount = channelCount;
        project.tracks.push_back(t);
        return t.id;
    }

    // A clip record placed on `onTrack` at `start`; none places only the record.
    EntityID<Clip> clip(std::optional<EntityID<Track>> onTrack, std::int64_t start, std::int64_t duration,
                        std::int64_t channelCount = 1, std::optional<std::string> tag = std::nullopt) {
        Clip c;
        c.id = EntityID<Clip>{Uuid::random()};
        // The size is read before the record is added, so the first is "clip 1".
        c.name = "clip " + std::to_string(project.clips.size() + 1);
        c.durationSamples = duration;
        c.channelCount = channelCount;
        c.subcategoryID = std::move(tag);
        project.clips[c.id] = c;
        if (onTrack) place(c.id, *onTrack, start);
        return c.id;
    }

    void place(const EntityID<Clip>& clip, const EntityID<Track>& onTrack, std::int64_t start) {
        trackRef(onTrack).clips.push_back(PlacedClip{clip, start});
    }

    Track& trackRef(const EntityID<Track>& id) {
        // The reference points into the `tracks` vector; adding another track may move the
        // elements and leave it dangling.
        for (auto& t : project.tracks)
            if (t.id == id) return t;
        throw std::logic_error("no such track in the sketch");
    }

    std::vector<std::string> names() const { return trackNames(project); }

    static std::vector<std::string> trackNames(const Project& p) {
        std::vector<std::string> out;
        for (const auto& t : p.tracks)
            out.push_back(t.name);
        return out;
    }

    Project project;
};

} // namespace kadro::testing
