#pragma once

#include "NorviQuillonKit/Shim/Host/HostResult.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kadro::shim {

// One typed block of bytes a task carries: an argument the host gives or a result it receives.
class HostDataBuffer {
public:
    virtual ~HostDataBuffer() = default;
    virtual HostResult Type(uint32_t* type) const = 0;
    virtual HostResult Size(int32_t* size) const = 0;
    virtual HostResult Data(const void** data) const = 0;
};

// A buffer that owns its bytes; the plug-in's results and the stand-in host's arguments.
class HostByteBuffer final : public HostDataBuffer {
public:
    HostByteBuffer(uint32_t type, std::vector<uint8_t> bytes) : type_(type), bytes_(std::move(bytes)) {}
    HostByteBuffer(uint32_t type, const void* data, size_t size)
        : HostByteBuffer(type, std::vector<uint8_t>(static_cast<const uint8_t*>(data),
                                                    static_cast<const uint8_t*>(data) + size)) {}
    // A value or an array of values, as its bytes.
    template <class T>
    static HostByteBuffer of(uint32_t type, const std::vector<T>& values) {
        return HostByteBuffer(type, values.data(), values.size() * sizeof(T));
    }

    HostResult Type(uint32_t* type) const override {
        if (!type) return kHostErrorNullArgument;
        *type = type_;
        return kHostSuccess;
    }
    HostResult Size(int32_t* size) const override {
        if (!size) return kHostErrorNullArgument;
        *size = static_cast<int32_t>(bytes_.size());
        return kHostSuccess;
    }
    HostResult Data(const void** data) const override {
        if (!data) return kHostErrorNullArgument;
        *data = bytes_.empty() ? nullptr : bytes_.data();
        return kHostSuccess;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    uint32_t type_;
    std::vector<uint8_t> bytes_;
};

}  // namespace kadro::shim
