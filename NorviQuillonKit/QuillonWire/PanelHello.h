#pragma once
#include "NorviQuillonKit/QuillonWire/PanelBundleIdentifier.h"
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"

#include <cstdint>
#include <string>

namespace quillon {

// The body of the hello frame that opens every connection. All six keys are required.
struct PanelHello {
    std::string magic;
    std::uint16_t protocolVersion;
    std::string kitVersion;
    PanelBundleIdentifier productBundleIdentifier;
    std::int32_t processIdentifier;
    PanelCapabilities capabilities;

    // The daemon's check: magic, version, kit version, bundle identifier, process id, then the
    // capabilities. Returns offered ∩ the hello's; throws QuillonWireError.
    PanelCapabilities negotiate(PanelCapabilities offered, PanelCapabilities required) const;

    kadro::Json toJson() const;
    static PanelHello fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelHello&, const PanelHello&) = default;
};

} // namespace quillon
