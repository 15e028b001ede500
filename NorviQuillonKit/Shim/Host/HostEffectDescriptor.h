#pragma once

#include "NorviQuillonKit/Shim/Host/HostComponentDescriptor.h"

namespace kadro::shim {

// A creation procedure: a new object of the kind its procedure ID names, or null.
using HostCreationProc = void* (*)();

// One effect's description; owned by the host.
class HostEffectDescriptor {
public:
    virtual ~HostEffectDescriptor() = default;
    virtual HostComponentDescriptor* NewComponentDescriptor() = 0;
    virtual HostResult AddName(const char* name) = 0;
    virtual HostResult AddCategory(uint32_t category) = 0;
    virtual HostResult SetRole(uint32_t role) = 0;
    virtual HostResult AddComponent(HostComponentDescriptor* component) = 0;
    virtual HostResult AddProcPtr(HostCreationProc proc, uint32_t procID) = 0;
    virtual HostResult AddResourceInfo(uint32_t resourceType, const char* fileName) = 0;
    virtual HostPropertyMap* NewPropertyMap() = 0;
    virtual HostResult SetProperties(HostPropertyMap* properties) = 0;
};

}  // namespace kadro::shim
