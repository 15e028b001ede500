/*
 * Checks the three-tier summary made from an AAF: start, end and length, frame rates, media type
 * and status, and facts from the header. tiers() turns an object tree, a set of tracks and the
 * session facts into one JSON object, from which the tests read single keys. Where a value has
 * several possible sources, the tests give and withhold them in turn to show which one is used.
 * The media tests also write small files to the test folder, because the status depends on the
 * disk.
 */
#include "Morvane/Session/MetadataTiers.h"
#include "Morvane/tests/DocumentObject.h"
#include "Morvane/tests/SessionEngineTestFile.h"
#include <gtest/gtest.h>
#include <fstream>

namespace morvane {
namespace {

using namespace testing;
using namespace testing::engine;

// Two rates are set apart here: fps is the timecode's own rate, while num/den is the edit rate of
// the slot around it. An empty length writes no length property.
TestObject timecodeSlot(std::int64_t start, std::int64_t fps, std::uint8_t drop, std::optional<std::int64_t> length,
                        std::int32_t num = 25, std::int32_t den = 1) {
    auto tc = timecode(start, fps);
    tc.raw(0x1503, 0x82, {drop});
    if (length) tc.integer(pid::componentLength, *length);
    return slot(std::move(tc), num, den);
}

// Each pair is a start and a duration in audio samples. With the last argument true the same
// helper makes a video track.
Track audioTrack(std::vector<std::pair<std::int64_t, std::int64_t>> clips, bool video = false) {
    Track t;
    t.isVideo = video;
    for (const auto& [start, duration] : clips) {
        AAFClipParser::Clip clip;
        clip.startPosition = start;
        clip.duration = duration;
        t.clips.push_back(clip);
    }
    return t;
}

// The engine built here is given no path for the AAF, so a test that needs the AAF's folder calls
// build() itself.
Json tiers(const TestObject& root, const std::vector<Track>& tracks = {}, SessionFacts facts = {}) {
    return documentObject(MetadataTiers::build(engineFor(root), facts, tracks));
}

TEST(MetadataTiersTest, LengthFromClipsOrTimecodeSegment) {
    const auto root = fileRoot({composition({timecodeSlot(90000, 25, 0, 1500)})});
    // The last clip ends at 480000 + 960000 = 1440000 samples, which is 30 seconds at 48000 per
    // second. The clips take precedence over the segment's 1500 frames.
    const auto withClips = tiers(root, {audioTrack({{0, 48000}, {480000, 960000}})});
    EXPECT_EQ(withClips["tier_1"]["aaf_start"], "01:00:00:00");
    EXPECT_EQ(withClips["tier_1"]["aaf_end"], "01:00:30:00");
    EXPECT_EQ(withClips["tier_3"]["composition_length"], "00:00:30:00");
    EXPECT_EQ(withClips["tier_1"]["aaf_first_clip"], "01:00:00:00");

    // Without clips the timecode segment gives the length: 1500 frames at 25 per second is one
    // minute. No first clip exists, so that key is null.
    const auto without = tiers(root);
    EXPECT_EQ(without["tier_1"]["aaf_end"], "01:01:00:00");
    EXPECT_EQ(without["tier_3"]["composition_length"], "00:01:00:00");
    EXPECT_EQ(without["tier_1"]["aaf_first_clip"], nullptr);
}

TEST(MetadataTiersTest, NoTimelineFallbacks) {
    const auto got = tiers(fileRoot({}));
    EXPECT_EQ(got["tier_1"]["aaf_start"], "00:00:00:00");
    EXPECT_EQ(got["tier_1"]["aaf_end"], nullptr);
    // Without a timecode the rate falls back to 25 non-drop, but the video rate has no such
    // default and stays null.
    EXPECT_EQ(got["tier_1"]["timecode_rate"], (Json{{"fps", 25}, {"drop_frame", false}, {"label", "25 non-drop"}}));
    EXPECT_EQ(got["tier_1"]["video_rate"], (Json{{"fps", nullptr}, {"drop_frame", false}, {"label", nullptr}}));
    EXPECT_EQ(got["tier_1"]["type"], "AAF");
    // With neither links nor embedded media there is nothing to look for, so the status is
    // "unknown" and not "offline".
    EXPECT_EQ(got["tier_1"]["media_status"], "unknown");
    EXPECT_EQ(got["tier_1"]["audio_metadata"], false);
    // The whole object is compared, so adding or removing a key in this tier also fails here.
    EXPECT_EQ(got["tier_2"], (Json{{"source_software", nullptr},
                                   {"source_software_version", nullptr},
                                   {"project_type", nullptr},
                                   {"source_file_paths", nullptr},
                                   {"markers", nullptr},
                                   {"muted_clips", false}}));
    EXPECT_EQ(got["tier_3"]["session_name"], nullptr);
    EXPECT_EQ(got["tier_3"]["version_format"], nullptr);
}

TEST(MetadataTiersTest, DropFrameAndVideoRates) {
    const auto drop = tiers(fileRoot({composition({timecodeSlot(0, 30, 1, std::nullopt, 30000, 1001)})}));
    // 30000 / 1001 is 29.97003, reported as 29.97. The timecode's own rate stays 30, so the two
    // labels differ for the same slot.
    EXPECT_EQ(drop["tier_1"]["video_rate"], (Json{{"fps", 29.97}, {"drop_frame", true}, {"label", "29.97 drop-frame"}}));
    EXPECT_EQ(drop["tier_1"]["timecode_rate"]["label"], "30 drop-frame");

    // A timecode slot above 240: the picture slot's rate, snapped.
    const auto picture = slot(sequence({}, AAFWellKnownIDs::dataDefPicture), 24000, 1001);
    const auto fromPicture = tiers(fileRoot({composition({timecodeSlot(0, 24, 0, std::nullopt, 48000, 1), picture})}));
    // 24000 / 1001 is 23.97602, snapped to 23.976.
    EXPECT_EQ(fromPicture["tier_1"]["video_rate"]["fps"], 23.976);

    // No usable slot rate: a video track takes the facts' rate unsnapped.
    SessionFacts facts;
    facts.timecodeRate = 25;
    // The video track has no clips; its presence is enough for the facts' rate to be used.
    const auto fromFacts = tiers(fileRoot({}), {audioTrack({}, true)}, facts);
    // The video label keeps a decimal, "25.0", where the timecode label for the same rate says
    // "25".
    EXPECT_EQ(fromFacts["tier_1"]["video_rate"], (Json{{"fps", 25.0}, {"drop_frame", false}, {"label", "25.0 non-drop"}}));
}

TEST(MetadataTiersTest, RateHelpers) {
    // A whole rate still gets one decimal, and other rates keep the digits they need.
    const std::pair<double, std::string> labels[] = {{23.976, "23.976"}, {29.97, "29.97"}, {25, "25.0"}, {0, "0.0"}, {12.5, "12.5"}};
    for (const auto& [rate, label] : labels) EXPECT_EQ(MetadataTiers::rateLabel(rate), label);
}

TEST(MetadataTiersTest, MediaPathExistence) {
    // The space in the folder name lets the same file be tried both with a plain space and with
    // %20.
    const auto dir = std::filesystem::path(::testing::TempDir()) / "tiers media";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.wav") << "x";
    const auto existing = "file://" + (dir / "a.wav").string();
    EXPECT_TRUE(MetadataTiers::mediaPathExists(existing));
    std::string encoded = existing;
    // 11 is the length of "tiers media", the text that is swapped for its encoded form.
    encoded.replace(encoded.find("tiers media"), 11, "tiers%20media");
    EXPECT_TRUE(MetadataTiers::mediaPathExists(encoded));
    // A volume name in front of an existing path.
    EXPECT_TRUE(MetadataTiers::mediaPathExists("file:///Volume%20Name" + (dir / "a.wav").string()));
    EXPECT_FALSE(MetadataTiers::mediaPathExists("file:///nonexistent/x/a.wav"));
    // A broken escape must give a plain "does not exist", not an error.
    EXPECT_FALSE(MetadataTiers::mediaPathExists("%zz"));
}

TEST(MetadataTiersTest, MediaTypeAndStatus) {
    const auto dir = std::filesystem::path(::testing::TempDir());
    std::ofstream(dir / "present.wav") << "x";
    // Makes a source mob whose descriptor holds one locator for each URL. With no URLs the
    // descriptor is still there, which the embedded case below uses.
    auto sourceWithLocators = [](const std::vector<std::string>& urls) {
        std::vector<TestObject> locators;
        for (const auto& url : urls) locators.push_back(std::move(TestObject(aafClass(0x33)).string(0x4001, url)));
        TestObject descriptor(aafClass(0x48));
        descriptor.collection(0x2F01, locators, false, "Locator");
        return std::move(mob(AAFWellKnownIDs::sourceMob, 9, {}).strong(pid::sourceMobEssenceDescription, descriptor, "EssenceDescription"));
    };
    const auto present = (dir / "present.wav").string();
    const auto mixed = tiers(fileRoot({sourceWithLocators({present, "/nonexistent/b.wav", ""})}));
    EXPECT_EQ(mixed["tier_1"]["type"], "AAF Referenced");
    // One missing file makes the whole set offline, even though present.wav exists.
    EXPECT_EQ(mixed["tier_1"]["media_status"], "offline");
    EXPECT_EQ(mixed["tier_2"]["source_file_paths"], (Json{present, "/nonexistent/b.wav"}));
    EXPECT_EQ(mixed["tier_1"]["audio_metadata"], true);

    // A locator whose path is gone but whose file sits beside the AAF is online, as the check and the
    // extraction find it there.
    const auto beside = dir / "beside";
    std::filesystem::create_directories(beside);
    std::ofstream(beside / "moved.wav") << "x";
    // reel.aaf is not written to disk: the contents come from aafFile(), and the path tells the
    // engine which folder the AAF is in.
    const auto found = MetadataTiers::build(
        AAFSessionEngine(aafFile(fileRoot({sourceWithLocators({"file:///Volumes/Edit/Audio/moved.wav"})})),
                         beside / "reel.aaf"),
        {}, {});
    EXPECT_EQ(found.record.tier1->mediaStatus, "online");

    // One essence data object and no locators: the media is inside the AAF, so it is online
    // without a look at the disk and there are no paths to list.
    const auto embedded = tiers(fileRoot({sourceWithLocators({})}, std::nullopt, {TestObject(aafClass(0x23))}));
    EXPECT_EQ(embedded["tier_1"]["type"], "AAF Embedded");
    EXPECT_EQ(embedded["tier_1"]["media_status"], "online");
    EXPECT_EQ(embedded["tier_2"]["source_file_paths"], nullptr);
}

TEST(MetadataTiersTest, FirstClipAcrossAudioTracks) {
    // The earliest start on an audio track is 48000 samples, or one second, although it is on the
    // second track. The video track starts at 0 and must be ignored.
    const auto got = tiers(fileRoot({composition({})}), {audioTrack({{96000, 10}}), audioTrack({{48000, 10}}), audioTrack({{0, 10}}, true)});
    EXPECT_EQ(got["tier_1"]["aaf_first_clip"], "00:00:01:00");
}

TEST(MetadataTiersTest, HeaderFacts) {
    TestObject identification(aafClass(0x30));
    identification.string(pid::identificationProductName, "Editor").string(pid::identificationProductVersionString, "");
    // Rebuild the header with a version and identification.
    TestObject content(aafClass(0x18));
    // The session name is taken from the composition's 0x4402 string.
    content.collection(pid::contentStorageMobs, {std::move(composition({}).string(0x4402, "Reel 1"))}, true, "Mobs");
    TestObject header(aafClass(0x2F));
    // The version is two bytes, major then minor, so {1, 1} reads as "AAF 1.1".
    header.strong(pid::headerContent, content, "Content").raw(pid::headerVersion, 0x82, {1, 1});
    header.collection(pid::headerIdentificationList, {identification}, false, "IdentificationList");
    // The year is 16 bits, low byte first: E9 07 is 0x07E9 = 2025. Month, day, hour, minute and
    // second follow, and the last byte does not appear in the text. This last-modified stamp is
    // what fills creation_date.
    header.raw(pid::headerLastModified, 0x82, {0xE9, 0x07, 3, 4, 5, 6, 7, 0});
    const auto got = tiers(std::move(TestObject().strong(pid::rootHeader, header, "Header")));
    EXPECT_EQ(got["tier_2"]["source_software"], "Editor");
    EXPECT_EQ(got["tier_2"]["source_software_version"], "");
    EXPECT_EQ(got["tier_3"]["version_format"], "AAF 1.1");
    EXPECT_EQ(got["tier_3"]["session_name"], "Reel 1");
    EXPECT_EQ(got["tier_3"]["creation_date"], "2025-03-04 05:06:07");
}

} // namespace
} // namespace morvane
