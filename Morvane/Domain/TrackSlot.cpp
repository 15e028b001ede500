/*
 * Reads each slot's segment and kind once in trackSlots; audioSlots filters that list, so both
 * keep the same order.
 */
#include "Morvane/Domain/TrackSlot.h"

#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"

namespace morvane {

std::vector<TrackSlot> trackSlots(const AAFObject& compositionMob) {
    std::vector<TrackSlot> out;
    for (auto& slot : compositionMob.refChildren(pid::mobSlots)) {
        auto segment = slot.strongRefChild(pid::mobSlotSegment);
        if (!segment) continue;
        // The kind is read before the segment is moved out below.
        const auto kind = AAFClipParser::dataDefKind(*segment);
        if (kind == AAFTrackKind::audio || kind == AAFTrackKind::video)
            out.push_back({std::move(slot), std::move(*segment), kind});
    }
    return out;
}

std::vector<TrackSlot> audioSlots(const AAFObject& compositionMob) {
    auto slots = trackSlots(compositionMob);
    // For kinds audio, video, audio, index 1 then names the third slot.
    std::erase_if(slots, [](const TrackSlot& s) { return s.kind != AAFTrackKind::audio; });
    return slots;
}

} // namespace morvane
