#include "NorviEditorEngine/Models/Track/Track.h"

namespace norvi::editor {

Track::Track(kadro::Uuid id, std::string name, std::vector<TrackClip> clips, std::int64_t index,
             TrackCategory category, std::optional<std::string> sourceName)
    : id(id), name(name), sourceName(sourceName ? std::move(*sourceName) : std::move(name)), index(index),
      clips(std::move(clips)), category(std::move(category)) {}

} // namespace norvi::editor
