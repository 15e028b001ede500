#include "NorviProToolsKit/Messaging/Session/BodySetTimelineSelection.h"

#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLTripleBool.h"

namespace norvi::protools {

void encodeFields(kadro::KeyedEncoder& e, const BodySetTimelineSelection& b) {
    e("play_start_marker_time", b.play_start_marker_time);
    e("in_time", b.in_time);
    e("out_time", b.out_time);
    if (PTSLVocabulary::usesModernTokens(b.hostVersion)) {
        e.optional("location_type", b.location_type);
        return;
    }
    e("pre_roll_start_time", b.in_time);
    e("post_roll_stop_time", b.out_time);
    e("pre_roll_enabled", PTSLTripleBool::off);
    e("post_roll_enabled", PTSLTripleBool::off);
}

} // namespace norvi::protools
