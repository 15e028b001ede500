#pragma once
// One original track of a multi-AAF entry whose clips move from the track it was imported under to
// the merged track they belong on.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <string>

namespace kadro {

struct MultiAAFTrackConsolidation {
    std::string originalTrackName;
    std::string fromTrack; // its import name
    std::string toTrack;   // its merged track

    bool operator==(const MultiAAFTrackConsolidation&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFTrackConsolidation>& r);

} // namespace kadro

template <> struct std::hash<kadro::MultiAAFTrackConsolidation> {
    std::size_t operator()(const kadro::MultiAAFTrackConsolidation& c) const noexcept;
};
