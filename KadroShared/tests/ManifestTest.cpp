/*
 * Checks how a multi-AAF manifest is read from JSON, written back and queried. One hand-written
 * document feeds the coding tests: it is decoded and encoded again, stripped of its keys or given
 * bad values, and the helpers from RecordChecks take the key path at which decoding has to fail.
 * The last two tests work on values in memory, one for the lookup of a clip's origin and one for
 * the map from original to merged tracks.
 */
#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectBadValuesFail;
using testing::expectDecodingFailure;
using testing::expectEachKeyRequired;
using testing::kClipID;

// Both tracks merge into "DX 1" with A1 as the carrier, and originalTrackIDs lists A1 alone, so a
// track without an ID has to decode too. The rebase value is one hour in samples, 3600 x 48000 =
// 172800000, which agrees with the start timecode.
Json sampleManifestJson() {
    return Json::parse(R"({
      "entries": [{
        "path": "/Volumes/Edit/Reel1.aaf", "name": "Reel 1", "startSampleTarget": 0, "sourceSampleRate": 48000,
        "scale": 1.0, "frameRate": 25.0, "startTimecode": "01:00:00:00",
        "originalTrackNames": ["A1", "A2"],
        "originalTrackIDs": {"A1": "6BA7B810-9DAD-11D1-80B4-00C04FD430C8"},
        "rawTrackNames": ["A1", "A2"], "rawIndexByOriginalTrack": {"A1": 0, "A2": 1},
        "placements": [{"classifiedTrackName": "A1", "mergedTrackName": "DX 1", "isCarrier": true},
                       {"classifiedTrackName": "A2", "mergedTrackName": "DX 1", "isCarrier": false}],
        "clipOriginTrack": {"1F0E6C5A-2B3D-4E5F-8A9B-0C1D2E3F4A5B": "A1"}
      }],
      "targetSampleRate": 48000, "targetFrameRate": 25.0, "rebaseBaseSamples": 172800000,
      "importMode": "consolidated"
    })");
}

// Comparing against the whole document, not single fields, also catches a key that is dropped,
// added or renamed when encoding.
TEST(MultiAAFManifest, DecodesSampleAndRoundTrips) {
    auto m = decode<MultiAAFManifest>(sampleManifestJson());
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_EQ(m.entries[0].rawIndexByOriginalTrack.at("A2"), 1);
    EXPECT_EQ(encode(m), sampleManifestJson());

    MultiAAFManifest empty{.entries = {}, .targetSampleRate = 48000, .targetFrameRate = 23.976,
                           .rebaseBaseSamples = 0, .importMode = MultiAAFImportMode::preserved};
    EXPECT_EQ(decode<MultiAAFManifest>(encode(empty)), empty);
    EXPECT_FALSE(empty.origin(decode<EntityID<Clip>>(Json(kClipID))));
}

// The nested records are cut out of the sample and tested alone, so their key names are given
// relative to the record itself.
TEST(MultiAAFManifest, EveryMemberRequired) {
    Json j = sampleManifestJson();
    expectEachKeyRequired<MultiAAFManifest>(
        j, {"entries", "targetSampleRate", "targetFrameRate", "rebaseBaseSamples", "importMode"});
    expectEachKeyRequired<MultiAAFManifestEntry>(
        j["entries"][0], {"path", "name", "startSampleTarget", "sourceSampleRate", "scale", "frameRate",
                          "startTimecode", "originalTrackNames", "originalTrackIDs", "rawTrackNames",
                          "rawIndexByOriginalTrack", "placements", "clipOriginTrack"});
    expectEachKeyRequired<MultiAAFTrackPlacement>(j["entries"][0]["placements"][0],
                                                  {"classifiedTrackName", "mergedTrackName", "isCarrier"});
}

TEST(MultiAAFManifest, BadValuesFail) {
    // A row holds the JSON pointer of the value to replace, the bad value, and the path the error
    // must name. For maps the path ends in the map key: "clip-1" is no UUID, so the failure is
    // reported at the key.
    expectBadValuesFail<MultiAAFManifest>(
        sampleManifestJson(),
        {{"/importMode", "Consolidated", "importMode"},
         {"/entries/0/clipOriginTrack", Json{{"clip-1", "A1"}}, "entries[0].clipOriginTrack.clip-1"},
         {"/entries/0/originalTrackIDs/A1", "A1", "entries[0].originalTrackIDs.A1"},
         {"/entries/0/placements/0/isCarrier", "true", "entries[0].placements[0].isCarrier"}});
}

// After the insert and the push the clip is held by entry 1 as "A1" and by entry 2 as "B7". The
// result carries the index in the full list, so the empty entry at 0 still counts.
TEST(MultiAAFManifest, OriginTakesTheFirstEntryHoldingTheClip) {
    auto m = decode<MultiAAFManifest>(sampleManifestJson());
    auto clip = decode<EntityID<Clip>>(Json(kClipID));
    MultiAAFManifestEntry second = m.entries[0];
    second.clipOriginTrack[clip] = "B7";
    m.entries.insert(m.entries.begin(), MultiAAFManifestEntry{}); // an entry without clips is passed over
    m.entries.push_back(second);
    auto origin = m.origin(clip);
    ASSERT_TRUE(origin);
    EXPECT_EQ(*origin, (MultiAAFManifest::ClipOrigin{1, "A1"}));
}

// The map goes from classified to merged name. A1 is placed twice, so "DX 3" replaces "DX 1",
// while A2 keeps its one target.
TEST(MultiAAFManifest, TwinMapLaterPlacementWins) {
    MultiAAFManifestEntry e;
    e.placements = {{"A1", "DX 1", true}, {"A2", "DX 2", true}, {"A1", "DX 3", false}};
    EXPECT_EQ(e.twinByOriginalTrack(), (std::map<std::string, std::string>{{"A1", "DX 3"}, {"A2", "DX 2"}}));
    // Turning each carrier flag round and getting the same map shows that the flag plays no part
    // in which placement wins.
    for (auto& p : e.placements) p.isCarrier = !p.isCarrier;
    EXPECT_EQ(e.twinByOriginalTrack(), (std::map<std::string, std::string>{{"A1", "DX 3"}, {"A2", "DX 2"}}));
}

} // namespace
} // namespace kadro
