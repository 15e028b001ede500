/*
 * Checks the daemon's acknowledgement on the panel's side and names its two keys for record
 * coding.
 */
#include "NorviQuillonKit/QuillonWire/PanelHelloAck.h"

#include "NorviQuillonKit/QuillonWire/PanelWire.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

namespace quillon {

void PanelHelloAck::validate(PanelCapabilities requiredCapabilities) const {
    using E = QuillonWireError;
    if (!PanelWire::parseBuild(daemonBuild)) throw E(E::Case::invalidBuildVersion);
    // Extra negotiated capabilities are accepted: required {A} with negotiated {A, B} leaves
    // nothing missing, while required {A, C} throws with {C}.
    if (auto missing = requiredCapabilities.subtracting(negotiatedCapabilities); !missing.isEmpty())
        throw E::requiredCapabilityMissing(missing);
}

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, PanelHelloAck>& r) {
    f.required("negotiatedCapabilities", r.negotiatedCapabilities);
    f.required("daemonBuild", r.daemonBuild);
}
KADRO_RECORD_FIELDS(PanelHelloAck);

} // namespace quillon
