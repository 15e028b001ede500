#pragma once

#include "NorviQuillonKit/Shim/Host/HostFeatureInfo.h"

namespace kadro::shim {

// The client feature of panels.
inline constexpr const char* kHostClientFeaturePanel = "AAXATTR_ClientFeature_Panel";

// The host's answers about itself while it asks for descriptions; owned by the host.
class HostDescriptionHost {
public:
    virtual ~HostDescriptionHost() = default;
    // A feature's information carrying one reference for the caller, or null.
    virtual HostFeatureInfo* AcquireFeatureProperties(const char* feature) = 0;
};

}  // namespace kadro::shim
