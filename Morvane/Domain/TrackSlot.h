#pragma once
#include "Morvane/Domain/AAFTrackKind.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include <vector>

namespace morvane {

// A slot of a composition that makes a track, with its segment and kind. The clip parser builds
// its tracks from these, and the writer counts audio track indices over `audioSlots`, so both
// agree on which slots are audio slots.
struct TrackSlot {
    AAFObject slot;
    AAFObject segment;
    AAFTrackKind kind = AAFTrackKind::other;
};

// The slots (Mob Slots, in order) whose segment resolves and is sound or picture by
// `AAFClipParser::dataDefKind`.
std::vector<TrackSlot> trackSlots(const AAFObject& compositionMob);

// The sound slots among `trackSlots`: audio track index k names the k-th.
std::vector<TrackSlot> audioSlots(const AAFObject& compositionMob);

} // namespace morvane
