#pragma once
#include "NorviProToolsKit/Envelope/PTSLVersion.h"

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

    // The host's version: "version" past 2021 with its minor and revision (0 when left out); none for
    // the small protocol numbers of hosts before 2025 (5 for 2024.10).
    std::optional<PTSLVersion> hostVersion() const {
        if (!version || *version <= 2021) return std::nullopt;
        return PTSLVersion{*version, version_minor.value_or(0), version_revision.value_or(0)};
    }
};

inline void decodeFields(const kadro::KeyedDecoder& d, PTSLVersionReply& r) {
    d.field("version", r.version);
    d.field("version_minor", r.version_minor);
    d.field("version_revision", r.version_revision);
}

} // namespace norvi::protools
