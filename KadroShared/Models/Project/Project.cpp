/*
 * Answers questions about a session from its track list and clip table, and codes the whole
 * record. Tracks hold only placements, so whatever concerns a clip's content goes through `clips`
 * by id.
 */
#include "KadroShared/Models/Project/Project.h"

#include "KadroShared/Core/Utils/TimecodeText.h"

#include <algorithm>

namespace kadro {

std::optional<FrameRate> Project::rate() const {
    // The drop-frame flag is read from the start text each time, so changing `startTimecode` can
    // change the rate.
    return FrameRate::ofNominal(frameRate, TimecodeText::saysDropFrame(startTimecode));
}

std::optional<Track> Project::track(const EntityID<Track>& withID) const {
    for (const auto& t : tracks)
        if (t.id == withID) return t;
    return std::nullopt;
}

std::vector<std::optional<std::string>> Project::clipTags(const Track& track) const {
    std::vector<std::optional<std::string>> tags;
    tags.reserve(track.clips.size());
    for (const auto& placed : track.clips) {
        const auto clip = clips.find(placed.clipID);
        // An entry is added even for an unknown clip, so tag i belongs to placement i: three
        // placements with the second unknown give tag, none, tag.
        tags.push_back(clip == clips.end() ? std::nullopt : clip->second.subcategoryID);
    }
    return tags;
}

bool Project::holdsAudioClips() const {
    // Looks at placements alone: an audio track counts even if its clip ids are not in the table.
    return std::any_of(tracks.begin(), tracks.end(),
                       [](const Track& t) { return t.mediaType == MediaType::audio && !t.clips.empty(); });
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Project>& r) {
    f.required("name", r.name);
    f.required("sampleRate", r.sampleRate);
    f.required("durationSamples", r.durationSamples);
    f.required("frameRate", r.frameRate);
    f.required("startTimecode", r.startTimecode);
    f.required("tracks", r.tracks);
    f.required("clips", r.clips);
    f.required("markers", r.markers);
}
KADRO_RECORD_FIELDS(Project);

} // namespace kadro
