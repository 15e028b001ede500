#include "NorviProToolsKit/Messaging/Session/BodyGetTimelineSelection.h"

#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"

namespace norvi::protools {

namespace {

// The older hosts' name of a unit, where they have one.
std::optional<std::string_view> legacyTimeScale(PTSLTimelineLocationType type) {
    using T = PTSLTimelineLocationType;
    switch (type) {
    case T::samples:
        return "Samples";
    case T::minSecs:
        return "MinSecs";
    case T::timeCode:
        return "TimeCode";
    case T::barsBeats:
        return "BarsBeats";
    case T::feetFrames:
        return "FeetFrames";
    case T::ticks:
    case T::frames:
    case T::seconds:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

void encodeFields(kadro::KeyedEncoder& e, const BodyGetTimelineSelection& b) {
    const auto scale =
        PTSLVocabulary::usesModernTokens(b.hostVersion) ? std::nullopt : legacyTimeScale(b.locationType);
    if (scale)
        e("time_scale", std::string(*scale));
    else
        e("location_type", b.locationType);
}

} // namespace norvi::protools
