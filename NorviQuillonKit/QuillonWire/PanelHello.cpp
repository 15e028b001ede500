/*
 * Checks a peer's hello and converts it to and from JSON. Decoding only builds the fields; their
 * values are judged later, in negotiate, which stops at the first failure.
 */
#include "NorviQuillonKit/QuillonWire/PanelHello.h"

#include "NorviQuillonKit/QuillonWire/PanelWire.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

namespace quillon {

PanelCapabilities PanelHello::negotiate(PanelCapabilities offered, PanelCapabilities required) const {
    using E = QuillonWireError;
    if (magic != PanelWire::helloMagic) throw E(E::Case::invalidMagic);
    // Local version first, remote second; the hello's own field is the remote one.
    if (protocolVersion != PanelWire::protocolVersion)
        throw E::incompatibleProtocol(PanelWire::protocolVersion, protocolVersion);
    if (!PanelWire::parseBuild(kitVersion)) throw E(E::Case::invalidKitVersion);
    if (!PanelBundleIdentifier::isValid(productBundleIdentifier.rawValue()))
        throw E(E::Case::invalidBundleIdentifier);
    if (processIdentifier <= 0) throw E(E::Case::invalidProcessIdentifier);
    const PanelCapabilities negotiated = offered & capabilities;
    // Required is tested against the intersection, not the hello alone. With offered {A, B}, hello
    // {B, C} and required {A, B}, negotiated is {B} and the error reports {A}.
    if (auto missing = required.subtracting(negotiated); !missing.isEmpty())
        throw E::requiredCapabilityMissing(missing);
    return negotiated;
}

kadro::Json PanelHello::toJson() const {
    kadro::KeyedEncoder e;
    e("magic", magic);
    e("protocolVersion", protocolVersion);
    e("kitVersion", kitVersion);
    e("productBundleIdentifier", productBundleIdentifier);
    e("processIdentifier", processIdentifier);
    e("capabilities", capabilities);
    return std::move(e.json());
}

PanelHello PanelHello::fromJson(const kadro::Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    // Values fill the struct by position, so this order must follow the member declarations;
    // swapping the two std::string entries would still compile.
    return {d.required<std::string>("magic"),
            d.required<std::uint16_t>("protocolVersion"),
            d.required<std::string>("kitVersion"),
            d.required<PanelBundleIdentifier>("productBundleIdentifier"),
            d.required<std::int32_t>("processIdentifier"),
            d.required<PanelCapabilities>("capabilities")};
}

} // namespace quillon
