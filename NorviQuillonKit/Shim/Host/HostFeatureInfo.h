#pragma once

#include "NorviQuillonKit/Shim/Host/HostResult.h"

namespace kadro::shim {

// What the host supports of one client feature; released by its receiver.
class HostFeatureInfo {
public:
    virtual HostResult SupportLevel(int32_t* level) = 0;
    virtual void Release() = 0;

protected:
    virtual ~HostFeatureInfo() = default;
};

}  // namespace kadro::shim
