#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <cstdint>

namespace norvi::protools {

// The page a listing command asks for: at most `limit` entries from index `offset`. Not validated.
struct Pagination {
    std::int64_t limit;
    std::int64_t offset;

    static constexpr std::tuple keys{BodyKey{"limit", &Pagination::limit},
                                     BodyKey{"offset", &Pagination::offset}};
};

} // namespace norvi::protools
