#include "NorviProToolsKit/Models/PTSLClip.h"

#include "NorviProToolsKit/Envelope/PTSLEnumSpellings.h"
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
    // Printers leave a position of 0 out.
    const auto* at = values::member(*point, "position");
    const auto position = at ? values::integer(at) : std::optional<std::int64_t>(0);
    if (!position) return std::nullopt;
    // A BasicTimeType ("BTType_Samples"); an older host's "TLType_Samples" reads too.
    const auto timeType =
        PTSLEnumSpellings::read(PTSLEnum::basicTimeType, values::member(*point, "time_type"),
                                PTSLEnumSpellings::Numbering::since2025_6);
    if (!timeType || timeType->find("Samples") == std::string::npos) return std::nullopt;
    return static_cast<double>(*position) / sampleRate;
}

} // namespace norvi::protools
