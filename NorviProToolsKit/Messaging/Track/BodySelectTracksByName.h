#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Paging/Pagination.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLSelectionMode.h"

#include <string>
#include <vector>

namespace norvi::protools {

// SelectTracksByName, over the whole track list.
struct BodySelectTracksByName {
    BodySelectTracksByName(std::vector<std::string> track_names, PTSLSelectionMode selection_mode)
        : track_names(std::move(track_names)), selection_mode(selection_mode) {}

    std::vector<std::string> track_names;
    PTSLSelectionMode selection_mode;
    Pagination pagination_request{0, 0};
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodySelectTracksByName& b) {
    e("track_names", b.track_names);
    e("selection_mode", b.selection_mode);
    e("pagination_request", encodeObject(b.pagination_request));
}

} // namespace norvi::protools
