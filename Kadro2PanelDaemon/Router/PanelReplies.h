#pragma once
// The application commands' request values and replies in their {"value": T} envelope.
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include "KadroShared/Core/Coding/BinaryPropertyListRecordWriter.h"

#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Core/Protocols/PanelRPC.h"

namespace kadro::panelReplies {

// Throws the codec's error when the payload does not hold a T.
template <class T> T requestValue(const quillon::Bytes& payload) {
    return quillon::PanelCodec::decode<PanelRPC::Decoded<T>>(payload).value;
}

template <class T> quillon::Bytes reply(const T& value) {
    return quillon::PanelCodec::encode(PanelRPC::Encoded<T>{value});
}

// The same reply, its record written straight into the property list: for a record compiled for the
// record writer (KADRO_RECORD_PROPERTY_LIST), whose reply is large.
template <class T> quillon::Bytes recordReply(const T& value) {
    auto bytes = plist::BinaryPropertyListRecordWriter::write(value, PanelRPC::valueKey);
    if (bytes.size() > quillon::PanelWire::maxPayloadLength)
        throw quillon::QuillonWireError::payloadTooLarge(static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

inline quillon::Bytes empty() {
    return reply(PanelEmpty{});
}

} // namespace kadro::panelReplies
