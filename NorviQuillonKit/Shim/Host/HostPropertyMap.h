#pragma once

#include "NorviQuillonKit/Shim/Host/HostResult.h"

namespace kadro::shim {

// A property map the host hands out; owned by the host.
class HostPropertyMap {
public:
    virtual ~HostPropertyMap() = default;
    virtual HostResult AddProperty(uint32_t property, int32_t value) = 0;
};

}  // namespace kadro::shim
