#pragma once

#include "NorviQuillonKit/Shim/Host/HostResult.h"

namespace kadro::shim {

// The host's undefined instance ID.
inline constexpr uint32_t kHostUndefinedInstanceID = 0xFFFFFFFF;

// The host side of one plug-in instance; owned by the host.
class HostEffectController {
public:
    virtual ~HostEffectController() = default;
    virtual HostResult GetInstanceID(uint32_t* instanceID) = 0;
};

}  // namespace kadro::shim
