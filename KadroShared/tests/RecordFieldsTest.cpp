// Every key a record's fields describe survives a round trip through JSON and through a binary
// property list, under the key names of the documents the records stand for.
#include "KadroShared/Core/AAF/AAFCheckResult.h"
#include "KadroShared/Core/AAF/AAFSessionPayload.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Models/Jobs/IssueItem.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Marker.h"
#include "KadroShared/Models/Settings/AudioOutputDevice.h"
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Settings/RecentAAF.h"
#include "KadroShared/Models/Settings/SessionData.h"
#include "KadroShared/Models/Settings/SettingsPreset.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kadro {
namespace {

// Same keys at every level (values may differ in number kind or date form).
::testing::AssertionResult sameKeys(const Json& expected, const Json& actual, const std::string& path = "") {
    if (expected.is_object() != actual.is_object() || expected.is_array() != actual.is_array())
        return ::testing::AssertionFailure() << "shape differs at \"" << path << "\"";
    if (expected.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key))
                return ::testing::AssertionFailure() << "key lost: " << path << "." << key;
            if (auto same = sameKeys(value, actual.at(key), path + "." + key); !same) return same;
        }
        for (const auto& [key, value] : actual.items())
            if (!expected.contains(key))
                return ::testing::AssertionFailure() << "key added: " << path << "." << key;
    }
    if (expected.is_array()) {
        if (expected.size() != actual.size())
            return ::testing::AssertionFailure() << "length differs at " << path;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (auto same = sameKeys(expected[i], actual[i], path + "[" + std::to_string(i) + "]"); !same)
                return same;
    }
    return ::testing::AssertionSuccess();
}

struct RecordCase {
    const char* record;
    const char* json; // every key the record knows, optional ones included
    std::function<void(const Json&)> check;
};

template <class T> std::function<void(const Json&)> roundTrip() {
    return [](const Json& source) {
        const T value = decode<T>(source);
        const Json encoded = encode(value);
        EXPECT_TRUE(sameKeys(source, encoded));
        EXPECT_EQ(decode<T>(encoded), value) << "JSON";
        EXPECT_EQ(decode<T>(plist::fromData(plist::toBinary(encoded))), value) << "property list";
    };
}

TEST(RecordFields, RoundTripTable) {
    const std::vector<RecordCase> cases = {
        {"AudioOutputDevice", R"({"uid": "sink-1", "name": "Studio"})", roundTrip<AudioOutputDevice>()},
        {"ProToolsPaletteCell", R"({"row": 2, "column": 7})", roundTrip<ProToolsPaletteCell>()},
        {"CategoryRowSettings",
         R"({"name": "Dialogue", "color": 4279383126, "proToolsColor": {"row": 1, "column": 8},
             "templateTrack": "DX 1", "isMonoToStereo": false})",
         roundTrip<CategoryRowSettings>()},
        {"SessionData",
         R"({"importsClipGain": false, "importsVolumeAutomation": true, "importsClipsAndMedia": false,
             "mainPlaylistOption": "overlayNewOnExisting", "audioMediaOption": "copyFromSource",
             "handleSizeMilliseconds": 2500, "videoMediaOption": "importAsOfflineSatellite",
             "timecodeMapping": "mapStartTimecode", "mappedStartTimecode": "00:59:58:00",
             "adjustsSessionStartToMatchSource": true})",
         roundTrip<SessionData>()},
        {"ImportSettings",
         R"({"categorySettings": {"order": ["music", "speech", "sfx", "unknown", "others"],
                                  "categoryRows": {"speech": {"color": 4279383126, "templateTrack": "DX"}},
                                  "bucketRows": {"fx-foley": {"name": "Steps", "isMonoToStereo": true}},
                                  "bucketOrder": {"sfx": ["fx-foley", "fx-ambience"]},
                                  "tagHome": {"fx-designed": "fx-foley"},
                                  "customBuckets": {"custom-1": "music"},
                                  "removedBuckets": ["dx-crowd-walla"]},
             "trackRenaming": "keepOriginalNames", "namingStyle": "uppercase", "colorStyle": "none",
             "createsBackup": true, "showsVideoTracks": false, "highlightsIncompleteMetadata": false,
             "chainsToNextMinute": false})",
         roundTrip<ImportSettings>()},
        {"SettingsPreset",
         R"({"name": "Feature", "settings": {"createsBackup": true, "namingStyle": "lowercase",
            "trackRenaming": "renameAll", "colorStyle": "proToolsDefault", "showsVideoTracks": true,
            "highlightsIncompleteMetadata": true, "chainsToNextMinute": true,
            "categorySettings": {"order": [], "categoryRows": {}, "bucketRows": {}, "bucketOrder": {},
                                 "tagHome": {}, "customBuckets": {}, "removedBuckets": []}}})",
         roundTrip<SettingsPreset>()},
        {"RecentAAF",
         R"({"path": "/media/reel 1.aaf", "lastOpenedAt": "2026-03-01T10:20:30Z", "trackCount": 12})",
         roundTrip<RecentAAF>()},
        {"ProToolsSessionIdentity", R"({"name": "Reel 1", "path": "/s/Reel 1.ptx", "pathUnreadable": true})",
         roundTrip<ProToolsSessionIdentity>()},
        {"ProToolsSessionIdentity (readable path)", R"({"name": "Reel 1", "path": "/s/Reel 1.ptx"})",
         roundTrip<ProToolsSessionIdentity>()},
        {"Clip",
         R"({"id": "7C9E6679-7425-40DE-944B-E07FC1F90AE7", "name": "A001_C002", "fileURL": "file:///m/a.wav",
             "mediaType": "audio", "durationSamples": 48000, "channelCount": 2, "sourceInSamples": 10,
             "sourceOutSamples": 48010, "metadata": {"Scene": "12A"}, "subcategoryID": "dx-sync-dialogue",
             "sourceAAFName": "reel1.aaf", "originalTrackName": "A1", "sourceMobID": "urn:smpte:umid:060a",
             "sourceChannel": 1, "sourceMediaName": "A001.wav"})",
         roundTrip<Clip>()},
        {"Marker", R"({"comment": "Cue 3", "positionSamples": 96000, "kind": "CommentMarker"})",
         roundTrip<Marker>()},
        {"TemplateTrack",
         R"({"name": "FX", "colorARGB": 4278190335, "kind": "folder", "parentFolder": "SFX"})",
         roundTrip<TemplateTrack>()},
        {"IssueItem", R"({"track": "A1", "clip": "Take 2", "timecode": "01:00:02:00"})",
         roundTrip<IssueItem>()},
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        c.check(Json::parse(c.json));
    }
}

// Optional keys are left out when absent; a bool flag only when set.
TEST(RecordFields, AbsentOptionalsAndUnsetFlagsAreLeftOut) {
    EXPECT_EQ(encode(AudioOutputDevice{std::nullopt, "Out"}), Json::parse(R"({"name": "Out"})"));
    EXPECT_EQ(encode(ProToolsSessionIdentity{"S", "/s.ptx", false}),
              Json::parse(R"({"name": "S", "path": "/s.ptx"})"));
    EXPECT_EQ(encode(AAFSessionPayload::Rate{}), Json::object());
}

TEST(RecordFields, RequiredKeysAreNamedWhenMissing) {
    try {
        decode<AAFSessionPayload>(Json::parse(R"({"session_info": {"sample_rate": 1}, "aaf_metadata": {},
                                                  "tracks": [], "video_tracks": []})"));
        FAIL() << "decoded without duration_seconds";
    } catch (const DecodingError& e) {
        EXPECT_NE(std::string(e.what()).find("session_info.duration_seconds"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace kadro
