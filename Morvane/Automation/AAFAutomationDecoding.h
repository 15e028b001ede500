#pragma once
// Turns the parameter objects of an AAF (parameter, interpolation and type definitions, constant
// and varying values, control points) into automation lanes. Pure functions: nothing throws, and
// data that no rule covers decodes to the documented fall-backs.
#include "Morvane/Automation/AAFAutomationDefinitions.h"
#include "Morvane/Automation/AAFAutomationLane.h"
#include "Morvane/Automation/AAFAutomationParameter.h"
#include "Morvane/Automation/AAFAutomationTiming.h"
#include "Morvane/Automation/AAFInterpolation.h"
#include "Morvane/Automation/AAFParameterValue.h"
#include "Morvane/Automation/AAFRational.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include "Morvane/ObjectModel/AUID.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::AAFAutomationDecoding {

inline constexpr AUID parameterAmplitude = AUID::known("e4962321-2267-11d3-8a4c-0050040ef7d2");
inline constexpr AUID parameterLevel = AUID::known("e4962320-2267-11d3-8a4c-0050040ef7d2");
inline constexpr AUID parameterPan = AUID::known("e4962322-2267-11d3-8a4c-0050040ef7d2");
inline constexpr AUID interpolationLinear = AUID::known("5b6c85a4-0ede-11d3-80a9-006008143e6f");
inline constexpr AUID interpolationConstant = AUID::known("5b6c85a5-0ede-11d3-80a9-006008143e6f");
inline constexpr AUID interpolationBSpline = AUID::known("5b6c85a6-0ede-11d3-80a9-006008143e6f");
inline constexpr AUID interpolationLog = AUID::known("15829ec3-1f24-458a-960d-c65bb23c2aa1");
inline constexpr AUID interpolationPower = AUID::known("c09153f7-bd18-4e5a-ad09-cbdd654fa001");
inline constexpr AUID typeRational = AUID::known("03010100-0000-0000-060e-2b3401040101");

struct IntegerType {
    AUID id;
    std::size_t size = 0; // bytes
    bool isSigned = false;
};
inline constexpr std::array<IntegerType, 8> integerTypes{{
    {AUID::known("01010100-0000-0000-060e-2b3401040101"), 1, false}, // UInt8
    {AUID::known("01010200-0000-0000-060e-2b3401040101"), 2, false}, // UInt16
    {AUID::known("01010300-0000-0000-060e-2b3401040101"), 4, false}, // UInt32
    {AUID::known("01010400-0000-0000-060e-2b3401040101"), 8, false}, // UInt64
    {AUID::known("01010500-0000-0000-060e-2b3401040101"), 1, true},  // Int8
    {AUID::known("01010600-0000-0000-060e-2b3401040101"), 2, true},  // Int16
    {AUID::known("01010700-0000-0000-060e-2b3401040101"), 4, true},  // Int32
    {AUID::known("01010800-0000-0000-060e-2b3401040101"), 8, true},  // Int64
}};

// Lower-case names of the file's own type definitions whose values are read as floating point.
inline constexpr std::array<std::string_view, 8> floatTypeNames{
    "float", "double", "afloat", "adouble", "aaffloat", "aafdouble", "float32", "float64"};

// A lane and whether it came from a constant parameter.
struct DecodedLane {
    AAFAutomationLane lane;
    bool isConstant = false;
    bool operator==(const DecodedLane&) const = default;
};

// The key of a stored weak reference: a 16-byte key alone, the first 16 of 17 to 20 bytes, or
// bytes 5-20 of a full 21-byte reference; nothing for fewer than 16 bytes.
std::optional<AUID> referencedAUID(std::optional<std::span<const std::uint8_t>> bytes);
// Lower-case GUID text ("5b6c85a4-0ede-11d3-80a9-006008143e6f").
std::string canonical(const AUID& auid);
// Two signed 32-bit integers, numerator first; nothing for fewer than 8 bytes.
std::optional<AAFRational> rational(std::optional<std::span<const std::uint8_t>> bytes,
                                    bool bigEndian = false);
// An indirect value: byte-order mark, type identifier and payload in that byte order.
AAFParameterValue indirectValue(std::span<const std::uint8_t> bytes, const Definitions::Names& typeNames);
AAFAutomationParameter parameter(const std::optional<AUID>& auid, const std::optional<std::string>& name);
AAFInterpolation interpolation(const std::optional<AUID>& auid, const std::optional<std::string>& name);

// The lane of one parameter of an operation group; `controlPoints` are its PointList's objects
// (ignored for a constant parameter), `operationName` is carried unchanged.
DecodedLane lane(const AAFObject& parameter, const std::vector<AAFObject>& controlPoints,
                 const std::optional<std::string>& operationName, const Timing& timing,
                 const Definitions& definitions);

} // namespace morvane::AAFAutomationDecoding
