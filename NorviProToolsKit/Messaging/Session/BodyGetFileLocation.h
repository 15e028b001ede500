#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <cstdint>

namespace norvi::protools {

// GetFileLocation: always the whole list, {"pagination_request": {"limit": 0, "offset": 0}}.
struct BodyGetFileLocation {
    struct Pagination {
        std::int64_t limit = 0;
        std::int64_t offset = 0;
    };

    Pagination pagination_request;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyGetFileLocation::Pagination& p) {
    e("limit", p.limit);
    e("offset", p.offset);
}

inline void encodeFields(kadro::KeyedEncoder& e, const BodyGetFileLocation& b) {
    e("pagination_request", encodeObject(b.pagination_request));
}

} // namespace norvi::protools
