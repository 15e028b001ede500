/*
 * Defines the header's flag bits as a one-byte option set.
 */
#pragma once
#include "NorviQuillonKit/QuillonWire/OptionSet.h"

#include <cstdint>

namespace quillon {

// The flags byte of a frame header.
struct PanelFrameFlags : OptionSet<PanelFrameFlags, std::uint8_t> {
    using OptionSet::OptionSet;

    static const PanelFrameFlags hasPayload;
    static const PanelFrameFlags payloadPlist;
    static const PanelFrameFlags isError;
    // The union of the three flags, 0x01 + 0x02 + 0x04. A new flag must be added here too, or
    // checkFlags rejects it as unknown.
    static constexpr std::uint8_t knownMask = 0x07;
};

inline constexpr PanelFrameFlags PanelFrameFlags::hasPayload{std::uint8_t{0x01}};
inline constexpr PanelFrameFlags PanelFrameFlags::payloadPlist{std::uint8_t{0x02}};
inline constexpr PanelFrameFlags PanelFrameFlags::isError{std::uint8_t{0x04}};

} // namespace quillon
