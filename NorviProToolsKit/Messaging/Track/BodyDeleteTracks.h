#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <string>
#include <vector>

namespace norvi::protools {

// DeleteTracks; an empty list is written as [].
struct BodyDeleteTracks {
    std::vector<std::string> track_names;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyDeleteTracks& b) {
    e("track_names", b.track_names);
}

} // namespace norvi::protools
