#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace norvi::protools {

// One entry of a track-list filter list; `filter` is a filter token chosen by the track commands.
struct Filter {
    std::string filter;
    bool is_inverted;
};

inline void encodeFields(kadro::KeyedEncoder& e, const Filter& f) {
    e("filter", f.filter);
    e("is_inverted", f.is_inverted);
}

} // namespace norvi::protools
