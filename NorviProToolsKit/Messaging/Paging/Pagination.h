#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>

namespace norvi::protools {

// The page a listing command asks for: at most `limit` entries from index `offset`. Not validated.
struct Pagination {
    std::int64_t limit;
    std::int64_t offset;
};

inline void encodeFields(kadro::KeyedEncoder& e, const Pagination& p) {
    e("limit", p.limit);
    e("offset", p.offset);
}

} // namespace norvi::protools
