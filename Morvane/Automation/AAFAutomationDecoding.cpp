/*
 * Turns the stored bytes of AAF parameter objects into automation lanes. lane looks up the
 * parameter's definition, decides between constant and varying, and then builds either one point
 * or a point for each control point. Values go through indirectValue, which reads the byte order
 * and type from the value itself, while control point times use the byte order in Definitions.
 * Identifiers are matched before names, and what matches neither is kept as raw bytes or as an
 * "other" entry, so unknown data stays visible to the caller.
 */
#include "Morvane/Automation/AAFAutomationDecoding.h"

#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Automation/AutomationWellKnownIDs.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <limits>

namespace morvane::AAFAutomationDecoding {

namespace {

namespace p = pid;

constexpr std::uint8_t indirectLittleEndianMark = 0x4C; // "L"
constexpr std::uint8_t indirectBigEndianMark = 0x42;    // "B"
constexpr std::size_t indirectHeaderSize = 17;  // mark and type identifier
constexpr std::size_t weakReferenceKeyOffset = 5;

// An unsigned integer of `bytes.size()` bytes (at most 8).
std::uint64_t unsignedValue(std::span<const std::uint8_t> bytes, bool bigEndian) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t shift = bigEndian ? 8 * (bytes.size() - 1 - i) : 8 * i;
        // Widened before the shift, as shifts reach 56 for eight bytes. The bytes 12 34 give
        // 0x1234 when big-endian and 0x3412 when little-endian.
        value |= std::uint64_t{bytes[i]} << shift;
    }
    return value;
}

// Needs at least four bytes and ignores the rest, so callers check the size first. FF FF FF FF
// becomes -1.
std::int32_t int32Value(std::span<const std::uint8_t> bytes, bool bigEndian) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(unsignedValue(bytes.first(4), bigEndian)));
}

// A big-endian identifier in the stored (little-endian) layout.
std::array<std::uint8_t, 16> swapGUIDFields(std::span<const std::uint8_t> b) {
    // The first three fields (4, 2 and 2 bytes) are reversed; the last eight bytes have the same
    // order in both layouts.
    return {b[3], b[2], b[1],  b[0],  b[5],  b[4],  b[7],  b[6],
            b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]};
}

std::string lowered(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 0x7F would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isOneOf(const std::string& text, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), text) != names.end();
}

// Gives nothing when the type is not in the table or the payload is not exactly that type's size,
// so indirectValue can go on to its next attempt.
std::optional<AAFParameterValue> integerValue(const AUID& type, std::span<const std::uint8_t> payload,
                                              bool bigEndian) {
    const auto it = std::find_if(integerTypes.begin(), integerTypes.end(),
                                 [&](const IntegerType& t) { return t.id == type; });
    if (it == integerTypes.end() || payload.size() != it->size) return std::nullopt;
    const std::uint64_t value = unsignedValue(payload, bigEndian);
    if (it->isSigned) {
        // Moves the sign bit to bit 63 and shifts back, copying it down. The single byte FE has 56
        // unused bits and comes out as -2; with eight bytes the shift is 0.
        const unsigned unused = 64 - 8 * static_cast<unsigned>(it->size);
        const auto extended = static_cast<std::int64_t>(value << unused) >> unused;
        return AAFParameterValue::integer(extended);
    }
    // Integers are held as signed 64-bit, so a larger unsigned value is refused here and not
    // turned negative.
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return AAFParameterValue::integer(static_cast<std::int64_t>(value));
}

// Floating-point types are recognised by the name the file gives them. The payload size, not the
// name, picks the format: a type named "double" with four bytes is read as a 32-bit float.
std::optional<AAFParameterValue> floatValue(const AUID& type, std::span<const std::uint8_t> payload,
                                            bool bigEndian, const Definitions::Names& typeNames) {
    const auto named = typeNames.find(type);
    if (named == typeNames.end()) return std::nullopt;
    const auto name = lowered(named->second);
    if (std::find(floatTypeNames.begin(), floatTypeNames.end(), name) == floatTypeNames.end())
        return std::nullopt;
    if (payload.size() == 8)
        return AAFParameterValue::floating(std::bit_cast<double>(unsignedValue(payload, bigEndian)));
    if (payload.size() == 4) {
        const auto bits = static_cast<std::uint32_t>(unsignedValue(payload, bigEndian));
        return AAFParameterValue::floating(static_cast<double>(std::bit_cast<float>(bits)));
    }
    return std::nullopt;
}

// Constant: one class, or an object with no property at all; another class is varying when it
// has a point list or an interpolation.
bool isConstantValue(const AAFObject& parameter) {
    // Tested first, so an object of the varying class stays varying even when it has no
    // properties.
    if (parameter.classID() == AAFWellKnownIDs::varyingValue) return false;
    if (parameter.classID() == AAFWellKnownIDs::constantValue || parameter.properties().records().empty())
        return true;
    return !parameter.has(p::varyingValuePointList) && !parameter.has(p::varyingValueInterpolation);
}

AAFParameterValue valueOf(const AAFObject& object, std::uint16_t pid, const Definitions& definitions) {
    const auto bytes = object.properties().view(pid);
    // A missing property gives a raw value with neither type nor bytes, so the point still exists.
    if (!bytes) return AAFParameterValue::raw(std::nullopt, {});
    return indirectValue(*bytes, definitions.typeNames);
}

// The identifier a weak reference names and its name in `names`, when known.
std::pair<std::optional<AUID>, std::optional<std::string>>
definition(const AAFObject& object, std::uint16_t pid, const Definitions::Names& names) {
    const auto auid = referencedAUID(object.properties().view(pid));
    std::optional<std::string> name;
    // The identifier is returned even when the table has no name for it; parameter and
    // interpolation can still match it or keep its text.
    if (auid)
        if (const auto it = names.find(*auid); it != names.end()) name = it->second;
    return {auid, name};
}

AAFAutomationPoint controlPoint(const AAFObject& point, const Timing& timing,
                                const Definitions& definitions) {
    const auto time = rational(point.properties().view(p::controlPointTime), definitions.bigEndian);
    // A missing time or a zero denominator puts the point at 0, the start. The check comes before
    // doubleValue's result is dereferenced.
    const double normalized = time && time->den != 0 ? *time->doubleValue() : 0.0;
    return {timing.samples(normalized), normalized, valueOf(point, p::controlPointValue, definitions)};
}

} // namespace

std::optional<AUID> referencedAUID(std::optional<std::span<const std::uint8_t>> bytes) {
    if (!bytes || bytes->size() < 16) return std::nullopt;
    // A key at offset 5 needs 21 bytes, so anything shorter is read from its start.
    if (bytes->size() <= 20) return AUID(bytes->first(16));
    return AUID(bytes->subspan(weakReferenceKeyOffset, 16));
}

std::string canonical(const AUID& auid) {
    const auto b = auid.bytesLE();
    // 36 characters and the terminating zero. The first three fields are printed in reverse
    // because they are stored little-endian.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[3], b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

std::optional<AAFRational> rational(std::optional<std::span<const std::uint8_t>> bytes, bool bigEndian) {
    if (!bytes || bytes->size() < 8) return std::nullopt;
    return AAFRational{int32Value(*bytes, bigEndian), int32Value(bytes->subspan(4), bigEndian)};
}

AAFParameterValue indirectValue(std::span<const std::uint8_t> bytes, const Definitions::Names& typeNames) {
    // Below 17 bytes, or with another mark, the type cannot be read, so all the bytes are kept,
    // mark included. With exactly 17 bytes the payload is empty and is still returned under its
    // type.
    if (bytes.size() < indirectHeaderSize || (bytes[0] != indirectLittleEndianMark && bytes[0] != indirectBigEndianMark))
        return AAFParameterValue::raw(std::nullopt, {bytes.begin(), bytes.end()});
    const bool bigEndian = bytes[0] == indirectBigEndianMark;
    const auto typeBytes = bytes.subspan(1, 16);
    const AUID type =
        bigEndian ? AUID(std::span<const std::uint8_t>(swapGUIDFields(typeBytes))) : AUID(typeBytes);
    const auto payload = bytes.subspan(indirectHeaderSize);

    // The attempts run from fixed identifiers to names from the file. For example, mark 4C, the
    // Int16 identifier and payload FE FF fail here, then integerValue reads 0xFFFE and returns -2.
    // If no attempt fits, the payload is kept with its type's text.
    if (type == typeRational && payload.size() == 8)
        return AAFParameterValue::rational(int32Value(payload, bigEndian),
                                           int32Value(payload.subspan(4), bigEndian));
    if (auto value = integerValue(type, payload, bigEndian)) return std::move(*value);
    if (auto value = floatValue(type, payload, bigEndian, typeNames)) return std::move(*value);
    return AAFParameterValue::raw(canonical(type), {payload.begin(), payload.end()});
}

// A known identifier wins over any name. The name, compared without regard to case, decides only
// when the identifier is absent or unknown; if that fails too, the name is kept with its original
// spelling and an absent part becomes empty text.
AAFAutomationParameter parameter(const std::optional<AUID>& auid, const std::optional<std::string>& name) {
    if (auid == parameterAmplitude) return AAFParameterKind::amplitude;
    if (auid == parameterLevel) return AAFParameterKind::level;
    if (auid == parameterPan) return AAFParameterKind::pan;
    if (name) {
        const auto text = lowered(*name);
        if (isOneOf(text, {"amplitude multiplier", "amplitude"})) return AAFParameterKind::amplitude;
        if (text == "level") return AAFParameterKind::level;
        if (isOneOf(text, {"pan value", "pan"})) return AAFParameterKind::pan;
    }
    return AAFAutomationParameter::other(name.value_or(""), auid ? canonical(*auid) : "");
}

// Works as parameter does: identifier first, then name, then both kept as "other".
AAFInterpolation interpolation(const std::optional<AUID>& auid, const std::optional<std::string>& name) {
    if (auid == interpolationLinear) return AAFInterpolationKind::linear;
    if (auid == interpolationConstant) return AAFInterpolationKind::constant;
    if (auid == interpolationBSpline) return AAFInterpolationKind::bSpline;
    if (auid == interpolationLog) return AAFInterpolationKind::log;
    if (auid == interpolationPower) return AAFInterpolationKind::power;
    if (name) {
        const auto text = lowered(*name);
        if (isOneOf(text, {"linearinterp", "linear"})) return AAFInterpolationKind::linear;
        if (isOneOf(text, {"constantinterp", "constant"})) return AAFInterpolationKind::constant;
        if (isOneOf(text, {"bsplineinterp", "bspline", "b-spline"})) return AAFInterpolationKind::bSpline;
        if (isOneOf(text, {"loginterp", "log"})) return AAFInterpolationKind::log;
        if (isOneOf(text, {"powerinterp", "power"})) return AAFInterpolationKind::power;
    }
    return AAFInterpolation::other(name.value_or(""), auid ? canonical(*auid) : "");
}

DecodedLane lane(const AAFObject& parameterObject, const std::vector<AAFObject>& controlPoints,
                 const std::optional<std::string>& operationName, const Timing& timing,
                 const Definitions& definitions) {
    DecodedLane decoded;
    auto& out = decoded.lane;
    const auto [parameterID, parameterName] =
        definition(parameterObject, p::parameterDefinition, definitions.parameterNames);
    out.parameter = parameter(parameterID, parameterName);
    out.operationName = operationName;

    if (isConstantValue(parameterObject)) {
        decoded.isConstant = true;
        out.interpolation = AAFInterpolationKind::constant;
        // A constant becomes a single point at position 0, so readers of a lane find its value in
        // points in both cases.
        out.points.push_back(
            {timing.samples(0), 0.0, valueOf(parameterObject, p::constantValueValue, definitions)});
        return decoded;
    }
    const auto [interpolationID, interpolationName] =
        definition(parameterObject, p::varyingValueInterpolation, definitions.interpolationNames);
    out.interpolation = interpolation(interpolationID, interpolationName);
    // Points keep the order they were given in, and an empty list gives a varying lane without
    // points.
    out.points.reserve(controlPoints.size());
    for (const auto& point : controlPoints)
        out.points.push_back(controlPoint(point, timing, definitions));
    return decoded;
}

} // namespace morvane::AAFAutomationDecoding
