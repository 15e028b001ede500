/*
 * Does the untemplated part of the codec: JSON values to size-checked binary property lists, bytes
 * back to JSON, and error frames built from both. The templates in the header end up in
 * encodeValue and parse.
 */
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"

#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Coding/PropertyList.h"

namespace quillon {

Bytes PanelCodec::encodeValue(const kadro::Json& value) {
    Bytes bytes = kadro::plist::toBinary(value);
    if (bytes.size() > PanelWire::maxPayloadLength)
        throw QuillonWireError::payloadTooLarge(static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

kadro::Json PanelCodec::parse(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) throw QuillonWireError::malformedPropertyList();
    return kadro::plist::fromData(bytes.data(), bytes.size());
}

PanelFrame PanelCodec::errorFrame(std::uint64_t requestId, std::string_view code, std::string_view message) {
    Bytes body;
    try {
        body = encode(PanelErrorFrame(std::string(code), message));
    } catch (const QuillonWireError& e) {
        // The message is already cut, so only a very long code can get here; the separate kind
        // tells this apart from an ordinary oversized body.
        if (e.kind() == QuillonWireError::Case::payloadTooLarge) throw QuillonWireError::errorBodyTooLarge();
        throw;
    }
    // This constructor takes the flags unchecked; checkFlags accepts isError only together with
    // payloadPlist.
    return PanelFrame(PanelOpcode::error, requestId, std::move(body),
                      PanelFrameFlags::hasPayload | PanelFrameFlags::payloadPlist | PanelFrameFlags::isError);
}

} // namespace quillon
