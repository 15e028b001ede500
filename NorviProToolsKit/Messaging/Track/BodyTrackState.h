#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <string>
#include <vector>

namespace norvi::protools {

// SetTrackSoloState, SetTrackMuteState and SetTrackOpenState: the command says which state `enabled` sets.
struct BodyTrackState {
    std::vector<std::string> track_names;
    bool enabled;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyTrackState& b) {
    e("track_names", b.track_names);
    e("enabled", b.enabled);
}

} // namespace norvi::protools
