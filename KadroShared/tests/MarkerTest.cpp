/*
 * Checks the JSON form of markers and placed clips, and the equality and hashing of placed clips.
 * Records are decoded from literal JSON, encoded again and compared with the input, then broken
 * one key at a time to see that decoding fails at the expected key.
 */
#include "KadroShared/Models/Project/Marker.h"
#include "KadroShared/Models/Project/PlacedClip.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kadro {
namespace {

using testing::expectDecodingFailure;
using testing::expectEachKeyRequired;

// A kind is free text and not a closed list, so an empty one decodes and is written back
// unchanged, and case counts when kinds are compared. Positions may be negative.
TEST(Marker, KindsAreOpenAndExact) {
    auto m = decode<Marker>(Json::parse(R"({"comment": "", "positionSamples": -10, "kind": ""})"));
    EXPECT_EQ(m.comment, "");
    for (auto named : {"CommentMarker", "DescriptiveMarker", "Event"}) EXPECT_NE(m.kind, Marker::Kind{named});
    EXPECT_NE(Marker::Kind{"commentmarker"}, Marker::Kind{"CommentMarker"});
    EXPECT_EQ(encode(m), Json::parse(R"({"comment": "", "positionSamples": -10, "kind": ""})"));
}

TEST(Marker, EveryKeyRequired) {
    Json j = Json::parse(R"({"comment": "Check sync", "positionSamples": 96000, "kind": "CommentMarker"})");
    expectEachKeyRequired<Marker>(j, {"comment", "positionSamples", "kind"});
    j["positionSamples"] = "96000";
    expectDecodingFailure<Marker>(j, "positionSamples");
    // This is 2^64 - 1, more than a signed 64-bit integer holds. It has to fail and not wrap round
    // to -1.
    j["positionSamples"] = Json::parse("18446744073709551615");
    expectDecodingFailure<Marker>(j, "positionSamples");
}

TEST(PlacedClip, CodingEqualityAndHashing) {
    Json j = Json::parse(R"({"clipID": "1F0E6C5A-2B3D-4E5F-8A9B-0C1D2E3F4A5B", "startSample": -48000})");
    auto p = decode<PlacedClip>(j);
    EXPECT_EQ(p.startSample, -48000);
    EXPECT_EQ(encode(p), j);
    expectEachKeyRequired<PlacedClip>(j, {"clipID", "startSample"});

    PlacedClip later = p;
    later.startSample = 0;
    // The second p collapses into the first, while later differs in startSample alone and stays,
    // which leaves two elements.
    std::unordered_set<PlacedClip> set{p, later, p};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(std::hash<PlacedClip>{}(p), std::hash<PlacedClip>{}(PlacedClip{p}));
}

} // namespace
} // namespace kadro
