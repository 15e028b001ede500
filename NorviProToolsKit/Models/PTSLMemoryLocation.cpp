#include "NorviProToolsKit/Models/PTSLMemoryLocation.h"

#include "NorviProToolsKit/Models/PTSLReplyValues.h"

namespace norvi::protools {

namespace values = PTSLReplyValues;

PTSLMemoryLocation PTSLMemoryLocation::fromEntry(const kadro::Json& entry,
                                                 PTSLEnumSpellings::Numbering numbering) {
    auto textOf = [&](std::string_view key) {
        return values::textOrNumber(values::member(entry, key)).value_or("");
    };
    PTSLMemoryLocation location;
    location.number = values::integer(values::member(entry, "number")).value_or(0);
    location.name = values::text(values::member(entry, "name")).value_or("");
    location.startTime = textOf("start_time");
    location.endTime = textOf("end_time");
    location.trackName = values::text(values::member(entry, "track_name")).value_or("");
    location.colorIndex = values::integer(values::member(entry, "color_index")).value_or(0);
    location.isMarker =
        PTSLEnumSpellings::read(PTSLEnum::timeProperties, values::member(entry, "time_properties"),
                                numbering) == "TP_Marker";
    return location;
}

} // namespace norvi::protools
