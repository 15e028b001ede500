// The AAF records keep every key of the documents they stand for, through JSON and a property list.
#include "KadroShared/Testing/RecordChecks.h"
#include "Morvane/Models/AAFCheckResult.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kadro {
namespace {

using morvane::AAFCheckResult;
using morvane::AAFSessionPayload;

using testing::RecordCase;
using testing::roundTrip;

// Both tables rows go through one path: the literal document is parsed, and the checker built by
// roundTrip for that record type does the comparing. A new record needs one more row and no new
// test body.
TEST(AAFRecordFields, RoundTripTable) {
    // The numbers in the session document agree with one another, so keep them in step when
    // editing. The duration timecode 00:01:01:12 at 25 fps is 61 * 25 + 12 = 1537 units, the
    // composition length, which is stored as text. The marker at position 25 lies one second in,
    // at 01:00:01:00, and the clip's out point is 100 + 4800 = 4900. Audio and video clips carry
    // different key sets, so each kind needs its own sample.
    const std::vector<RecordCase> cases = {
        {"AAFCheckResult",
         R"({"overall": {"status": "warning", "label": "Check", "summary_text": "1 warning",
                         "analysed_seconds": 1.5, "critical_total": 3, "critical_passed": 2,
                         "critical_warned": 1, "critical_failed": 0},
             "summary": [{"key": "rate", "label": "Rate", "value": "48 kHz", "status": "pass", "critical": true,
                          "explanation": "why", "action": "what"}],
             "file_info": [], "advisory": []})",
         roundTrip<AAFCheckResult>()},
        {"AAFSessionPayload",
         R"({"session_info": {"name": "Reel", "sample_rate": 48000, "bit_depth": 24, "duration_seconds": 61.5,
                              "timeline_fps": 25.0, "timecode_start": "01:00:00:00",
                              "duration_timecode": "00:01:01:12"},
             "aaf_metadata": {
                 "tier_1": {"aaf_start": "01:00:00:00", "aaf_end": "01:01:01:12", "aaf_first_clip": "01:00:00:10",
                            "media_status": "embedded", "type": "composition",
                            "video_rate": {"fps": 25.0, "drop_frame": false, "label": "25"},
                            "timecode_rate": {"fps": 29.97, "drop_frame": true, "label": "29.97 DF"}},
                 "tier_2": {"markers": [{"type": "Comment", "position": 25, "timecode": "01:00:01:00",
                                         "comment": "hit"}],
                            "project_type": "film", "source_software": "Editor", "source_software_version": "9"},
                 "tier_3": {"composition_length": "1537", "creation_date": "2026-01-02",
                            "session_name": "Reel 1", "version_format": "1.1"}},
             "tracks": [{"track_index": 1, "track_name": "A1", "original_aaf_index": 3, "track_channels": 1,
                         "channel": "L",
                         "clips": [{"clip_index": 0, "clip_name": "take", "original_clip_name": "take.01",
                                    "mob_id": "m1", "source_channel": 1, "source_channel_media": "take.wav",
                                    "timeline_start_samples": 0, "duration_samples": 4800,
                                    "source_in_point": 100, "source_out_point": 4900, "channel_count": 1,
                                    "metadata": {"Tape": "T1"}, "original_media_paths": ["/m/take.wav"],
                                    "extracted_essence_path": "/x/take.wav", "merged_mob_ids": ["m2"]}]}],
             "video_tracks": [{"track_index": 1, "track_name": "V1", "original_aaf_index": 1,
                               "clips": [{"clip_index": 0, "clip_name": "pic", "timeline_start_samples": 0,
                                          "duration_samples": 4800, "source_file": "pic.mxf"}]}],
             "summary": {"total_audio_tracks": 1, "total_clips": 1}})",
         roundTrip<AAFSessionPayload>()},
    };
    // Parsing happens inside the loop, so a malformed literal throws while its own record name is
    // in the trace.
    for (const auto& c : cases) {
        // The checks run in shared code, and this trace is what ties a failure there to a row of
        // the table.
        SCOPED_TRACE(c.record);
        c.check(Json::parse(c.json));
    }
}

// A default Rate has no fps, drop_frame or label, and its absent members leave no key behind, not
// even a null. The automation records follow a different rule and write null for absent members.
TEST(AAFRecordFields, AbsentOptionalsAreLeftOut) { EXPECT_EQ(encode(AAFSessionPayload::Rate{}), Json::object()); }

// The session info here holds nothing but a sample rate, so several keys are absent at once. The
// test fixes which of them the error names and that the name is the full dotted path from the root
// of the document.
TEST(AAFRecordFields, RequiredKeysAreNamedWhenMissing) {
    try {
        decode<AAFSessionPayload>(Json::parse(R"({"session_info": {"sample_rate": 1}, "aaf_metadata": {},
                                                  "tracks": [], "video_tracks": []})"));
        // Without this line a decoder that filled in a default duration would pass, since no
        // exception would mean no check.
        FAIL() << "decoded without duration_seconds";
    } catch (const DecodingError& e) {
        // A substring search leaves the rest of the message free to change while the key path
        // stays fixed.
        EXPECT_NE(std::string(e.what()).find("session_info.duration_seconds"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace kadro
