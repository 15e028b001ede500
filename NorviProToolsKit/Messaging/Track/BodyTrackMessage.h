#pragma once
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Paging/Filter.h"
#include "NorviProToolsKit/Messaging/Paging/Pagination.h"

#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

// GetTrackList: every track, or the selected ones, with the filter token of the host's vocabulary.
struct BodyTrackMessage {
    BodyTrackMessage(const std::optional<PTSLVersion>& hostVersion, bool selectedOnly)
        : track_filter_list{Filter{std::string(selectedOnly ? PTSLVocabulary::trackFilterSelected(hostVersion)
                                                            : PTSLVocabulary::trackFilterAll(hostVersion)),
                                   false}} {}

    std::vector<Filter> track_filter_list;
    bool is_filter_list_additive = true;
    Pagination pagination_request{0, 0};

    static constexpr std::tuple keys{
        BodyKey{"track_filter_list", &BodyTrackMessage::track_filter_list},
        BodyKey{"is_filter_list_additive", &BodyTrackMessage::is_filter_list_additive},
        BodyKey{"pagination_request", &BodyTrackMessage::pagination_request},
    };
};

} // namespace norvi::protools
