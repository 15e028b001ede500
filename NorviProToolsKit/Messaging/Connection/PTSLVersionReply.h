#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <optional>

namespace norvi::protools {

// The GetPTSLVersion reply body; a present key that is not an integer fails the decoding.
struct PTSLVersionReply {
    std::optional<std::int64_t> version;
    std::optional<std::int64_t> version_minor;
    std::optional<std::int64_t> version_revision;

    bool operator==(const PTSLVersionReply&) const = default;
};

inline void decodeFields(const kadro::KeyedDecoder& d, PTSLVersionReply& r) {
    d.field("version", r.version);
    d.field("version_minor", r.version_minor);
    d.field("version_revision", r.version_revision);
}

} // namespace norvi::protools
