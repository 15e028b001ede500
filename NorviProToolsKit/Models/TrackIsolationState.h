#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <functional>
#include <optional>
#include <string>

namespace norvi::protools {

// Solo, mute and solo-safe flags of one track.
struct TrackIsolationState {
    std::string name;
    bool isSoloed = false;
    bool isMuted = false;
    bool isSoloSafe = false;

    bool operator==(const TrackIsolationState&) const = default;

    // A track-list entry; none without a non-empty "name". Flags that do not read are false.
    static std::optional<TrackIsolationState> fromEntry(const kadro::Json& entry);
};

} // namespace norvi::protools

template <> struct std::hash<norvi::protools::TrackIsolationState> {
    std::size_t operator()(const norvi::protools::TrackIsolationState& s) const noexcept {
        return std::hash<std::string>()(s.name) * 8 + (s.isSoloed ? 4u : 0u) + (s.isMuted ? 2u : 0u) +
               (s.isSoloSafe ? 1u : 0u);
    }
};
