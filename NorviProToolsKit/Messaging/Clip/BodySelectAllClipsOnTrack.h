#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace norvi::protools {

// SelectAllClipsOnTrack.
struct BodySelectAllClipsOnTrack {
    std::string track_name;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodySelectAllClipsOnTrack& b) {
    e("track_name", b.track_name);
}

} // namespace norvi::protools
