#pragma once
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"

#include <string>

namespace quillon {

// The body of the daemon's answer to a hello. Both keys are required.
struct PanelHelloAck {
    PanelCapabilities negotiatedCapabilities;
    std::string daemonBuild;

    // The panel's check: a parseable daemon build, then the required capabilities.
    // Throws QuillonWireError.
    void validate(PanelCapabilities requiredCapabilities) const;

    friend bool operator==(const PanelHelloAck&, const PanelHelloAck&) = default;
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, PanelHelloAck>& r);

} // namespace quillon
