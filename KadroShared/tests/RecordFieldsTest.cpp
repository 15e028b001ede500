// Every key a record's fields describe survives a round trip through JSON and through a binary
// property list, under the key names of the documents the records stand for.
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
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

#include <vector>

namespace kadro {
namespace {

using testing::RecordCase;
using testing::roundTrip;

// The rows differ in type but share one shape: roundTrip<T>() supplies the check for its record
// type, so a single loop can run them all. A new record needs only a row with its JSON and that
// call.
TEST(RecordFields, RoundTripTable) {
    // The JSON uses the literal key names of stored documents, so renaming a key in a record shows
    // up here. ProToolsSessionIdentity has two rows because its flag appears in a document only
    // when true. ImportSettings fills the category containers, while SettingsPreset gives the same
    // containers empty, one level further down. Colours such as 4279383126 exceed the signed
    // 32-bit maximum of 2147483647, so they must pass through an unsigned or wider integer.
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
    };
    // Rows run in table order and are independent of each other, so their order carries no
    // meaning.
    for (const auto& c : cases) {
        // Adds the record's name to any failure reported inside the check, which otherwise could
        // not tell which row it was given. The trace lasts until the end of the loop body, so it
        // never labels the next row.
        SCOPED_TRACE(c.record);
        // The row's text is parsed here, inside the trace, and not while the table is built.
        c.check(Json::parse(c.json));
    }
}

// Optional keys are left out when absent; a bool flag only when set.
TEST(RecordFields, AbsentOptionalsAndUnsetFlagsAreLeftOut) {
    // Whole objects are compared, so a "uid" written as null would fail just as a wrong name
    // would: an absent optional means no key.
    EXPECT_EQ(encode(AudioOutputDevice{std::nullopt, "Out"}), Json::parse(R"({"name": "Out"})"));
    // The flag here is false and must leave no "pathUnreadable" key. This is not how booleans
    // behave in general: SessionData writes its false ones too, and a default SessionData has ten
    // keys. Decoding relies on the same rule in reverse, as an identity read without the key
    // compares equal to one whose flag is false.
    EXPECT_EQ(encode(ProToolsSessionIdentity{"S", "/s.ptx", false}),
              Json::parse(R"({"name": "S", "path": "/s.ptx"})"));
}

} // namespace
} // namespace kadro
