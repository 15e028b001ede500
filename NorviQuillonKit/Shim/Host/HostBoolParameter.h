#pragma once

#include <cstdint>
#include <string>

namespace kadro::shim {

inline constexpr int32_t kHostParameterTypeDiscrete = 0;

// A bool parameter with the binary display: false and true show the two texts given.
struct HostBoolParameter {
    std::string identifier;
    std::string name;
    bool defaultValue = false;
    bool automatable = false;
    std::string falseText;
    std::string trueText;
    int32_t numberOfSteps = 2;
    int32_t type = kHostParameterTypeDiscrete;
    bool value = false;

    const std::string& valueText() const { return value ? trueText : falseText; }
};

}  // namespace kadro::shim
