#pragma once
// What a panel asks of the running job while the user decides whether to stop it: `held` true holds the
// job before its next gesture in Pro Tools, false lets it go on. The reply is empty.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Coding/Uuid.h"

namespace kadro {

struct PanelJobHold {
    Uuid id;
    bool held = false;

    bool operator==(const PanelJobHold&) const = default;
};

// "id" and "held" required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelJobHold>& r);

} // namespace kadro
