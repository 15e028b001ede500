#pragma once
// Whether the daemon is running a job (any panel's) or a session change at the moment of the reply,
// and on which session.
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>

namespace kadro {

struct PanelJobStatus {
    bool isRunning = false;
    std::optional<std::string> sessionName; // the running job's target session; none for a session change
    bool isOrganising = false;              // the running job organises its session

    bool operator==(const PanelJobStatus&) const = default;
};

// "isRunning" and "isOrganising" required, "sessionName" optional.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelJobStatus>& s);

} // namespace kadro
