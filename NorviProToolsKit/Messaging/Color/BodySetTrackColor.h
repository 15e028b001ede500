#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace norvi::protools {

// SetTrackColor: a palette index for the named tracks.
struct BodySetTrackColor {
    std::vector<std::string> track_names;
    std::int64_t color_index;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodySetTrackColor& b) {
    e("track_names", b.track_names);
    e("color_index", b.color_index);
}

} // namespace norvi::protools
