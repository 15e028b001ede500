#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Paging/Pagination.h"

namespace norvi::protools {

// GetClipList, GetMemoryLocations: one window of the list.
struct BodyPagedList {
    BodyPagedList(std::int64_t limit, std::int64_t offset) : pagination_request{limit, offset} {}

    Pagination pagination_request;

    static constexpr std::tuple keys{BodyKey{"pagination_request", &BodyPagedList::pagination_request}};
};

} // namespace norvi::protools
