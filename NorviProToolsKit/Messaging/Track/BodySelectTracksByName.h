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

    static constexpr std::tuple keys{
        BodyKey{"track_names", &BodySelectTracksByName::track_names},
        BodyKey{"selection_mode", &BodySelectTracksByName::selection_mode},
        BodyKey{"pagination_request", &BodySelectTracksByName::pagination_request},
    };
};

} // namespace norvi::protools
