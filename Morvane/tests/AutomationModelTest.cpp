/*
 * Checks the automation report as plain data: its JSON shape, decoding with missing or unknown
 * input, the guards on numbers, hex text, hashing, and the final serialised text. Most tests
 * encode or decode small values directly, while sampleReport supplies one larger report for the
 * shape test and the serialiser. Encoding to a JSON value and serialising to text behave
 * differently for non-finite numbers, since the first may hold null where the second can refuse.
 */
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Automation/AAFAutomationEncodingError.h"
#include "Morvane/Automation/AAFAutomationJSON.h"
#include "Morvane/Automation/AAFAutomationReport.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <unordered_set>

namespace morvane {
namespace {

using Json = nlohmann::json;
using Value = AAFParameterValue;

// Fixes the parameter to level and the interpolation to linear, so a test states just the points
// it cares about.
AAFAutomationLane laneWith(std::vector<AAFAutomationPoint> points,
                           std::optional<std::string> operation = std::nullopt) {
    return {AAFParameterKind::level, std::move(operation), AAFInterpolationKind::linear, std::move(points)};
}

// The sample mixes filled and empty members: a clip with a gain beside one without, an operation
// name beside a missing one, and a raw value with a type beside one without. Two points share the
// time 100, which shows that equal times are not merged.
AAFAutomationReport sampleReport() {
    AAFClipAutomation clip{
        1000, 480, "060a2b34", AAFClipGain{0.5}, {laneWith({{1000, 0, Value::floating(0.25)}})}};
    AAFClipAutomation bare{2000, 10, std::nullopt, std::nullopt, {}};
    AAFAutomationLane pan{AAFAutomationParameter::other("Surround", "0d010101-0101-3d00-060e-2b3402060101"),
                          "Audio/Pan",
                          AAFInterpolation::other("Hold", ""),
                          {{0, 0, Value::rational(1, 2)},
                           {50, 0.5, Value::integer(-7)},
                           {100, 1, Value::raw("01010100-0000-0000-060e-2b3401040101", {0x00, 0xab})},
                           {100, 1, Value::raw(std::nullopt, {})}}};
    AAFTrackAutomation track{3, 0, "A1", false, {30000, 1001}, {pan}, {clip, bare}};
    AAFTrackAutomation picture{1, 0, "V1", true, {25, 1}, {laneWith({})}, {}};
    return {44100, {track, picture}};
}

TEST(AutomationModelTest, ReportJSONShapeAndRoundTrip) {
    const auto report = sampleReport();
    const Json j = kadro::encode(report);
    EXPECT_EQ(j["sample_rate"], 44100);
    const auto& track = j["tracks"][0];
    EXPECT_EQ(track["edit_rate"], Json({{"num", 30000}, {"den", 1001}}));
    EXPECT_EQ(track["is_video"], false);
    const auto& clip = track["clips"][0];
    EXPECT_EQ(clip["mob_id"], "060a2b34");
    // A factor of 0.5 is 20 * log10(0.5), about -6.0206 dB; the figure is derived while encoding
    // and is not a stored member.
    EXPECT_NEAR(clip["clip_gain"]["decibels"].get<double>(), -6.0206, 1e-4);
    // Absent members are written as null with their key in place, so readers of the JSON find the
    // same keys in each lane.
    EXPECT_EQ(clip["lanes"][0]["operation_name"], nullptr);
    EXPECT_EQ(clip["lanes"][0]["parameter"], Json({{"type", "level"}}));
    EXPECT_EQ(clip["lanes"][0]["interpolation"], Json({{"type", "linear"}}));
    const auto& bare = track["clips"][1];
    EXPECT_TRUE(bare.contains("mob_id") && bare["mob_id"].is_null());
    EXPECT_TRUE(bare.contains("clip_gain") && bare["clip_gain"].is_null());
    const auto& pan = track["lanes"][0];
    EXPECT_EQ(
        pan["parameter"],
        Json({{"type", "other"}, {"name", "Surround"}, {"auid", "0d010101-0101-3d00-060e-2b3402060101"}}));
    EXPECT_EQ(pan["interpolation"], Json({{"type", "other"}, {"name", "Hold"}, {"auid", ""}}));
    // The quotient 0.5 is added for readers, while num and den carry the exact value.
    EXPECT_EQ(pan["points"][0]["value"],
              Json({{"type", "rational"}, {"num", 1}, {"den", 2}, {"value", 0.5}}));
    EXPECT_EQ(pan["points"][1]["value"], Json({{"type", "int"}, {"value", -7}}));
    EXPECT_EQ(
        pan["points"][2]["value"],
        Json({{"type", "raw"}, {"type_auid", "01010100-0000-0000-060e-2b3401040101"}, {"bytes", "00ab"}}));
    EXPECT_EQ(pan["points"][3]["value"], Json({{"type", "raw"}, {"type_auid", nullptr}, {"bytes", ""}}));

    // Comparing whole reports catches a lost member that the single checks above do not touch.
    EXPECT_EQ(kadro::decode<AAFAutomationReport>(j), report);
    const AAFAutomationReport empty{48000, {}};
    EXPECT_EQ(kadro::encode(empty), Json({{"sample_rate", 48000}, {"tracks", Json::array()}}));
    EXPECT_EQ(kadro::decode<AAFAutomationReport>(kadro::encode(empty)), empty);
}

// A key that is missing altogether reads the same as one holding null, so documents that leave
// optional keys out still decode.
TEST(AutomationModelTest, MissingOptionalKeysDecodeAsAbsent) {
    const auto clip = kadro::decode<AAFClipAutomation>(
        Json{{"timeline_start_samples", 5}, {"duration_samples", 6}, {"lanes", Json::array()}});
    EXPECT_EQ(clip, (AAFClipAutomation{5, 6, std::nullopt, std::nullopt, {}}));
    const auto lane = kadro::decode<AAFAutomationLane>(Json{
        {"parameter", {{"type", "pan"}}}, {"interpolation", {{"type", "log"}}}, {"points", Json::array()}});
    EXPECT_EQ(lane.operationName, std::nullopt);
    EXPECT_EQ(lane.parameter, AAFAutomationParameter(AAFParameterKind::pan));
}

TEST(AutomationModelTest, ClipGainDecibels) {
    struct Case {
        double linear;
        std::optional<double> decibels;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Decibels exist for finite factors above zero. The tiny 1e-300 is still valid and gives 20 *
    // -300 = -6000, whereas zero, negative, infinite and NaN factors give none.
    for (const auto& c : std::vector<Case>{{1, 0.0},
                                           {0.5, -6.0206},
                                           {2, 6.0206},
                                           {1e-300, -6000.0},
                                           {0, std::nullopt},
                                           {-1, std::nullopt},
                                           {inf, std::nullopt},
                                           {std::nan(""), std::nullopt}}) {
        const auto db = AAFClipGain{c.linear}.decibels();
        // Asserting first that both sides agree on having a value makes the dereferences below
        // valid.
        ASSERT_EQ(db.has_value(), c.decibels.has_value()) << c.linear;
        if (db) {
            EXPECT_NEAR(*db, *c.decibels, 1e-4) << c.linear;
        }
        // The encoded object must follow the same rule as the method and write null where there
        // are no decibels.
        const Json j = kadro::encode(AAFClipGain{c.linear});
        EXPECT_EQ(j["decibels"].is_null(), !c.decibels.has_value()) << c.linear;
    }
    // "decibels" is recomputed, never read.
    const auto gain = kadro::decode<AAFClipGain>(Json{{"linear", 2}, {"decibels", 99}});
    EXPECT_EQ(gain.linear, 2);
    EXPECT_NEAR(kadro::encode(gain)["decibels"].get<double>(), 6.0206, 1e-4);
}

TEST(AutomationModelTest, ValueGuards) {
    // With a zero denominator the quotient is null, but num and den are still written, so the
    // value survives decoding unchanged.
    const Json zeroDen = kadro::encode(Value::rational(3, 0));
    EXPECT_TRUE(zeroDen["value"].is_null());
    EXPECT_EQ(kadro::decode<Value>(zeroDen), Value::rational(3, 0));
    EXPECT_EQ(Value::rational(3, 0).doubleValue(), std::nullopt);
    EXPECT_EQ(Value::integer(-4).doubleValue(), -4.0);
    EXPECT_EQ(Value::raw(std::nullopt, {1}).doubleValue(), std::nullopt);

    const Json nan = kadro::encode(Value::floating(std::nan("")));
    EXPECT_TRUE(nan["value"].is_null());
    EXPECT_EQ(Value::floating(std::nan("")).doubleValue(), std::nullopt);
    // A NaN has no second form to fall back on: once written as null it is lost, and decoding
    // refuses it instead of inventing a number.
    EXPECT_THROW(kadro::decode<Value>(nan), kadro::DecodingError);
    // Raw bytes are required for this type, while its identifier may be missing.
    EXPECT_THROW(kadro::decode<Value>(Json{{"type", "raw"}}), kadro::DecodingError);
    // The numerator 2^40 is 1099511627776, and it must be refused instead of being cut down to
    // fit.
    EXPECT_THROW(kadro::decode<AAFRational>(Json{{"num", 1LL << 40}, {"den", 1}}), kadro::DecodingError);
    // The point has a sample position and a value but no normalised time, and that is an error,
    // not a time of 0.
    EXPECT_THROW(kadro::decode<AAFAutomationPoint>(
                     Json{{"time_samples", 0}, {"value", {{"type", "int"}, {"value", 1}}}}),
                 kadro::DecodingError);
}

TEST(AutomationModelTest, TypeTextsFallBack) {
    // An unknown type text decodes to the unnamed fallback instead of failing, so one unfamiliar
    // parameter does not make a whole report unreadable.
    EXPECT_EQ(kadro::decode<AAFAutomationParameter>(Json{{"type", "gain"}}),
              AAFAutomationParameter::other("", ""));
    EXPECT_EQ(
        kadro::decode<AAFAutomationParameter>(Json{{"type", "other"}, {"name", nullptr}, {"auid", "x"}}),
        AAFAutomationParameter::other("", "x"));
    // Type texts in the JSON are matched by exact case, unlike the names read from an AAF file.
    EXPECT_EQ(kadro::decode<AAFInterpolation>(Json{{"type", "B_SPLINE"}}), AAFInterpolation::other("", ""));
    EXPECT_EQ(kadro::decode<AAFInterpolation>(Json{{"type", "b_spline"}}),
              AAFInterpolation(AAFInterpolationKind::bSpline));
    // An unknown value type is read as raw and keeps its bytes, here 68 and 69.
    EXPECT_EQ(kadro::decode<Value>(Json{{"type", "string"}, {"bytes", "6869"}}),
              Value::raw(std::nullopt, {0x68, 0x69}));
}

TEST(AutomationModelTest, HexBytes) {
    EXPECT_EQ(Value::hexText({0x00, 0xAB, 0x0F}), "00ab0f");
    EXPECT_EQ(Value::hexText({}), "");
    using Bytes = std::vector<std::uint8_t>;
    // The digits are read in pairs and a leftover one is dropped, so "ABC" gives the single byte
    // AB.
    EXPECT_EQ(Value::bytesFromHex("ABC"), (Bytes{0xAB}));
    // A pair that is not hex becomes a zero byte and the reading goes on, which keeps later bytes
    // in their places.
    EXPECT_EQ(Value::bytesFromHex("zz11"), (Bytes{0x00, 0x11}));
    // A sign is not a hex digit, so "+1" is a bad pair and not the number 1.
    EXPECT_EQ(Value::bytesFromHex("+1"), (Bytes{0x00}));
    EXPECT_EQ(Value::bytesFromHex(""), Bytes{});
}

TEST(AutomationModelTest, HashAgreesWithEquality) {
    std::unordered_set<Value> values{
        Value::rational(1, 2), Value::rational(1, 2),         Value::integer(1),
        Value::floating(1),    Value::raw(std::nullopt, {1}), Value::raw("", {1})};
    // Six values go in and the repeated 1/2 merges, leaving five. Integer 1 and floating 1 remain
    // distinct, as do a missing type identifier and an empty one.
    EXPECT_EQ(values.size(), 5u);
    std::unordered_set<AAFAutomationParameter> parameters{AAFParameterKind::pan, AAFParameterKind::pan,
                                                          AAFAutomationParameter::other("a", "b")};
    EXPECT_EQ(parameters.size(), 2u);
}

TEST(AutomationModelTest, SerialisedText) {
    auto report = sampleReport();
    const auto text = AAFAutomationJSON::serialise(report);
    EXPECT_NE(text.find("\"Audio/Pan\""), std::string::npos); // no backslash before "/"
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_LT(text.find("\"sample_rate\""), text.find("\"tracks\""));
    // Together with the line above this expects alphabetical keys at both levels, and it works on
    // the first occurrence of each key.
    EXPECT_LT(text.find("\"clips\""), text.find("\"edit_rate\""));
    EXPECT_EQ(kadro::decode<AAFAutomationReport>(Json::parse(text)), report);

    // Only an unguarded number can be non-finite: the text is refused rather than written as null.
    report.tracks[0].clips[0].clipGain = AAFClipGain{std::numeric_limits<double>::infinity()};
    try {
        AAFAutomationJSON::serialise(report);
        FAIL() << "an infinite gain was written";
    } catch (const AAFAutomationEncodingError& error) {
        // The path names the exact member with its array indices, so a caller can find the bad
        // number in a large report.
        EXPECT_EQ(error.keyPath(), "tracks[0].clips[0].clip_gain.linear");
    }
    // Starting from a fresh sample removes the infinite gain, which would otherwise cause the
    // refusal by itself.
    report = sampleReport();
    // The NaN is put in the time of a point on the second track, whose lane had no points, so the
    // search has to go beyond clip gains and the first track.
    report.tracks[1].lanes[0].points.push_back({0, std::nan(""), Value::integer(0)});
    EXPECT_THROW(AAFAutomationJSON::serialise(report), AAFAutomationEncodingError);
}

} // namespace
} // namespace morvane
