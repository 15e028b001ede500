#pragma once
// Whether the daemon holds the accessibility permission at the moment of the reply.
#include "KadroShared/Core/Coding/Coding.h"

namespace kadro {

struct PanelTrust {
    bool trusted = false;

    bool operator==(const PanelTrust&) const = default;
};

// "trusted" required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelTrust>& t);

} // namespace kadro
