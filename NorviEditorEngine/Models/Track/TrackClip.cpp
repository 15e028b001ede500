#include "NorviEditorEngine/Models/Track/TrackClip.h"

#include <algorithm>

namespace norvi::editor {

TrackClip::TrackClip(kadro::Uuid id, std::string name, double startTime, std::filesystem::path sourceURL,
                     TrackModel model, double sourceStart, std::optional<double> duration)
    : id(id), name(std::move(name)), startTime(startTime), sourceStart(sourceStart),
      duration(duration ? *duration : std::max(0.0, model.duration - sourceStart)), sourceURL(std::move(sourceURL)),
      model(std::move(model)) {}

} // namespace norvi::editor
