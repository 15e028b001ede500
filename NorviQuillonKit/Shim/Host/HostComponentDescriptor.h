#pragma once

#include "NorviQuillonKit/Shim/Host/HostPropertyMap.h"

namespace kadro::shim {

// The native process procedure: the instances' context pointers from begin up to end.
using HostProcessProc = void (*)(void* const* begin, void* const* end);

// One algorithm component of an effect; owned by the host.
class HostComponentDescriptor {
public:
    virtual ~HostComponentDescriptor() = default;
    virtual HostResult AddAudioIn(uint32_t fieldIndex) = 0;
    virtual HostResult AddAudioOut(uint32_t fieldIndex) = 0;
    virtual HostResult AddAudioBufferLength(uint32_t fieldIndex) = 0;
    virtual HostResult AddPrivateData(uint32_t fieldIndex, int32_t bytes, uint32_t options) = 0;
    virtual HostPropertyMap* NewPropertyMap() = 0;
    virtual HostResult AddProcessProcNative(HostProcessProc proc, HostPropertyMap* properties) = 0;
};

}  // namespace kadro::shim
