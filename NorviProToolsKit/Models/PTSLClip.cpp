#include "NorviProToolsKit/Models/PTSLClip.h"

#include "NorviProToolsKit/Models/PTSLReplyValues.h"

namespace norvi::protools {

namespace values = PTSLReplyValues;

std::optional<double> PTSLClip::duration() const {
    if (!sourceStart || !sourceEnd || !(*sourceEnd > *sourceStart)) return std::nullopt;
    return *sourceEnd - *sourceStart;
}

PTSLClip PTSLClip::fromEntry(const kadro::Json& entry, double sampleRate) {
    PTSLClip clip;
    clip.fileID = values::text(values::member(entry, "file_id")).value_or("");
    clip.name = values::text(values::member(entry, "clip_full_name")).value_or("");
    clip.timelineStart = seconds(values::member(entry, "start_point"), sampleRate);
    clip.sourceStart = seconds(values::member(entry, "src_start_point"), sampleRate);
    clip.sourceEnd = seconds(values::member(entry, "src_end_point"), sampleRate);
    return clip;
}

std::optional<double> PTSLClip::seconds(const kadro::Json* point, double sampleRate) {
    if (!(sampleRate > 0) || !point || !point->is_object()) return std::nullopt;
    const auto position = values::integer(values::member(*point, "position"));
    if (!position) return std::nullopt;
    const auto timeType = values::text(values::member(*point, "time_type"));
    if (!timeType || timeType->find("Samples") == std::string::npos) return std::nullopt;
    return static_cast<double>(*position) / sampleRate;
}

} // namespace norvi::protools
