#include "NorviQuillonKit/QuillonWire/PanelHelloAck.h"

#include "NorviQuillonKit/QuillonWire/PanelHandshakeError.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

namespace quillon {

void PanelHelloAck::validate(PanelCapabilities requiredCapabilities) const {
    using E = PanelHandshakeError;
    if (!PanelWire::parseBuild(daemonBuild)) throw E::make(E::Case::invalidBuildVersion);
    if (auto missing = requiredCapabilities.subtracting(negotiatedCapabilities); !missing.isEmpty())
        throw E::requiredCapabilityMissing(missing);
}

void encodeFields(kadro::KeyedEncoder& e, const PanelHelloAck& ack) {
    e("negotiatedCapabilities", ack.negotiatedCapabilities);
    e("daemonBuild", ack.daemonBuild);
}

void decodeFields(const kadro::KeyedDecoder& d, PanelHelloAck& ack) {
    ack.negotiatedCapabilities = d.required<PanelCapabilities>("negotiatedCapabilities");
    ack.daemonBuild = d.required<std::string>("daemonBuild");
}

} // namespace quillon
