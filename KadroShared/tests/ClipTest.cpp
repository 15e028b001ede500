/*
 * Checks how a clip is read, written, compared and hashed, working from one JSON sample with its
 * optional keys filled. Tests that alter the sample or the decoded clip work on their own copy, so
 * no state passes between them. The metadata lookup is the exception and uses clips built in
 * memory. A new clip field needs a value in the sample and a row in the list of the hash test, or
 * those tests will not cover it.
 */
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kadro {
namespace {

using testing::expectBadValuesFail;
using testing::expectDecodingFailure;
using testing::expectEachKeyRequired;

// Parses anew on each call, so callers may erase or overwrite keys freely. The source range agrees
// with the length: 480 + 96000 = 96480.
Json sampleClipJson() {
    return Json::parse(R"({
      "id": "1F0E6C5A-2B3D-4E5F-8A9B-0C1D2E3F4A5B", "name": "A001_C002",
      "fileURL": "file:///Volumes/Media/A001_C002%20mix.wav", "mediaType": "audio",
      "durationSamples": 96000, "channelCount": 2, "sourceInSamples": 480, "sourceOutSamples": 96480,
      "metadata": {"SCENE": "12", "TAKE": "3", "bext_description": "sSCENE=12"},
      "subcategoryID": "dx-sync-dialogue", "sourceAAFName": "Reel1.aaf", "originalTrackName": "A1",
      "sourceMobID": "urn:smpte:umid:060a2b34.01010105.01010f20.13000000", "sourceChannel": 1,
      "sourceMediaName": "A001_C002.wav"
    })");
}

TEST(Clip, DecodesSampleAndRoundTrips) {
    auto c = decode<Clip>(sampleClipJson());
    // The URL is kept as text with its escape: %20 does not become a space, otherwise encoding
    // could not give the sample back.
    EXPECT_EQ(c.fileURL, "file:///Volumes/Media/A001_C002%20mix.wav");
    EXPECT_EQ(c.sourceChannel, 1);
    EXPECT_EQ(c.metadata.at("TAKE"), "3");
    EXPECT_EQ(encode(c), sampleClipJson());
}

TEST(Clip, OptionalKeysLeftOutAndRequiredKeysChecked) {
    Json j = sampleClipJson();
    // These nine keys may be absent; the six in the last check of this test are required. Together
    // they make up the fifteen keys of the sample.
    for (auto key : {"fileURL", "sourceInSamples", "sourceOutSamples", "subcategoryID", "sourceAAFName",
                     "originalTrackName", "sourceMobID", "sourceChannel", "sourceMediaName"})
        j.erase(key);
    j["metadata"] = Json::object();
    // A length of zero is valid and must not be treated like a missing value.
    j["durationSamples"] = 0;
    auto c = decode<Clip>(j);
    EXPECT_FALSE(c.sourceChannel);
    EXPECT_EQ(c.durationSamples, 0);
    EXPECT_EQ(encode(c), j); // an empty metadata dictionary stays, the absent keys stay absent
    expectEachKeyRequired<Clip>(j, {"id", "name", "mediaType", "durationSamples", "channelCount", "metadata"});
}

TEST(Clip, BadValuesFail) {
    // Each row gives the place to overwrite, the bad value and the key path the error must name. A
    // plain path fails for want of a file scheme, and "%2." because an escape needs two hex
    // digits. The last number is 2^63, one more than an int64 can hold, and must be refused
    // instead of wrapped.
    expectBadValuesFail<Clip>(sampleClipJson(),
                              {{"/fileURL", "not a url", "fileURL"},
                               {"/fileURL", "/Volumes/Media/a.wav", "fileURL"},
                               {"/fileURL", "file:///a%2.wav", "fileURL"},
                               {"/mediaType", "Audio", "mediaType"},
                               {"/id", "clip-1", "id"},
                               {"/metadata", Json{{"SCENE", 12}}, "metadata.SCENE"},
                               {"/sourceChannel", "1", "sourceChannel"},
                               {"/durationSamples", 9223372036854775808.0, "durationSamples"}});
}

// Only the ends of a value are trimmed, so "12 A" keeps its inner space. A value that is all white
// space counts as missing, and the key must match in letter case.
TEST(Clip, MetadataValueTrimsAndMatchesExactly) {
    struct Case {
        std::map<std::string, std::string> metadata;
        std::optional<std::string> scene;
    };
    const Case cases[] = {
        {{{"SCENE", "  12\n"}}, "12"},
        {{{"SCENE", " \t\r\n "}}, std::nullopt},
        {{{"SCENE", "\u00A0\u300012 A\u2028"}}, "12 A"}, // Unicode spaces and line separators trimmed too
        {{{"scene", "12"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        Clip clip;
        clip.metadata = c.metadata;
        EXPECT_EQ(clip.metadataValue("SCENE"), c.scene);
    }
}

TEST(Clip, EqualityCoversMetadata) {
    auto a = decode<Clip>(sampleClipJson());
    auto b = a;
    // A copy must hash like its source, because equal clips have to meet in the same hash bucket.
    EXPECT_EQ(std::hash<Clip>{}(a), std::hash<Clip>{}(b));
    b.metadata["TAKE"] = "4";
    EXPECT_NE(a, b);
}

// The hash comes from the field table: each field on its own moves it, an empty optional differs from
// an empty text and a key from its value.
TEST(Clip, HashFollowsEveryFieldOfTheTable) {
    const auto base = decode<Clip>(sampleClipJson());
    // Each entry changes one field. Resetting fileURL and setting it to "" are separate rows, so
    // the hash has to record whether a value is present. The row that replaces the metadata uses
    // the same strings as the sample but swaps their roles, for example "TAKE" turns from a key
    // into a value; a hash that ignored position would miss that.
    const std::vector<void (*)(Clip&)> changes = {
        [](Clip& c) { c.id = EntityID<Clip>{Uuid::random()}; },
        [](Clip& c) { c.name += "x"; },
        [](Clip& c) { c.fileURL.reset(); },
        [](Clip& c) { c.fileURL = ""; },
        [](Clip& c) { c.mediaType = MediaType::video; },
        [](Clip& c) { ++c.durationSamples; },
        [](Clip& c) { ++c.channelCount; },
        [](Clip& c) { c.sourceInSamples.reset(); },
        [](Clip& c) { ++*c.sourceOutSamples; },
        [](Clip& c) { c.metadata.erase("TAKE"); },
        [](Clip& c) { c.metadata = {{"SCENE", "TAKE"}, {"3", "12"}, {"bext_description", "sSCENE=12"}}; },
        [](Clip& c) { c.subcategoryID.reset(); },
        [](Clip& c) { c.sourceAAFName = "Reel2.aaf"; },
        [](Clip& c) { c.originalTrackName = "A2"; },
        [](Clip& c) { c.sourceMobID.reset(); },
        [](Clip& c) { c.sourceChannel = 2; },
        [](Clip& c) { c.sourceMediaName = "other.wav"; },
    };
    // Starts with the hash of the unchanged clip, so insert() fails both when a change leaves the
    // hash alone and when two changes lead to the same hash.
    std::set<std::size_t> seen{std::hash<Clip>{}(base)};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Starts again from the base clip, so the changes do not add up and a failing index points
        // to one field.
        Clip changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << i;
        EXPECT_TRUE(seen.insert(std::hash<Clip>{}(changed)).second) << "change " << i;
    }
}

} // namespace
} // namespace kadro
