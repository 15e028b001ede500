#pragma once
// Whether the daemon holds the accessibility permission at the moment of the reply.
#include "KadroShared/Core/Coding/Coding.h"

namespace kadro {

struct PanelTrust {
    bool trusted = false;

    bool operator==(const PanelTrust&) const = default;
};

// "trusted" required.
void encodeFields(KeyedEncoder& e, const PanelTrust& t);
void decodeFields(const KeyedDecoder& d, PanelTrust& t);

} // namespace kadro
