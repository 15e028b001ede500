/*
 * The helpers build from the inside out: a payload becomes an indirect value, which goes into a
 * constant value or control point, then into an operation group, and that into a sequence or slot
 * from the engine helpers. An empty optional leaves its property out of the object altogether, so
 * a test can build an incomplete object. Value bytes are stored as given, without a check, so
 * malformed values can be built as well.
 */
#pragma once
// Parameter objects for the automation tests: constant and varying values, control points,
// indirect values and operation groups, built as real object trees.
#include "Morvane/Automation/AAFAutomationDecoding.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Automation/AutomationWellKnownIDs.h"
#include "Morvane/tests/SessionEngineTestFile.h"

namespace morvane::testing::automation {

namespace dec = AAFAutomationDecoding;
using Value = AAFParameterValue;

// The text must be a well-formed identifier, because the parsed result is dereferenced without a
// test.
inline AUID typeID(std::string_view text) {
    return *AUID::fromHex(text);
}
inline Bytes stored(const AUID& id) {
    const auto b = id.bytesLE();
    return Bytes(b.begin(), b.end());
}
inline const AUID int16Type = typeID("01010600-0000-0000-060e-2b3401040101");
inline const AUID uint16Type = typeID("01010200-0000-0000-060e-2b3401040101");
inline const AUID uint64Type = typeID("01010400-0000-0000-060e-2b3401040101");
inline const AUID int32Type = typeID("01010700-0000-0000-060e-2b3401040101");
inline const AUID floatType = typeID("a0240000-0000-0000-0000-000000000001"); // a file's own float type

// An indirect value: mark, type identifier in the mark's byte order, and `payload` as given.
inline Bytes indirect(const AUID& type, const Bytes& payload, bool bigEndian = false) {
    auto t = type.bytesLE();
    // Only the first three fields of the identifier (4, 2 and 2 bytes) depend on byte order; the
    // last eight bytes stay put. The payload is not converted, so a big-endian caller passes it
    // already reversed.
    if (bigEndian) {
        std::reverse(t.begin(), t.begin() + 4);
        std::swap(t[4], t[5]);
        std::swap(t[6], t[7]);
    }
    // One mark byte and 16 identifier bytes put the payload at offset 17; a four-byte float gives
    // 21 bytes in all.
    Bytes out(1 + t.size() + payload.size());
    out[0] = bigEndian ? 'B' : 'L';
    std::copy(t.begin(), t.end(), out.begin() + 1);
    std::copy(payload.begin(), payload.end(), out.begin() + 17);
    return out;
}
// Stores the bit pattern, not a converted number: 0.5f is 0x3F000000 and becomes 00 00 00 3F.
inline Bytes floatPayload(float value) {
    return le(std::bit_cast<std::uint32_t>(value), 4);
}
// Turns a single little-endian number into big-endian. On a pair of numbers it would also exchange
// the two, so reverse each part by itself.
inline Bytes reversed(Bytes bytes) {
    return Bytes(bytes.rbegin(), bytes.rend());
}
inline Bytes indirectFloat(float value) {
    return indirect(floatType, floatPayload(value));
}
inline Bytes indirectRational(std::int32_t num, std::int32_t den) {
    return indirect(AAFAutomationDecoding::typeRational, rational(num, den));
}

inline TestObject constantValue(const AUID& definition, std::optional<Bytes> value) {
    TestObject c(AAFWellKnownIDs::constantValue);
    c.weakRef(pid::parameterDefinition, definition);
    if (value) c.raw(pid::constantValueValue, 0x82, *value);
    return c;
}
// The time is a bare rational, a fraction of the group's length, while the value carries the
// indirect mark and type.
inline TestObject controlPoint(Bytes time, std::optional<Bytes> value) {
    TestObject p(aafClass(0x19));
    p.raw(pid::controlPointTime, 0x82, std::move(time));
    if (value) p.raw(pid::controlPointValue, 0x82, *value);
    return p;
}
inline TestObject varyingValue(const AUID& definition, std::optional<AUID> interpolation,
                               const std::vector<TestObject>& points) {
    TestObject v(AAFWellKnownIDs::varyingValue);
    v.weakRef(pid::parameterDefinition, definition);
    if (interpolation) v.weakRef(pid::varyingValueInterpolation, *interpolation);
    return std::move(v.collection(pid::varyingValuePointList, points, false, "PointList"));
}
// An operation group over `inputs` with `parameters`, of `length` edit units.
inline TestObject operationGroup(const std::vector<TestObject>& inputs,
                                 const std::vector<TestObject>& parameters,
                                 std::optional<std::int64_t> length = 10) {
    TestObject g(aafClass(0x0A));
    g.weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefSound);
    if (length) g.integer(pid::componentLength, *length);
    g.collection(pid::operationGroupInputSegments, inputs, false, "Inputs");
    // Without parameters the property is absent, not an empty list. Inputs are written even when
    // there are none.
    if (!parameters.empty()) g.collection(pid::operationGroupParameters, parameters, false, "Parameters");
    return g;
}
inline TestObject filler(std::int64_t length) {
    return std::move(TestObject(aafClass(0x09))
                         .weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefSound)
                         .integer(pid::componentLength, length));
}
inline TestObject transition(std::int64_t length) {
    return std::move(TestObject(aafClass(0x17))
                         .weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefSound)
                         .integer(pid::componentLength, length)
                         .strong(pid::transitionOperationGroup, TestObject(aafClass(0x0A)), "Effect"));
}
// The tag selects the source mob, so a test can recognise the clip in a report by comparing with
// engine::mobText of the same tag.
inline TestObject clipOf(std::uint8_t tag, std::int64_t length) {
    auto clip = engine::sourceClip(tag);
    return std::move(clip.integer(pid::componentLength, length));
}

} // namespace morvane::testing::automation
