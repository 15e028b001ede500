/*
 * Holds a connection's feature set as a 64-bit mask whose named members are single bits, and
 * passes that mask to and from JSON as a plain number. Nothing is masked off on the way in, so
 * bits without a name here survive a read and a write.
 */
#pragma once
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"
#include "NorviQuillonKit/QuillonWire/OptionSet.h"

#include <cstdint>

namespace quillon {

// Optional protocol features of a connection. In a body: the raw value, any bits accepted.
struct PanelCapabilities : OptionSet<PanelCapabilities, std::uint64_t> {
    using OptionSet::OptionSet;

    static const PanelCapabilities progress;
    static const PanelCapabilities cancellation;
    static const PanelCapabilities gracefulShutdown;
    static const PanelCapabilities stateSubscription;

    kadro::Json toJson() const { return rawValue; }
    static PanelCapabilities fromJson(const kadro::Json& json, const std::string& path) {
        return PanelCapabilities(kadro::decode<std::uint64_t>(json, path));
    }
};

// Defined outside the struct because the type is still incomplete inside it. progress together
// with gracefulShutdown is 1 + 4 = 5.
inline constexpr PanelCapabilities PanelCapabilities::progress{std::uint64_t{1}};
inline constexpr PanelCapabilities PanelCapabilities::cancellation{std::uint64_t{2}};
inline constexpr PanelCapabilities PanelCapabilities::gracefulShutdown{std::uint64_t{4}};
inline constexpr PanelCapabilities PanelCapabilities::stateSubscription{std::uint64_t{8}};

} // namespace quillon
