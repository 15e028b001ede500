/*
 * Constructs a lane, settling its source name, and hashes it together with its clips.
 */
#include "NorviEditorEngine/Models/Track/Track.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace norvi::editor {

// The name is copied into its member first and moved only into sourceName, which is initialised
// after it. Moving it the first time would leave the fallback source name without its text.
Track::Track(kadro::Uuid id, std::string name, std::vector<TrackClip> clips, std::int64_t index,
             TrackCategory category, std::optional<std::string> sourceName)
    : id(id), name(name), sourceName(sourceName ? std::move(*sourceName) : std::move(name)), index(index),
      clips(std::move(clips)), category(std::move(category)) {}

} // namespace norvi::editor

std::size_t std::hash<norvi::editor::Track>::operator()(const norvi::editor::Track& track) const noexcept {
    // Covers the same fields as the defaulted equality, so equal lanes hash alike.
    std::size_t seed = kadro::hashValues(track.id, track.name, track.sourceName, track.index, track.clips.size());
    for (const auto& clip : track.clips) kadro::hashCombine(seed, std::hash<norvi::editor::TrackClip>{}(clip));
    kadro::hashCombine(seed, std::hash<norvi::editor::TrackCategory>{}(track.category));
    return seed;
}
