/*
 * Checks that a SampleRange survives encoding to JSON and back, and that decoding rejects a
 * missing key, a fraction or a string.
 */
#include "KadroApp/Pipeline/MultiAAF/SampleRange.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(SampleRange, CodesBothKeysAndRequiresThem) {
    // A negative start and an end beyond 32 bits would expose an unsigned or narrowed field.
    const SampleRange r{-48000, 9'000'000'000};
    const Json j = encode(r);
    EXPECT_EQ(j, Json::parse(R"({"start": -48000, "end": 9000000000})"));
    EXPECT_EQ(decode<SampleRange>(j), r);
    testing::expectEachKeyRequired<SampleRange>(j, {"start", "end"});
    testing::expectDecodingFailure<SampleRange>(Json::parse(R"({"start": 1.5, "end": 2})"), "start");
    testing::expectDecodingFailure<SampleRange>(Json::parse(R"({"start": 1, "end": "2"})"), "end");
}

} // namespace
} // namespace kadro
