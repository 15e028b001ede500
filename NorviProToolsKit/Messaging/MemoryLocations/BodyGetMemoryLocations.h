#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Paging/Pagination.h"

namespace norvi::protools {

// GetMemoryLocations: one window of the memory locations.
struct BodyGetMemoryLocations {
    BodyGetMemoryLocations(std::int64_t limit, std::int64_t offset) : pagination_request{limit, offset} {}

    Pagination pagination_request;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyGetMemoryLocations& b) {
    e("pagination_request", encodeObject(b.pagination_request));
}

} // namespace norvi::protools
