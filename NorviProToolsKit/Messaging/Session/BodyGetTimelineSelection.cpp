#include "NorviProToolsKit/Messaging/Session/BodyGetTimelineSelection.h"

#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"

namespace norvi::protools {

void encodeFields(kadro::KeyedEncoder& e, const BodyGetTimelineSelection& b) {
    const auto scale = PTSLVocabulary::usesModernTokens(b.hostVersion)
                           ? std::nullopt
                           : legacyTrackOffsetOption(b.locationType);
    if (scale)
        e("time_scale", std::string(*scale));
    else
        e("location_type", b.locationType);
}

} // namespace norvi::protools
