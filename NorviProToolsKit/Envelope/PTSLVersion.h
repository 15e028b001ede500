#pragma once
#include <compare>
#include <cstdint>
#include <string>

namespace norvi::protools {

// The version of a scripting service, as the host reports it; ordered by major, minor, revision.
struct PTSLVersion {
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::int64_t revision = 0;

    auto operator<=>(const PTSLVersion&) const = default;

    // "PTSL 2025.10.0"
    std::string description() const;

    // The version this client speaks; only used in log text.
    static constexpr PTSLVersion current() { return {2025, 10, 0}; }
};

} // namespace norvi::protools
