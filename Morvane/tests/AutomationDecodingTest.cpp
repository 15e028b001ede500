/*
 * Exercises the decoding layer that turns stored AAF properties into automation lanes, from the
 * bottom up: identifiers, typed values, parameter and interpolation names, point times, whole
 * lanes, and the definitions a file brings along. Most inputs are byte strings or small objects
 * built in memory, so no sample file is needed. The lane tests combine the earlier parts, taking
 * names from Definitions and positions from Timing. Bad input is expected to yield raw values,
 * empty names or the start position, not an exception.
 */
#include "Morvane/Automation/AAFAutomationDecoding.h"
#include "Morvane/tests/AutomationTestObjects.h"
#include <gtest/gtest.h>
#include <limits>

namespace morvane {
namespace {

using namespace testing;
using namespace testing::automation;

// The span borrows its bytes. A temporary passed here lives until the end of the full expression,
// so use the result within the same call and do not store it.
std::span<const std::uint8_t> view(const Bytes& b) {
    return b;
}

TEST(AutomationDecodingTest, IdentifiersAndReferences) {
    // Canonical text is lower case whatever the case of the input, so identifiers can be compared
    // as strings.
    EXPECT_EQ(dec::canonical(*AUID::fromHex("5B6C85A4-0EDE-11D3-80A9-006008143E6F")),
              "5b6c85a4-0ede-11d3-80a9-006008143e6f");
    EXPECT_EQ(dec::canonical(AAFWellKnownIDs::constantValue), "0d010101-0101-3d00-060e-2b3402060101");
    const auto key = dec::interpolationLinear.bytesLE();
    // The full form is a five-byte prefix, whose last byte is the key length 16, followed by the
    // key: 21 bytes in all. The bare form is the 16 key bytes alone.
    Bytes full{0x00, 0x00, 0x01, 0x1b, 16};
    full.insert(full.end(), key.begin(), key.end());
    const Bytes bare(key.begin(), key.end());
    EXPECT_EQ(dec::referencedAUID(view(full)), dec::interpolationLinear);
    EXPECT_EQ(dec::referencedAUID(view(bare)), dec::interpolationLinear);
    Bytes longer = bare;
    // With 17 bytes the first 16 are the key and the extra one is ignored.
    longer.push_back(9);
    EXPECT_EQ(dec::referencedAUID(view(longer)), dec::interpolationLinear);
    // One byte short of a key gives no identifier, just as a missing property does.
    EXPECT_EQ(dec::referencedAUID(view(Bytes(15, 1))), std::nullopt);
    EXPECT_EQ(dec::referencedAUID(std::nullopt), std::nullopt);
}

TEST(AutomationDecodingTest, IndirectValues) {
    // The floating-point type is recognised through this name table, whereas the integer and
    // rational cases succeed without an entry in it.
    const dec::Definitions::Names types{{floatType, "Float32"}};
    struct Case {
        const char* what;
        Bytes bytes;
        Value expected;
    };
    // Eight 0xFF bytes are the largest uint64, which a signed 64-bit integer cannot hold, so the
    // value stays raw instead of turning into -1.
    const Bytes ones(8, 0xFF);
    // Three rules run through the rows. The byte order comes from the value's own mark: 80 00 read
    // big-endian is -32768. The payload size chooses the float width, so eight bytes under the
    // type named Float32 are read as a double. What cannot be read stays raw, with the type kept
    // if the mark was found, or with the whole input and no type if it was not.
    const std::vector<Case> cases{
        {"int16 LE", indirect(int16Type, {0xFF, 0xFF}), Value::integer(-1)},
        {"int16 BE", indirect(int16Type, {0x80, 0x00}, true), Value::integer(-32768)},
        {"uint16", indirect(uint16Type, {0xFF, 0xFF}), Value::integer(65535)},
        {"int32 BE", indirect(int32Type, {1, 2, 3, 4}, true), Value::integer(0x01020304)},
        {"uint64 beyond int64", indirect(uint64Type, ones), Value::raw(dec::canonical(uint64Type), ones)},
        {"size that does not fit its type", indirect(int16Type, {1, 2, 3}),
         Value::raw(dec::canonical(int16Type), {1, 2, 3})},
        {"rational LE", indirectRational(1, 2), Value::rational(1, 2)},
        {"rational BE", indirect(dec::typeRational, {0, 0, 0, 1, 0, 0, 0, 2}, true), Value::rational(1, 2)},
        {"float32 by name", indirectFloat(0.5f), Value::floating(0.5)},
        {"float32 BE", indirect(floatType, reversed(floatPayload(-2.25f)), true), Value::floating(-2.25)},
        {"float64", indirect(floatType, le(std::bit_cast<std::uint64_t>(0.1), 8)), Value::floating(0.1)},
        {"float of 2 bytes", indirect(floatType, {0, 0}), Value::raw(dec::canonical(floatType), {0, 0})},
        {"no mark", Bytes(20, 0x11), Value::raw(std::nullopt, Bytes(20, 0x11))},
        {"too short", Bytes{'L', 1, 2}, Value::raw(std::nullopt, {'L', 1, 2})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dec::indirectValue(c.bytes, types), c.expected) << c.what;
    // A floating-point type the file does not define stays raw.
    EXPECT_EQ(dec::indirectValue(indirectFloat(0.5f), {}),
              Value::raw(dec::canonical(floatType), floatPayload(0.5f)));
}

TEST(AutomationDecodingTest, ParameterAndInterpolationRules) {
    const auto other = *AUID::fromHex("11111111-2222-3333-4444-555555555555");
    // A known identifier outranks the name: pan stays pan although the name says "Volume".
    EXPECT_EQ(dec::parameter(dec::parameterPan, "Volume"), AAFAutomationParameter(AAFParameterKind::pan));
    EXPECT_EQ(dec::parameter(other, "Amplitude Multiplier"),
              AAFAutomationParameter(AAFParameterKind::amplitude));
    // Names are matched without regard to case and also work when there is no identifier.
    EXPECT_EQ(dec::parameter(std::nullopt, "LEVEL"), AAFAutomationParameter(AAFParameterKind::level));
    EXPECT_EQ(dec::parameter(other, "Pan Value"), AAFAutomationParameter(AAFParameterKind::pan));
    // An unmatched name is kept together with its identifier, so nothing about the parameter is
    // lost; with neither present both texts are empty.
    EXPECT_EQ(dec::parameter(other, "Gain"), AAFAutomationParameter::other("Gain", dec::canonical(other)));
    EXPECT_EQ(dec::parameter(std::nullopt, std::nullopt), AAFAutomationParameter::other("", ""));

    // Interpolation follows the same order: identifier first, then the name in any case, then the
    // fallback that keeps both.
    EXPECT_EQ(dec::interpolation(dec::interpolationLog, std::nullopt),
              AAFInterpolation(AAFInterpolationKind::log));
    EXPECT_EQ(dec::interpolation(other, "LINEAR"), AAFInterpolation(AAFInterpolationKind::linear));
    EXPECT_EQ(dec::interpolation(other, "B-Spline"), AAFInterpolation(AAFInterpolationKind::bSpline));
    EXPECT_EQ(dec::interpolation(other, "PowerInterp"), AAFInterpolation(AAFInterpolationKind::power));
    EXPECT_EQ(dec::interpolation(other, "None"), AAFInterpolation::other("None", dec::canonical(other)));
}

TEST(AutomationDecodingTest, TimingPlacesPoints) {
    // The 100 units at 25 per second last 4 seconds, or 192000 samples at 48000. Half of that is
    // 96000, added to the start of 1000.
    const dec::Timing video{1000, 100, 48000, 25};
    EXPECT_EQ(video.samples(0.5), 1000 + 96000);
    EXPECT_EQ(video.samples(0), 1000);
    EXPECT_EQ((dec::Timing{0, 100, 48000, 48000.5}.samples(1)), 100); // within 1 of the sample rate
    // An edit rate of zero cannot be divided by, so the length is taken as samples already.
    EXPECT_EQ((dec::Timing{0, 100, 48000, 0}.samples(1)), 100);
    const dec::Timing samples{10, 2, 48000, 48000};
    // A quarter of 2 samples is 0.5, which rounds to 1 and gives 11; the negative time rounds to
    // -1 and gives 9.
    EXPECT_EQ(samples.samples(0.25), 11); // 0.5 rounds away from zero
    EXPECT_EQ(samples.samples(-0.25), 9);
    // Times that cannot be represented fall back to the start.
    EXPECT_EQ(samples.samples(std::numeric_limits<double>::infinity()), 10);
    // Twice 1e19 is far above the int64 limit of about 9.22e18, so the conversion has to be
    // refused before the cast.
    EXPECT_EQ(samples.samples(1e19), 10);
    // Here the offset of 100 fits by itself but the sum with the start would overflow, so the
    // addition needs its own check.
    const dec::Timing late{std::numeric_limits<std::int64_t>::max() - 5, 100, 48000, 48000};
    EXPECT_EQ(late.samples(1), late.start);
}

TEST(AutomationDecodingTest, ConstantLane) {
    const dec::Definitions definitions;
    const dec::Timing timing{500, 10, 48000, 25};
    const auto withValue = openObject(constantValue(dec::parameterAmplitude, indirectRational(1, 4)));
    // A constant has no point list, so the lane gets one made-up point at normalised time 0,
    // placed at the start of 500.
    const auto lane = dec::lane(withValue, {}, "Gain", timing, definitions);
    EXPECT_TRUE(lane.isConstant);
    EXPECT_EQ(lane.lane, (AAFAutomationLane{AAFParameterKind::amplitude,
                                            "Gain",
                                            AAFInterpolationKind::constant,
                                            {{500, 0, Value::rational(1, 4)}}}));
    // A constant without a value still yields its point, holding raw empty bytes, so that code
    // reading the lane can count on one point being there.
    const auto noValue = dec::lane(openObject(constantValue(dec::parameterAmplitude, std::nullopt)), {},
                                   std::nullopt, timing, definitions);
    EXPECT_EQ(noValue.lane.points, (std::vector<AAFAutomationPoint>{{500, 0, Value::raw(std::nullopt, {})}}));
    // An object of no known class without point list or interpolation counts as constant.
    TestObject plain(aafClass(0x42));
    plain.weakRef(pid::parameterDefinition, dec::parameterLevel);
    EXPECT_TRUE(dec::lane(openObject(plain), {}, std::nullopt, timing, definitions).isConstant);
    // Adding an interpolation is enough to make the same object count as varying, even though it
    // still has no points.
    plain.weakRef(pid::varyingValueInterpolation, dec::interpolationLinear);
    EXPECT_FALSE(dec::lane(openObject(plain), {}, std::nullopt, timing, definitions).isConstant);
}

TEST(AutomationDecodingTest, VaryingLaneKeepsStoredPoints) {
    const auto customInterp = *AUID::fromHex("aaaaaaaa-0000-0000-0000-000000000001");
    dec::Definitions definitions;
    // The lower-case spelling works as well as "Float32" does elsewhere, so type names are not
    // matched by exact case.
    definitions.typeNames[floatType] = "float32";
    definitions.interpolationNames[customInterp] = "Hold";
    // The points are deliberately out of time order, and two have unusable times: one with a zero
    // denominator and one of three bytes.
    const auto object = openObject(varyingValue(dec::parameterPan, customInterp,
                                                {controlPoint(rational(3, 4), indirectFloat(1.0f)),
                                                 controlPoint(rational(1, 4), indirectFloat(0.0f)),
                                                 controlPoint(rational(1, 0), std::nullopt),
                                                 controlPoint(Bytes{1, 0, 0}, indirectFloat(0.5f))}));
    const auto lane = dec::lane(object, object.refChildren(pid::varyingValuePointList), std::nullopt,
                                {0, 100, 48000, 25}, definitions);
    EXPECT_FALSE(lane.isConstant);
    EXPECT_EQ(lane.lane.interpolation, AAFInterpolation::other("Hold", dec::canonical(customInterp)));
    // Points stay in stored order and none is dropped. Three quarters of 100 units at 25 per
    // second is 3 seconds, or 144000 samples, and one quarter is 48000. Unusable times become 0,
    // while the value beside them is kept.
    EXPECT_EQ(lane.lane.points, (std::vector<AAFAutomationPoint>{{144000, 0.75, Value::floating(1)},
                                                                 {48000, 0.25, Value::floating(0)},
                                                                 {0, 0, Value::raw(std::nullopt, {})},
                                                                 {0, 0, Value::floating(0.5)}}));
    // No interpolation at all.
    const auto bare = openObject(varyingValue(dec::parameterPan, std::nullopt, {}));
    const auto empty = dec::lane(bare, {}, std::nullopt, {0, 100, 48000, 25}, definitions);
    // A missing interpolation is reported as an unnamed one and is not replaced by linear.
    EXPECT_EQ(empty.lane.interpolation, AAFInterpolation::other("", ""));
    EXPECT_TRUE(empty.lane.points.empty());
}

TEST(AutomationDecodingTest, DefinitionsFromTheFile) {
    namespace p = pid;
    // Builds a definition object with an identifier and a name. Despite its name it serves for the
    // interpolation definition below too.
    const auto firstParameter = [](const AUID& id, const std::string& name) {
        TestObject d(aafClass(0x1B));
        d.raw(p::definitionObjectIdentification, 0x82, stored(id));
        d.string(p::definitionObjectName, name);
        return d;
    };
    const auto custom = *AUID::fromHex("aaaaaaaa-0000-0000-0000-000000000002");
    TestObject dictionary(aafClass(0x22));
    // Of these four definitions one survives. The first name for an identifier wins over the
    // second, an empty name is not recorded, and an object with neither identifier nor name is
    // passed over.
    dictionary.collection(p::dictionaryParameterDefinitions,
                          {firstParameter(custom, "Volume"), firstParameter(custom, "Second"),
                           firstParameter(dec::parameterPan, ""), TestObject(aafClass(0x1B))},
                          true, "ParameterDefinitions");
    dictionary.collection(p::dictionaryInterpolationDefinitions,
                          {firstParameter(dec::interpolationLog, "LogInterp")}, true,
                          "InterpolationDefinitions");
    TestObject type(aafClass(0x40));
    type.raw(p::metaDefinitionIdentification, 0x82, stored(floatType));
    // Without a terminator the name must end where the stored bytes end.
    type.raw(p::metaDefinitionName, 0x82, utf16("Float32", false)); // no terminator
    TestObject meta(aafClass(0x25));
    meta.collection(p::metaDictionaryTypeDefinitions, {type}, true, "TypeDefinitions");
    TestObject header(aafClass(0x2F));
    header.integer(p::headerByteOrder, 0x4D4D, 2);
    header.strong(p::headerDictionary, dictionary, "Dictionary");
    // Type definitions hang from the meta dictionary at the root, while parameter and
    // interpolation definitions sit in the dictionary under the header, so both branches are
    // needed.
    const auto root = TestObject()
                          .strong(p::rootMetaDictionary, meta, "MetaDictionary")
                          .strong(pid::rootHeader, header, "Header");

    const dec::Definitions definitions(aafFile(root));
    EXPECT_EQ(definitions.parameterNames, (dec::Definitions::Names{{custom, "Volume"}}));
    EXPECT_EQ(definitions.interpolationNames,
              (dec::Definitions::Names{{dec::interpolationLog, "LogInterp"}}));
    EXPECT_EQ(definitions.typeNames, (dec::Definitions::Names{{floatType, "Float32"}}));
    EXPECT_TRUE(definitions.bigEndian);

    // A file that declares big-endian order has its control-point times read that way.
    Bytes bigTime{0, 0, 0, 1, 0, 0, 0, 4};
    const auto object = openObject(varyingValue(custom, std::nullopt, {controlPoint(bigTime, std::nullopt)}));
    const auto lane = dec::lane(object, object.refChildren(pid::varyingValuePointList), std::nullopt,
                                {0, 8, 48000, 48000}, definitions);
    // The name comes from the file's own definitions, as the object stores just the identifier.
    EXPECT_EQ(lane.lane.parameter, AAFAutomationParameter::other("Volume", dec::canonical(custom)));
    EXPECT_EQ(lane.lane.points.front().normalizedTime, 0.25);
    // A quarter of 8 units is 2 samples, with no scaling because the edit rate equals the sample
    // rate.
    EXPECT_EQ(lane.lane.points.front().timeSamples, 2);

    // A root with neither dictionary nor header is accepted and gives empty tables and
    // little-endian order.
    const dec::Definitions none(aafFile(TestObject()));
    EXPECT_TRUE(none.parameterNames.empty() && none.typeNames.empty() && !none.bigEndian);
}

} // namespace
} // namespace morvane
