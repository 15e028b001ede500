/*
 * Checks that a session payload survives each of its codings: JSON, a binary property list made
 * from that JSON, and the direct property list writer and reader that skip the JSON step. Most
 * tests start from one sample export and change a few fields, so each shows the effect of a small
 * edit. The direct routes are held to the JSON route as their reference, on the sample, on an
 * empty record, on a large generated session and on the corpus files. Failures must name the key
 * path at which they arose.
 */
#include "KadroShared/Testing/RecordChecks.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include "KadroShared/Core/Coding/BinaryPropertyListRecordReader.h"
#include "KadroShared/Core/Coding/BinaryPropertyListRecordWriter.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Core/Protocols/PanelRPC.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using morvane::AAFSessionPayload;

using testing::expectDecodingFailure;

// A session export as the AAF library writes it, writer-only keys included.
Json sampleExportJson() {
    return Json::parse(R"({
      "extraction_warnings": {"total_clips": 1, "clips_without_essence": 0},
      "session_info": {"name": "Reel1", "sample_rate": 48000, "bit_depth": 24, "duration_seconds": 12.5,
                       "timeline_fps": 25, "timecode_start": "01:00:00:00", "duration_timecode": "00:00:12:12",
                       "extraction_date": "2025-03-07T13:05:09Z", "trimmed_audio_files": true},
      "aaf_metadata": {
        "tier_1": {"aaf_start": "01:00:00:00", "aaf_end": "01:00:12:12", "aaf_first_clip": null,
                   "media_status": "online", "type": "AAF Embedded", "audio_metadata": true,
                   "video_rate": {"fps": 25.0, "drop_frame": false, "label": "25 non-drop"},
                   "timecode_rate": {"fps": 25, "drop_frame": false, "label": "25 non-drop"}},
        "tier_2": {"markers": [{"type": "CommentMarker", "position": 50, "timecode": "01:00:02:00",
                                "comment": "Check sync", "CommentMarkerColor": "{'red': 255, 'green': 0, 'blue': 0}"}],
                   "project_type": null, "source_software": "Editor", "source_software_version": "18.5",
                   "source_file_paths": null, "muted_clips": false},
        "tier_3": {"composition_length": "00:00:12:12", "creation_date": null, "session_name": "Reel 1",
                   "version_format": "1.1"}
      },
      "tracks": [{"track_index": 0, "track_name": "A1", "original_aaf_index": 2, "track_channels": 1,
                  "track_type": "audio",
                  "clips": [{"clip_index": 0, "clip_name": "Dialog-01", "original_clip_name": "Dialog",
                             "mob_id": null, "source_channel": null, "source_channel_media": null,
                             "timeline_start_samples": 0, "duration_samples": 48000, "source_in_point": 0,
                             "source_out_point": 48000, "channel_count": 1, "metadata": {"SCENE": "12"},
                             "original_media_paths": [], "extracted_essence_path": "/tmp/x/Dialog-01.wav",
                             "pro_tools_import": {"place_at_samples": 0, "source_offset_samples": 0,
                                                  "import_full_file": true, "notes": "Embedded audio"}}]}],
      "video_tracks": [{"track_index": 0, "track_name": "V1", "track_type": "video",
                        "clips": [{"clip_index": 0, "clip_name": "Picture", "timeline_start_samples": 0,
                                   "duration_samples": 600000, "source_file": "Picture.mp4", "clip_type": "video"}]}],
      "summary": {"total_audio_tracks": 1, "total_clips": 1, "total_video_tracks": 1, "output_directory": ""}
    })");
}

TEST(AAFSessionPayload, DecodesAnExportSkippingWriterOnlyKeys) {
    auto p = decode<AAFSessionPayload>(sampleExportJson());
    EXPECT_EQ(p.info.sampleRate, 48000);
    EXPECT_EQ(p.info.timelineFPS, 25.0);
    ASSERT_TRUE(p.metadata.tier1 && p.metadata.tier1->timecodeRate);
    EXPECT_EQ(p.metadata.tier1->timecodeRate->fps, 25.0); // a JSON integer into a floating member
    // A null in the export reads as an empty optional, not as an empty text.
    EXPECT_FALSE(p.metadata.tier1->firstClip);
    ASSERT_TRUE(p.metadata.tier2 && p.metadata.tier2->markers);
    // The marker lies two seconds after the start timecode of 01:00:00:00, and at 25 frames a
    // second that is frame 50.
    EXPECT_EQ(p.metadata.tier2->markers->at(0).positionFrames, 50);
    const auto& clip = p.tracks.at(0).clips.at(0);
    EXPECT_FALSE(clip.mobID);
    EXPECT_FALSE(clip.sourceChannel);
    EXPECT_FALSE(clip.sourceChannelMedia);
    // An empty list in the export is kept as an empty list; it is not the same as a null, which
    // leaves the member unset.
    EXPECT_EQ(clip.originalMediaPaths, std::vector<std::string>{});
    EXPECT_EQ(clip.extractedEssencePath, "/tmp/x/Dialog-01.wav");
    EXPECT_EQ(p.videoTracks.at(0).clips.at(0).sourceFile, "Picture.mp4");
    EXPECT_EQ(p.summary->totalClips, 1);
    // Encoding drops the writer-only keys, so the round trip is compared as records and not as
    // JSON text.
    EXPECT_EQ(decode<AAFSessionPayload>(encode(p)), p);
}

TEST(AAFSessionPayload, OptionalObjectsMayBeMissingOrNull) {
    Json j = sampleExportJson();
    j.erase("summary");
    // The metadata object stays, but empty, so it is the three tiers inside it that are missing
    // here.
    j["aaf_metadata"] = Json::object();
    auto p = decode<AAFSessionPayload>(j);
    EXPECT_FALSE(p.summary);
    EXPECT_FALSE(p.metadata.tier1 || p.metadata.tier2 || p.metadata.tier3);

    j = sampleExportJson();
    // Here the tier is present and just one member of it is null, which must leave the rest of the
    // tier readable.
    j["aaf_metadata"]["tier_2"]["markers"] = nullptr;
    EXPECT_FALSE(decode<AAFSessionPayload>(j).metadata.tier2->markers);
}

TEST(AAFSessionPayload, DecodingFailures) {
    struct Case {
        const char* pointer;
        Json value; // null removes the key
        const char* keyPath;
    };
    // The cases mix missing keys with values of the wrong type: a text for a number, a text for a
    // truth value and a number for a text. Nothing is converted, so "0" is no sample position and
    // 12 is no scene. The reported path writes list positions in brackets where the pointer uses
    // slashes.
    for (const auto& c : {Case{"/video_tracks", nullptr, "video_tracks"},
                          Case{"/aaf_metadata/tier_2/markers/0/type", nullptr, "aaf_metadata.tier_2.markers[0].type"},
                          Case{"/tracks/0/clips/0/timeline_start_samples", "0",
                               "tracks[0].clips[0].timeline_start_samples"},
                          Case{"/session_info/sample_rate", nullptr, "session_info.sample_rate"},
                          Case{"/aaf_metadata/tier_1/video_rate/drop_frame", "no",
                               "aaf_metadata.tier_1.video_rate.drop_frame"},
                          Case{"/tracks/0/clips/0/metadata/SCENE", 12, "tracks[0].clips[0].metadata.SCENE"}}) {
        Json j = sampleExportJson();
        auto ptr = Json::json_pointer(c.pointer);
        // Erasing goes through the parent object. For a top-level key such as /video_tracks the
        // parent pointer is empty and refers to the whole document.
        if (c.value.is_null())
            j[ptr.parent_pointer()].erase(ptr.back());
        else
            j[ptr] = c.value;
        expectDecodingFailure<AAFSessionPayload>(j, c.keyPath);
    }
    Json j = sampleExportJson();
    // The table cannot express this case, since a null there removes the key: a required list that
    // is present but null fails just like a missing one.
    j["video_tracks"] = nullptr;
    expectDecodingFailure<AAFSessionPayload>(j, "video_tracks");
}

TEST(AAFSessionPayload, EmptyOptionalsEncodeWithoutKeys) {
    AAFSessionPayload p;
    p.info.sampleRate = 48000;
    p.tracks.push_back({.index = 0, .name = "A1", .originalAAFIndex = {}, .channelCount = {}, .channel = {},
                        .clips = {AAFSessionPayload::Clip{}}});
    Json j = encode(p);
    // Plain members are written even at their defaults, such as the empty clip name, the zero
    // positions and the empty video track list. Unset optionals leave no key at all, not a null.
    EXPECT_EQ(j, Json::parse(R"({"session_info": {"sample_rate": 48000, "duration_seconds": 0.0},
                                 "aaf_metadata": {}, "video_tracks": [],
                                 "tracks": [{"track_index": 0, "track_name": "A1", "clips": [
                                   {"clip_index": 0, "clip_name": "", "timeline_start_samples": 0,
                                    "duration_samples": 0}]}]})"));
    EXPECT_EQ(decode<AAFSessionPayload>(j), p);

    auto q = p;
    q.tracks[0].clips[0].metadata = std::map<std::string, std::string>{{"SCENE", "1"}};
    // Equality must reach down to a clip's metadata; otherwise the round-trip checks in these
    // tests could pass on records that differ.
    EXPECT_NE(p, q);
}

// The record written straight into a property list is the list its JSON coding gives, byte for byte:
// keys in text order, every optional present or left out alike, texts shared, in an envelope or not.
TEST(AAFSessionPayload, WrittenStraightIntoAPropertyListAsItsJSONCodingIs) {
    auto p = decode<AAFSessionPayload>(sampleExportJson());
    auto& clip = p.tracks.at(0).clips.at(0);
    clip.mergedMobIDs = std::vector<std::string>{"m1", "m2"};
    // The text is 10 bytes in UTF-8 but 7 units in UTF-16, as the last character needs a surrogate
    // pair. A writer that counted bytes or characters would store a wrong length.
    clip.metadata->emplace("TAKE", "Caf\xC3\xA9 \xF0\x9F\x8E\xAC"); // UTF-16 in the list
    p.metadata.tier1->videoRate->isDropFrame = true;
    p.info.durationSeconds = -0.25;
    // The copy is made after the edits above, so both tracks hold equal texts and the writer has
    // to share them the way the JSON route does.
    p.tracks.push_back(p.tracks.front()); // the same texts again
    // Changes the copy alone, and puts a negative integer into the list.
    p.tracks.back().clips.at(0).timelineStartSamples = -48000;
    using plist::BinaryPropertyListRecordWriter;
    EXPECT_EQ(BinaryPropertyListRecordWriter::write(p), plist::toBinary(encode(p)));
    // Passing a key to the writer must equal wrapping the encoded record in an object with that
    // single key.
    Json envelope = Json::object();
    envelope["value"] = encode(p);
    EXPECT_EQ(BinaryPropertyListRecordWriter::write(p, "value"), plist::toBinary(envelope));
    EXPECT_EQ(BinaryPropertyListRecordWriter::write(AAFSessionPayload{}), plist::toBinary(encode(AAFSessionPayload{})));
}

// A session reply read straight from its property list, as the panel reads it, is the record the
// JSON route reads from it, and the record written.
void expectReadStraightAsThroughJSON(const AAFSessionPayload& p, const std::string& name) {
    using plist::BinaryPropertyListRecordReader;
    const auto bytes = plist::BinaryPropertyListRecordWriter::write(p, PanelRPC::valueKey);
    const auto direct = BinaryPropertyListRecordReader::read<AAFSessionPayload>(bytes.data(), bytes.size(),
                                                                               PanelRPC::valueKey);
    // The first check compares the two ways of reading; the second compares with the source
    // record, and so catches a loss that both ways share.
    EXPECT_TRUE(direct == PanelRPC::open<AAFSessionPayload>(plist::fromData(bytes))) << name;
    EXPECT_TRUE(direct == p) << name;
}

TEST(AAFSessionPayload, ReadStraightFromItsReplyAsThroughJSON) {
    auto p = decode<AAFSessionPayload>(sampleExportJson());
    p.tracks.at(0).clips.at(0).mergedMobIDs = std::vector<std::string>{"m1", "m2"};
    // The key is non-ASCII here as well as the value, so both sides of a metadata pair go through
    // the UTF-16 form.
    p.tracks.at(0).clips.at(0).metadata->emplace("T\xC3\xA4KE", "Caf\xC3\xA9 \xF0\x9F\x8E\xAC");
    expectReadStraightAsThroughJSON(p, "sample");
    expectReadStraightAsThroughJSON(AAFSessionPayload{}, "empty");

    // Eight tracks of 1,000 clips: wider references and offsets, texts shared by many.
    morvane::fixtures::FixtureScenario scenario;
    scenario.name = "large";
    scenario.media = morvane::fixtures::MediaPlacement::absent;
    for (std::int64_t t = 0; t < 8; ++t) {
        morvane::fixtures::ScenarioTrack track{"Track " + std::to_string(t + 1), {}};
        // File names repeat every 300 clips and are the same in each track. The name take0.wav,
        // for one, belongs to clips 0, 300, 600 and 900 of all eight tracks, 32 uses in total.
        for (std::int64_t c = 0; c < 1000; ++c)
            track.clips.push_back({"take" + std::to_string(c % 300) + ".wav", "", c * 9600, 4800, 0, 0, 0, 0});
        scenario.tracks.push_back(std::move(track));
    }
    // The folder must outlive the validator's reading of the file written into it.
    const testing::ScratchFolder folder;
    const auto aaf = morvane::fixtures::FixtureWriter::write(scenario, folder / scenario.name).aaf;
    const auto large = morvane::NativeAAFValidator().session(aaf);
    // Stops here if the generated file did not come back whole, as the comparison below would then
    // run on a smaller session than intended.
    ASSERT_EQ(large.tracks.size(), 8u);
    expectReadStraightAsThroughJSON(large, "8,000 clips");
}

TEST(AAFSessionPayload, CorpusSessionsReadStraightFromTheirRepliesAsThroughJSON) {
    KADRO_REQUIRE_CORPUS(corpus);
    int read = 0;
    for (const auto& file : testing::corpusFiles(corpus / "aaf", ".aaf")) {
        // Declared outside the try block so that only the opening of a file may fail quietly; an
        // exception from the comparison further down still fails the test.
        std::optional<AAFSessionPayload> p;
        try {
            p = morvane::NativeAAFValidator().session(file);
        } catch (const std::exception&) {
            continue; // a damaged file of the corpus
        }
        expectReadStraightAsThroughJSON(*p, file.filename().string());
        ++read;
    }
    // Skipped files make no noise, so this floor keeps the test from passing when nearly all of
    // them were skipped.
    EXPECT_GT(read, 40);
}

TEST(AAFSessionPayload, ATextWithoutAPropertyListFormIsRefusedWithItsPath) {
    auto p = decode<AAFSessionPayload>(sampleExportJson());
    // The explicit length of 3 keeps the NUL and the b; built from the bare literal, the text
    // would end after the a.
    p.tracks.at(0).clips.at(0).name = std::string("a\0b", 3);
    try {
        plist::BinaryPropertyListRecordWriter::write(p);
        // Reached only when the write returns normally. An exception of another type is not caught
        // below and fails the test too.
        FAIL() << "a NUL was written";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.kind(), DecodingError::Kind::notRepresentable);
        // The path uses the coded key clip_name, not the member's name, so writing reports errors
        // in the same form as decoding.
        EXPECT_EQ(e.keyPath(), "tracks[0].clips[0].clip_name");
    }
}

} // namespace
} // namespace kadro
