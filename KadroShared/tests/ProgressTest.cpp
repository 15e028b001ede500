/*
 * Checks how job progress is decoded, counted, compared and refused. One sample job feeds most
 * tests: they decode it, or damage a fresh copy and expect an error whose key path leads to the
 * damaged spot.
 */
#include "KadroShared/Models/Jobs/JobProgress.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectDecodingFailure;
using testing::expectEachKeyRequired;

// Holds one step in each of five states, and the tests pick steps by position: 0 is completed, 2
// failed with the only item, 3 is running, 4 is pending with no optional keys. Reordering the
// steps breaks them.
Json sampleProgressJson() {
    return Json::parse(R"({
      "steps": [
        {"id": "prepare", "title": "Preparing tracks", "detail": "Matching tracks to Pro Tools session",
         "state": "completed", "items": [], "startedAt": "2025-03-07T13:05:09Z", "endedAt": "2025-03-07T13:05:11Z"},
        {"id": "markers", "title": "Markers", "detail": "Importing markers", "state": "skipped",
         "message": "Skipped — previous step failed", "items": [], "endedAt": "2025-03-07T13:05:12Z"},
        {"id": "move", "title": "Moving clips", "detail": "Moving clips", "state": "failed",
         "message": "2 clips could not be moved", "items": [{"track": "DX 1", "clip": "A001"}],
         "startedAt": "2025-03-07T13:05:11Z", "endedAt": "2025-03-07T13:05:12Z"},
        {"id": "color", "title": "Colours", "detail": "Colouring tracks", "state": "running", "items": [],
         "startedAt": "2025-03-07T13:05:12Z"},
        {"id": "done", "title": "Finishing", "detail": "Saving", "state": "pending", "items": []}
      ],
      "startedAt": "2025-03-07T13:05:09Z"
    })");
}

TEST(JobProgress, DecodesSampleAndCounts) {
    auto p = decode<JobProgress>(sampleProgressJson());
    ASSERT_EQ(p.steps.size(), 5u);
    EXPECT_EQ(p.steps[2].items[0].clip, "A001");
    EXPECT_EQ(p.steps[0].endedAt, Date::fromIso8601("2025-03-07T13:05:11Z"));
    EXPECT_FALSE(p.endedAt);
    // Only "prepare" counts; the skipped, failed, running and pending steps do not.
    EXPECT_EQ(p.completedCount(), 1);
    EXPECT_TRUE(p.hasErrors());
    EXPECT_EQ(decode<JobProgress>(encode(p)), p);

    JobProgress empty;
    EXPECT_EQ(empty.completedCount(), 0);
    EXPECT_FALSE(empty.hasErrors());
}

TEST(JobProgress, PendingStepCodesWithoutOptionals) {
    // The state is not set here, so the "pending" expected below is a new step's default. Absent
    // message and dates are left out, but an empty items list is still written.
    JobProgress::Step s;
    s.id = "done";
    s.title = "Finishing";
    s.detail = "Saving";
    Json j = encode(s);
    EXPECT_EQ(j, Json::parse(R"({"id": "done", "title": "Finishing", "detail": "Saving", "state": "pending",
                                 "items": []})"));
    EXPECT_EQ(decode<JobProgress::Step>(j), s);
}

TEST(JobProgress, DecodingFailures) {
    // The pending step carries nothing but required keys, so the list below names every key it
    // has.
    Json step = sampleProgressJson()["steps"][4];
    expectEachKeyRequired<JobProgress::Step>(step, {"id", "title", "detail", "state", "items"});
    expectDecodingFailure<JobProgress>(Json::parse(R"({"startedAt": "2025-03-07T13:05:09Z"})"), "steps");

    Json j = sampleProgressJson();
    // State texts must match in full: "complete" is not taken for "completed".
    j["steps"][0]["state"] = "complete";
    expectDecodingFailure<JobProgress>(j, "steps[0].state");
    // Starts from a fresh copy, or the bad state left in step 0 could be the error reported.
    j = sampleProgressJson();
    j["steps"][2]["items"][0].erase("track");
    expectDecodingFailure<JobProgress>(j, "steps[2].items[0].track");
}

TEST(JobProgress, EqualityCoversDetail) {
    auto a = decode<JobProgress>(sampleProgressJson());
    auto b = a;
    // Changes one text inside a nested step, so equality has to reach below the job's own fields.
    b.steps[3].detail = "Colouring 3 tracks";
    EXPECT_NE(a, b);
}

} // namespace
} // namespace kadro
