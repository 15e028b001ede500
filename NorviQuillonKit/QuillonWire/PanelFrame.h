#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrameFlags.h"
#include "NorviQuillonKit/QuillonWire/PanelOpcode.h"

#include "KadroShared/Core/Utils/Bytes.h"

#include <cstddef>
#include <cstdint>

namespace quillon {

using kadro::Bytes;

// One message on the panel socket: a 16-byte little-endian header and an optional payload.
//   0  u32 payload length   4 u8 opcode   5 u8 flags   6 u16 version (1)   8 u64 request id
struct PanelFrame {
    static constexpr std::size_t headerLength = 16;

    PanelOpcode opcode;
    PanelFrameFlags flags;
    std::uint64_t requestId = 0;
    Bytes payload;

    PanelFrame() = default;
    // Stores the values unchecked.
    PanelFrame(PanelOpcode opcode, std::uint64_t requestId, Bytes payload, PanelFrameFlags flags)
        : opcode(opcode), flags(flags), requestId(requestId), payload(std::move(payload)) {}
    // Flags `hasPayload` when the payload is not empty, none otherwise.
    PanelFrame(PanelOpcode opcode, std::uint64_t requestId, Bytes payload = {});

    // The frame's bytes; throws QuillonWireError for an oversized payload or inconsistent flags.
    Bytes encoded() const;

    // The flag rules both ends apply to a flags byte and a payload length, in order:
    // unknown bits, hasPayload against the length, payloadPlist on an empty payload, isError
    // without payloadPlist. Throws QuillonWireError for the first rule broken.
    static void checkFlags(std::uint8_t flags, std::uint32_t payloadLength);

    friend bool operator==(const PanelFrame&, const PanelFrame&) = default;
};

} // namespace quillon
