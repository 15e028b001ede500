#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Paging/Pagination.h"

namespace norvi::protools {

// GetFileLocation: always the whole list, {"pagination_request": {"limit": 0, "offset": 0}}.
struct BodyGetFileLocation {
    Pagination pagination_request{0, 0};

    static constexpr std::tuple keys{BodyKey{"pagination_request", &BodyGetFileLocation::pagination_request}};
};

} // namespace norvi::protools
