#pragma once
// The application commands' request values and replies in their {"value": T} envelope.
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"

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

inline quillon::Bytes empty() {
    return reply(PanelEmpty{});
}

} // namespace kadro::panelReplies
