/*
 * Checks that a clip movement survives the trip through JSON, insists on its keys and their types,
 * and compares by value. The tests start from one sample record and change a single thing in it.
 */
#include "KadroShared/Models/Project/ClipMovement.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectDecodingFailure;
using testing::expectEachKeyRequired;

// The two track IDs differ in one digit, 6BA7B810 against 6BA7B811, so mixing up source and target
// would show in the round trip.
Json sampleMovementJson() {
    return Json::parse(R"({
      "clipID": "1F0E6C5A-2B3D-4E5F-8A9B-0C1D2E3F4A5B", "clipName": "", "startSample": 48000,
      "sourceTrackID": "6BA7B810-9DAD-11D1-80B4-00C04FD430C8", "sourceTrackName": "",
      "targetTrackID": "6BA7B811-9DAD-11D1-80B4-00C04FD430C8", "targetTrackName": ""
    })");
}

TEST(ClipMovement, CodingWithEmptyNames) {
    Json j = sampleMovementJson();
    auto m = decode<ClipMovement>(j);
    EXPECT_EQ(m.clipName, "");
    EXPECT_EQ(encode(m), j);

    j["addedLater"] = true; // keys the record does not define are ignored
    EXPECT_EQ(decode<ClipMovement>(j), m);
}

TEST(ClipMovement, EveryKeyRequiredAndTyped) {
    Json j = sampleMovementJson();
    expectEachKeyRequired<ClipMovement>(j, {"clipID", "clipName", "startSample", "sourceTrackID", "sourceTrackName",
                                            "targetTrackID", "targetTrackName"});
    // A track name in place of a track ID is not a UUID, so decoding fails and names this key.
    j["targetTrackID"] = "DX 2";
    expectDecodingFailure<ClipMovement>(j, "targetTrackID");
}

TEST(ClipMovement, EqualityCoversStart) {
    auto a = decode<ClipMovement>(sampleMovementJson());
    auto b = a;
    b.startSample += 1;
    EXPECT_NE(a, b);
    // Different values may share a hash in general. This line asks for more: startSample has to
    // take part in the hash.
    EXPECT_NE(std::hash<ClipMovement>{}(a), std::hash<ClipMovement>{}(b));
}

} // namespace
} // namespace kadro
