/*
 * Builds frames and writes them out as bytes, refusing any that break the size or flag rules.
 * checkFlags is shared with the reassembler, so both directions apply one set of rules.
 */
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"

#include "NorviQuillonKit/QuillonWire/PanelWire.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <algorithm>
#include <limits>

namespace quillon {

PanelFrame::PanelFrame(PanelOpcode opcode, std::uint64_t requestId, Bytes payload)
    : opcode(opcode), flags(payload.empty() ? PanelFrameFlags{} : PanelFrameFlags::hasPayload),
      requestId(requestId), payload(std::move(payload)) {}

void PanelFrame::checkFlags(std::uint8_t flags, std::uint32_t payloadLength) {
    const PanelFrameFlags f{flags};
    if (auto unknown = static_cast<std::uint8_t>(flags & ~PanelFrameFlags::knownMask); unknown != 0)
        throw QuillonWireError::unknownFlagBits(unknown);
    // The flag and the length must agree both ways: 0x01 with length 0 fails, and so does 0x00
    // with length 5.
    if (f.contains(PanelFrameFlags::hasPayload) != (payloadLength > 0))
        throw QuillonWireError::invalidFlags(flags, payloadLength);
    if (payloadLength == 0 && f.contains(PanelFrameFlags::payloadPlist))
        throw QuillonWireError::invalidFlags(flags, 0);
    // For example, 0x05 with length 10 passes the earlier rules and fails here.
    if (f.contains(PanelFrameFlags::isError) && !f.contains(PanelFrameFlags::payloadPlist))
        throw QuillonWireError::invalidErrorFlags();
}

Bytes PanelFrame::encoded() const {
    if (payload.size() > PanelWire::maxPayloadLength) {
        // A size_t can exceed 32 bits, so the reported length stops at the largest value the error
        // can hold.
        auto clamped = std::min<std::size_t>(payload.size(), std::numeric_limits<std::uint32_t>::max());
        throw QuillonWireError::oversizedPayload(static_cast<std::uint32_t>(clamped));
    }
    const auto length = static_cast<std::uint32_t>(payload.size());
    checkFlags(flags.rawValue, length);

    Bytes out;
    out.reserve(headerLength + length);
    // The order of these writes is the header layout; the reassembler reads the fields back at the
    // same offsets.
    kadro::appendLE(out, length);
    out.push_back(opcode.rawValue);
    out.push_back(flags.rawValue);
    kadro::appendLE(out, PanelWire::protocolVersion);
    kadro::appendLE(out, requestId);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

} // namespace quillon
