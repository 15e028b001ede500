#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

// The CreateNewTracks reply; a "created_track_names" that is not a list of texts fails the decoding.
struct CreateNewTracksReply {
    std::optional<std::vector<std::string>> created_track_names;

    bool operator==(const CreateNewTracksReply&) const = default;
};

inline void decodeFields(const kadro::KeyedDecoder& d, CreateNewTracksReply& r) {
    d.field("created_track_names", r.created_track_names);
}

} // namespace norvi::protools
