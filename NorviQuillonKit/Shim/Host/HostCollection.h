#pragma once

#include "NorviQuillonKit/Shim/Host/HostDescriptionHost.h"
#include "NorviQuillonKit/Shim/Host/HostEffectDescriptor.h"

namespace kadro::shim {

// The collection the host asks the plug-in to fill with its effects; owned by the host.
class HostCollection {
public:
    virtual ~HostCollection() = default;
    virtual HostEffectDescriptor* NewDescriptor() = 0;
    virtual HostResult AddEffect(const char* effectID, HostEffectDescriptor* descriptor) = 0;
    virtual HostDescriptionHost* DescriptionHost() = 0;
    virtual HostResult SetManufacturerName(const char* name) = 0;
    virtual HostResult AddPackageName(const char* name) = 0;
    virtual HostResult SetPackageVersion(uint32_t version) = 0;
};

}  // namespace kadro::shim
