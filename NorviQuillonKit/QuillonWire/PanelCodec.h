#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Coding/BinaryPropertyListRecordReader.h"
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Protocols/PanelRPC.h"

#include <span>
#include <string_view>
#include <type_traits>

namespace quillon {

// Bodies as binary property lists, and the frames that carry them.
struct PanelCodec {
    // Throws QuillonWireError::payloadTooLarge above 32 MiB, or the encoder's own error unchanged.
    template <class T> static Bytes encode(const T& value) { return encodeValue(kadro::encode(value)); }

    // Throws QuillonWireError::malformedPropertyList for an empty body or any decoding failure. The
    // {"value": R} envelope of a record marked isPropertyListRecord is read straight from a binary list.
    template <class T> static T decode(std::span<const std::uint8_t> bytes) {
        if constexpr (RecordReply<T>::value) {
            if (kadro::plist::BinaryPropertyListReader::isBinary(bytes.data(), bytes.size())) {
                try {
                    return {kadro::plist::BinaryPropertyListRecordReader::read<typename RecordReply<T>::Record>(
                        bytes.data(), bytes.size(), kadro::PanelRPC::valueKey)};
                } catch (const std::exception&) {
                    throw QuillonWireError::malformedPropertyList();
                }
            }
        }
        return decodeValue(bytes, [](const kadro::Json& j) { return kadro::decode<T>(j); });
    }

    // The body's frame, flags `flags` plus hasPayload and payloadPlist.
    template <class T>
    static PanelFrame frame(PanelOpcode opcode, std::uint64_t requestId, const T& body,
                            PanelFrameFlags flags = {}) {
        return PanelFrame(opcode, requestId, encode(body),
                          flags | PanelFrameFlags::hasPayload | PanelFrameFlags::payloadPlist);
    }
    // A frame without payload or flags.
    static PanelFrame frame(PanelOpcode opcode, std::uint64_t requestId) {
        return PanelFrame(opcode, requestId);
    }

    // An error frame (opcode 0x85, flags 0x07) with the message cut to 512 bytes. Throws
    // QuillonWireError::errorBodyTooLarge when even then the body exceeds the payload limit.
    static PanelFrame errorFrame(std::uint64_t requestId, std::string_view code, std::string_view message);

    static Bytes encodeValue(const kadro::Json& value);

private:
    template <class T> struct RecordReply : std::false_type {};
    template <class R>
    struct RecordReply<kadro::PanelRPC::Decoded<R>> : std::bool_constant<kadro::plist::isPropertyListRecord<R>> {
        using Record = R;
    };

    template <class F> static auto decodeValue(std::span<const std::uint8_t> bytes, F&& decodeJson) {
        try {
            return decodeJson(parse(bytes));
        } catch (const std::exception&) {
            throw QuillonWireError::malformedPropertyList();
        }
    }
    static kadro::Json parse(std::span<const std::uint8_t> bytes);
};

} // namespace quillon
