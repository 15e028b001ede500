#pragma once
// An AAF file the user opened lately. Identified by its path.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Coding/Date.h"

#include <cstdint>
#include <string>

namespace kadro {

struct RecentAAF {
    std::string path;
    Date lastOpenedAt;
    std::int64_t trackCount = 0;

    const std::string& id() const { return path; }
    bool operator==(const RecentAAF&) const = default;
};

void encodeFields(KeyedEncoder& e, const RecentAAF& r);
void decodeFields(const KeyedDecoder& d, RecentAAF& r);

} // namespace kadro
