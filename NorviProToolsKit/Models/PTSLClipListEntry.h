#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace norvi::protools {

// One row of the session's clip list, positions in samples.
struct PTSLClipListEntry {
    std::string clipID;
    std::string name;
    std::optional<std::int64_t> startSample;
    std::optional<std::int64_t> endSample;
    std::optional<std::int64_t> sourceStartSample;
    std::optional<std::int64_t> sourceEndSample;

    bool operator==(const PTSLClipListEntry&) const = default;
};

} // namespace norvi::protools
