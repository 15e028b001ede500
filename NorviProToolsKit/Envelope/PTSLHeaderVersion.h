#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace norvi::protools {

// The request-header format a request declares: the current one (2025.10.0) or a major-only generation.
struct PTSLHeaderVersion {
    std::int64_t major = 0;
    std::optional<std::int64_t> minor;
    std::optional<std::int64_t> revision;

    bool operator==(const PTSLHeaderVersion&) const = default;

    static constexpr PTSLHeaderVersion current() { return {2025, 10, 0}; }
    static constexpr PTSLHeaderVersion legacy(std::int64_t generation) {
        return {generation, std::nullopt, std::nullopt};
    }

    // The header version to prefer for a workstation version text such as "2025.6.1": the major-only 5
    // for hosts before 2025.6, else the current one; unreadable or absent text gives the current one.
    static PTSLHeaderVersion preferred(const std::optional<std::string>& proToolsVersion);
};

} // namespace norvi::protools
