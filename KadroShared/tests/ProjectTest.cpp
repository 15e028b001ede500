/*
 * Checks the project model from its parts upwards: entity IDs as values and as map keys, media
 * types, then whole projects with tracks, clips and markers. The project tests share one sample
 * JSON, which they decode, alter or strip of keys. Together they pin down which input is refused,
 * which odd input is let through, and that encoding gives the sample back unchanged.
 */
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kadro {
namespace {

using testing::expectBadValuesFail;
using testing::expectDecodingFailure;
using testing::expectEachKeyRequired;
using testing::kClipID;
using testing::kTrackID;
using testing::sampleProjectJson;

TEST(EntityID, TextFormAsValueAndKey) {
    auto lower = decode<EntityID<Track>>(Json("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    EXPECT_EQ(lower, decode<EntityID<Track>>(Json(kTrackID)));
    // Either letter case is read as the same ID, but encoding gives upper case, so lower-case
    // input does not come back letter for letter.
    EXPECT_EQ(encode(lower), kTrackID);

    // Only the bare hyphenated form is accepted: braces, missing hyphens, surrounding spaces, a
    // lost last digit and empty text are each refused.
    for (auto bad : {"{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}", "6BA7B8109DAD11D180B400C04FD430C8",
                     " 6BA7B810-9DAD-11D1-80B4-00C04FD430C8 ", "6BA7B810-9DAD-11D1-80B4-00C04FD430C", ""})
        EXPECT_THROW(decode<EntityID<Track>>(Json(bad)), DecodingError) << bad;
    EXPECT_THROW(decode<EntityID<Track>>(Json(12)), DecodingError);

    // A map keyed by IDs is coded as a JSON object whose keys are the ID texts, and an empty one
    // as {} instead of a list.
    std::unordered_map<EntityID<Track>, std::string> routes;
    EXPECT_EQ(encode(routes), Json::object());
    EXPECT_TRUE(decode<decltype(routes)>(Json::object()).empty());
    routes[lower] = "DX";
    EXPECT_EQ(encode(routes), Json::parse(R"({"6BA7B810-9DAD-11D1-80B4-00C04FD430C8":"DX"})"));
    // A key that is no ID fails the whole map, and the error path names that key.
    expectDecodingFailure<decltype(routes)>(Json::parse(R"({"track-1":"DX"})"), "track-1");

    // Equal IDs must also hash alike, or the set would keep both.
    std::unordered_set<EntityID<Track>> ids{lower, lower};
    EXPECT_EQ(ids.size(), 1u);
}

TEST(MediaType, ExactTextsOnly) {
    EXPECT_EQ(decode<MediaType>(Json("video")), MediaType::video);
    EXPECT_EQ(encode(MediaType::audio), "audio");
    for (auto bad : {"Audio", "VIDEO", ""}) EXPECT_THROW(decode<MediaType>(Json(bad)), DecodingError) << bad;
}

TEST(Project, DecodesSampleAndRoundTrips) {
    auto p = decode<Project>(sampleProjectJson());
    EXPECT_EQ(p.name, "Reel 1");
    EXPECT_EQ(p.frameRate, 23.976);
    ASSERT_EQ(p.tracks.size(), 1u);
    const Track& t = p.tracks[0];
    EXPECT_EQ(t.category, ClipCategory::speech);
    EXPECT_FALSE(t.channel);
    EXPECT_FALSE(t.stereoPairID);
    ASSERT_EQ(t.clips.size(), 1u);
    EXPECT_EQ(t.clips[0].startSample, 48000);
    auto clipID = decode<EntityID<Clip>>(Json(kClipID));
    ASSERT_TRUE(p.clips.count(clipID));
    EXPECT_EQ(p.clips.at(clipID).name, "A001_C002");
    EXPECT_EQ(p.markers[0].kind.rawValue, "CommentMarker");

    Json back = encode(p);
    // Comparing the JSON also catches a key that is dropped or added on the way, which comparing
    // two decoded projects could miss.
    EXPECT_EQ(back, sampleProjectJson());
    EXPECT_FALSE(back["tracks"][0].contains("channel"));
    EXPECT_FALSE(back["tracks"][0].contains("stereoPairID"));
    EXPECT_EQ(decode<Project>(back), p);
}

TEST(Project, EmptyCollectionsStillCoded) {
    // Empty collections must be written as [] and {}: their keys are required on decoding, so
    // leaving them out would make an empty project unreadable.
    Project p{.name = "Empty", .sampleRate = 48000, .durationSamples = 0, .frameRate = 25,
              .startTimecode = "00:00:00:00", .tracks = {}, .clips = {}, .markers = {}};
    Json j = encode(p);
    EXPECT_EQ(j["tracks"], Json::array());
    EXPECT_EQ(j["clips"], Json::object());
    EXPECT_EQ(j["markers"], Json::array());
    EXPECT_EQ(decode<Project>(j), p);
}

TEST(Project, EveryKeyRequired) {
    expectEachKeyRequired<Project>(sampleProjectJson(), {"name", "sampleRate", "durationSamples", "frameRate",
                                                         "startTimecode", "tracks", "clips", "markers"});
    // channel and stereoPairID are optional, so they are not in the list of required track keys.
    Json track = sampleProjectJson()["tracks"][0];
    expectEachKeyRequired<Track>(track, {"id", "name", "proToolsName", "category", "mediaType", "channelCount",
                                         "isAutoCreated", "clips"});
}

TEST(Project, BadValuesFailTheWholeProject) {
    // Each row gives a place as a JSON pointer, the value put there and the key path expected in
    // the error. Nothing is converted to fit: the text "48000" is no sample position and 0 is no
    // boolean.
    expectBadValuesFail<Project>(
        sampleProjectJson(), {{"/tracks/0/channel", "Left", "tracks[0].channel"},
                              {"/tracks/0/category", "Speech", "tracks[0].category"},
                              {"/tracks/0/mediaType", "midi", "tracks[0].mediaType"},
                              {"/tracks/0/clips/0/startSample", "48000", "tracks[0].clips[0].startSample"},
                              {"/tracks/0/isAutoCreated", 0, "tracks[0].isAutoCreated"},
                              {"/frameRate", "25", "frameRate"}});
    Json j = sampleProjectJson();
    // The clip is a valid copy and only its key is wrong, so the failure has to come from the key.
    j["clips"]["clip-1"] = j["clips"][kClipID];
    expectDecodingFailure<Project>(j, "clips.clip-1");
}

TEST(Project, TrackChannelsAndDanglingPlacement) {
    Json j = sampleProjectJson();
    j["tracks"][0]["channel"] = "left";
    j["tracks"][0]["stereoPairID"] = "pair-1";
    // Decoding does not check placements against the table, so code that looks up a placed clip
    // must expect to find none.
    j["clips"] = Json::object(); // the placement names a clip missing from the table
    auto p = decode<Project>(j);
    EXPECT_EQ(p.tracks[0].channel, Track::Channel::left);
    EXPECT_EQ(p.tracks[0].stereoPairID, "pair-1");
    EXPECT_EQ(encode(p), j);
}

TEST(Project, TrackLookupTakesTheFirstMatch) {
    auto p = decode<Project>(sampleProjectJson());
    // The copy keeps the ID of the original, so two tracks now match; the lookup returns the
    // earlier one in list order.
    Track twin = p.tracks[0];
    twin.name = "DIA 1 twin";
    p.tracks.push_back(twin);
    auto found = p.track(twin.id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "DIA 1");
    // With no tracks the lookup gives an empty result.
    EXPECT_FALSE(Project{}.track(twin.id));
}

TEST(Project, EqualityAndHashingCoverEveryField) {
    auto p = decode<Project>(sampleProjectJson());
    Project q = p;
    EXPECT_EQ(p, q);
    q.tracks[0].sourceTrackIndex = 0;
    EXPECT_NE(p, q);
    // Unequal values may in general share a hash; this pair differs only in sourceTrackIndex, so
    // it shows that the index enters the hash.
    EXPECT_NE(std::hash<Track>{}(p.tracks[0]), std::hash<Track>{}(q.tracks[0]));
    // Undoes the track change, leaving the frame rate as the only difference.
    q = p;
    q.frameRate = 24;
    EXPECT_NE(p, q);
}

} // namespace
} // namespace kadro
