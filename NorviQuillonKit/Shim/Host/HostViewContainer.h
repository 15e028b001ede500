#pragma once

#include <cstdint>

namespace kadro::shim {

// The container type whose native view is a QWidget*.
inline constexpr int32_t kHostViewContainerTypeWidget = 1;

// The view container the host gives the plug-in's GUI; owned by the host.
class HostViewContainer {
public:
    virtual ~HostViewContainer() = default;
    virtual int32_t GetType() = 0;
    virtual void* GetPtr() = 0;
};

}  // namespace kadro::shim
