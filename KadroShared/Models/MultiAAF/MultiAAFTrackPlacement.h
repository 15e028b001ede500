#pragma once
// Where one track of an arranged AAF lands in the merged project.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <string>

namespace kadro {

struct MultiAAFTrackPlacement {
    std::string classifiedTrackName;
    std::string mergedTrackName;
    bool isCarrier = false; // the merged track was created for this track

    bool operator==(const MultiAAFTrackPlacement&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFTrackPlacement>& r);

} // namespace kadro

template <> struct std::hash<kadro::MultiAAFTrackPlacement> {
    std::size_t operator()(const kadro::MultiAAFTrackPlacement& p) const noexcept;
};
