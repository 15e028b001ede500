/*
 * Checks the steps that turn analysed AAF files into one project and the manifest the import works
 * from: reading metadata, placing starts on the target timeline, merging tracks or keeping them
 * apart, and recording raw track indices and clip origins. Most inputs are built in memory;
 * analysed() wraps a project, and MultiAAFAssembly::assemble takes it with a plan. The corpus test
 * reads AAF files from disk and is skipped where their folder is absent.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFAssembly.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFManifestBuilder.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFMerger.h"
#include "Kadro2PanelUI/tests/MultiAAFProjectFixtures.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryTiming.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kadro {
namespace {

using testing::multiAAFProject;
using testing::TrackSpec;

// Three clips on one track and one on the other give the 2 and 4 in the expected metadata. Rate
// and length go in unchecked, so tests can pass unusable ones.
morvane::AAFSessionPayload payload(std::int64_t rate, double seconds, std::optional<double> fps = std::nullopt,
                                   std::optional<std::string> start = std::nullopt) {
    morvane::AAFSessionPayload p;
    p.info.sampleRate = rate;
    p.info.durationSeconds = seconds;
    p.info.timelineFPS = fps;
    p.info.timecodeStart = start;
    p.tracks.resize(2);
    p.tracks[0].clips.resize(3);
    p.tracks[1].clips.resize(1);
    return p;
}

TEST(MultiAAFAssembly, MetadataOfPayloads) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // None of these gives a usable length in samples. 1e15 s is finite, but at 48 kHz it makes
    // 4.8e19 samples, more than the 9.2e18 a signed 64-bit integer holds.
    for (const auto& bad : {payload(0, 10), payload(48000, 0), payload(48000, -1), payload(48000, nan),
                            payload(48000, inf), payload(48000, 1e15)})
        EXPECT_EQ(MultiAAFAssembly::metadata(bad, 7), std::nullopt) << bad.info.durationSeconds;

    // 10.5 s × 48000 = 504,000 samples. A payload without a frame rate or start timecode gets 25
    // and 00:00:00:00.
    EXPECT_EQ(MultiAAFAssembly::metadata(payload(48000, 10.5), 7),
              (MultiAAFArrangeEntry::Metadata{504000, 48000, 25, 2, 4, 7, "00:00:00:00"}));
    EXPECT_EQ(MultiAAFAssembly::metadata(payload(44100, 1, 29.97, "01:00:00;00"), 0),
              (MultiAAFArrangeEntry::Metadata{44100, 44100, 29.97, 2, 4, 0, "01:00:00;00"}));
}

TEST(MultiAAFAssembly, MetadataOfCorpusFiles) {
    const auto dir = kadro::testing::corpusDir() / "aaf/libaaf/aaf";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "corpus absent: " << dir;
    auto read = [&](const char* name) {
        auto json = morvane::NativeAAFValidator().sessionJSON(dir / name);
        return MultiAAFAssembly::metadata(decode<morvane::AAFSessionPayload>(parseJsonText(json)), 1);
    };
    const auto tc25 = read("MC_TC_25.aaf");
    ASSERT_TRUE(tc25);
    EXPECT_EQ(tc25->sampleRate, 48000);
    EXPECT_EQ(tc25->frameRate, 25);
    EXPECT_EQ(tc25->startTimecode, "01:00:00:00");
    EXPECT_GT(tc25->durationSamples, 0);
    const auto df = read("MC_TC_29.97_DF.aaf");
    ASSERT_TRUE(df);
    EXPECT_NEAR(df->frameRate, 29.97, 0.001);
    const auto pt = read("PT_WAV_External.aaf");
    ASSERT_TRUE(pt);
    EXPECT_EQ(pt->sampleRate, 44100);
    EXPECT_EQ(pt->frameRate, 30);
    EXPECT_EQ(MultiAAFArranger::samples(pt->startTimecode, *pt), 0);
    EXPECT_EQ(read("DR_Empty.aaf"), std::nullopt);
}

// The names and `original` are taken before `project` is moved from, and the raw names are then
// read from `original`. Apart from the sample rate, the metadata keeps its defaults.
MultiAAFAssembly::Analyzed analysed(Project project, std::int64_t startSample) {
    MultiAAFAssembly::Analyzed a;
    a.entry.id = Uuid::random();
    a.entry.path = "/Media/" + project.name + ".aaf";
    a.entry.name = project.name + ".aaf";
    a.entry.metadata.sampleRate = project.sampleRate;
    a.entry.startSample = startSample;
    a.original = project;
    a.classified = std::move(project);
    for (const auto& t : a.original.tracks) a.rawTrackNames.push_back(t.proToolsName);
    return a;
}

// The entry list stays empty: the entries that get assembled come from the analyses.
MultiAAFArrangePlan plan(MultiAAFImportMode mode, double fps = 25, std::int64_t rate = 48000) {
    return {{}, mode, fps, rate};
}

// At 48 kHz and 25 fps a frame is 1920 samples. 345,600,001 at 96 kHz is 172,800,000.5 at the
// target and lands on frame 90,000, sample 172,800,000; one sample past a frame goes back to it.
// 9,000,000,000 lies beyond a day and is cut to 24 hours, 86,400 × 48,000 = 4,147,200,000.
TEST(MultiAAFAssembly, StartsMoveOntoTargetFrames) {
    struct Case {
        std::int64_t start, sourceRate, target, atSource;
    };
    for (const auto& c : std::vector<Case>{{345'600'001, 96000, 172'800'000, 345'600'000},
                                           {172'801'920, 48000, 172'801'920, 172'801'920},
                                           {172'801'921, 48000, 172'801'920, 172'801'920},
                                           {9'000'000'000, 48000, 4'147'200'000, 4'147'200'000}}) {
        const auto result = MultiAAFAssembly::assemble(
            {analysed(multiAAFProject("A", c.sourceRate, {{"Dialog"}}), c.start)},
            plan(MultiAAFImportMode::preserved), CategorySettings::factory());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->manifest.entries.at(0).startSampleTarget, c.target) << c.start;
        EXPECT_EQ(result->manifest.rebaseBaseSamples, c.target) << c.start;
        EXPECT_EQ(result->project.markers.size(), 0u);
        const auto entry = analysed(multiAAFProject("A", c.sourceRate, {{"Dialog"}}), c.start).entry;
        EXPECT_EQ(MultiAAFAssembly::targetStart(entry, c.sourceRate, plan(MultiAAFImportMode::preserved)), c.target);
    }
    const auto hour = MultiAAFAssembly::assemble({analysed(multiAAFProject("A", 96000, {{"Dialog"}}), 345'600'001)},
                                                 plan(MultiAAFImportMode::preserved), CategorySettings::factory());
    EXPECT_EQ(hour->project.startTimecode, "01:00:00:00");
    EXPECT_EQ(hour->manifest.entries[0].scale, 0.5);
    EXPECT_EQ(MultiAAFAssembly::assemble({}, plan(MultiAAFImportMode::preserved), CategorySettings::factory()),
              std::nullopt);
}

// Preserved mode lists A's tracks, then B's. Consolidated mode joins the two speech tracks, so
// Boom goes into Dia and four tracks become three, ordered speech, music, effects under the
// factory settings.
TEST(MultiAAFAssembly, ConsolidatedTracksFollowTheCategoryOrderWhileTheOriginalStaysPerAAF) {
    const auto a = multiAAFProject("A", 48000, {{"Score", ClipCategory::music}, {"Dia", ClipCategory::speech}});
    const auto b = multiAAFProject("B", 48000, {{"Rain", ClipCategory::sfx}, {"Boom", ClipCategory::speech}});
    auto names = [](const Project& p) {
        std::vector<std::string> out;
        for (const auto& t : p.tracks) out.push_back(t.proToolsName);
        return out;
    };
    const std::vector<MultiAAFAssembly::Analyzed> both{analysed(a, 0), analysed(b, 480000)};
    const auto kept = MultiAAFAssembly::assemble(both, plan(MultiAAFImportMode::preserved), CategorySettings::factory());
    EXPECT_EQ(names(kept->project), (std::vector<std::string>{"Score", "Dia", "Rain", "Boom"}));
    const auto merged =
        MultiAAFAssembly::assemble(both, plan(MultiAAFImportMode::consolidated), CategorySettings::factory());
    EXPECT_EQ(names(merged->project), (std::vector<std::string>{"Dia", "Score", "Rain"}));
    EXPECT_EQ(names(merged->original), (std::vector<std::string>{"Score", "Dia", "Rain", "Boom"}));
    EXPECT_EQ(merged->manifest.importMode, MultiAAFImportMode::consolidated);
    // Placements keep the AAF's own track order: Boom is second in B, though the merged project
    // lists its track first.
    EXPECT_EQ(merged->manifest.entries.at(1).placements.at(1), (MultiAAFTrackPlacement{"Boom", "Dia", false}));
    EXPECT_EQ(merged->project.name, "Multi-AAF");
}

TEST(MultiAAFAssembly, TypedDropFrameStartLandsWithinTheImportTolerance) {
    auto arrangement = MultiAAFArranger::adding(
        {{"/Media/A.aaf", {48000 * 120, 48000, 29.97, 1, 1, 0, "00:00:00;00"}}}, false, {});
    arrangement = *MultiAAFArranger::settingStart(arrangement.entries[0].id, "00:01:00;02", arrangement);
    // 00:01:00;02 directly follows 00:00:59;29, so it names frame 1800, about 60.06 s in. Reading
    // its fields as plain seconds and frames would give a later sample.
    const auto real = TimecodeLabel::parsing("00:01:00;02")->samples(48000, 29.97);
    EXPECT_EQ(arrangement.entries[0].startSample, real);

    auto project = multiAAFProject("A", 48000, {{"Dialog"}});
    project.frameRate = 29.97;
    project.startTimecode = "00:00:00;00";
    auto item = analysed(project, arrangement.entries[0].startSample);
    const auto result = MultiAAFAssembly::assemble({item}, plan(MultiAAFImportMode::preserved, 29.97),
                                                   CategorySettings::factory());
    const auto& entry = result->manifest.entries.at(0);
    const auto timing = MultiAAFEntryTiming::of(entry, result->manifest, {29.97, true});
    // The assembled start needn't equal the real one. Only with the correction worked out for this
    // session rate does it have to, within the tolerance that comes with it.
    EXPECT_LE(std::abs(entry.startSampleTarget + timing.correction - real), timing.tolerance)
        << entry.startSampleTarget << " + " << timing.correction << " vs " << real;
}

TEST(MultiAAFManifestBuilder, RawIndicesByPositionThenName) {
    auto original = multiAAFProject("A", 48000, {{"Dialog.1"}, {"Music"}, {"FX"}, {"Nowhere"}, {"Bad index"}});
    // FX is found by its zero-based position in the raw list. Dialog.1 and Music are found by
    // name, where neither the ".1" nor the channel suffix prevents a match.
    original.tracks[2].sourceTrackIndex = 2;
    original.tracks[4].sourceTrackIndex = 9; // outside the raw list: placed by name, matching nothing
    Track video = multiAAFProject("A", 48000, {{"V1"}}).tracks[0];
    video.mediaType = MediaType::video;
    const auto videoClip = video.clips[0].clipID;
    original.clips[videoClip] = multiAAFProject("A", 48000, {{"V1"}}).clips.begin()->second;
    original.tracks.push_back(video);

    MultiAAFManifestBuilder::Input input{"/Media/A.aaf", "A.aaf", original, original,
                                         {"Dialog (Stereo)", "Music  (Mono)", "FX"}, 0};
    // Changed after the copy, so `original` stays at 48000. The expected source rate and scale can
    // therefore come only from `classified`.
    input.classified.sampleRate = 44100;
    const auto merged =
        MultiAAFMerger::merge({{input.classified, 0}}, 25, 48000, MultiAAFImportMode::preserved, "M");
    // Set up before manifest() runs, since the messages checked below come from that call.
    kadro::testing::LogCapture log;
    const auto m = MultiAAFManifestBuilder::manifest({input}, merged, 48000, 25, MultiAAFImportMode::preserved);
    const auto& e = m.entries.at(0);
    EXPECT_EQ(e.rawIndexByOriginalTrack,
              (std::map<std::string, std::int64_t>{{"Dialog.1", 0}, {"Music", 1}, {"FX", 2}}));
    EXPECT_EQ(e.originalTrackNames, (std::vector<std::string>{"Dialog.1", "Music", "FX", "Nowhere", "Bad index"}));
    EXPECT_FALSE(e.originalTrackIDs.contains("V1"));
    // The video track has no place among the track names, yet its clip still gets an origin. The
    // key is the clip's ID after the merge, looked up through the draft's idMap.
    EXPECT_EQ(e.clipOriginTrack.at(merged.drafts[0].idMap.at(videoClip)), "V1");
    EXPECT_DOUBLE_EQ(e.scale, 48000.0 / 44100.0);
    EXPECT_EQ(e.sourceSampleRate, 44100);
    EXPECT_EQ(log.messages("[Multi-AAF]", "aaf"),
              (std::vector<std::string>{
                  R"x([Multi-AAF] "A.aaf": track "Nowhere" matches no track of the AAF (["Dialog (Stereo)", "Music  (Mono)", "FX"]))x",
                  R"x([Multi-AAF] "A.aaf": track "Bad index" matches no track of the AAF (["Dialog (Stereo)", "Music  (Mono)", "FX"]))x"}));
}

// B is a copy of A with the same clip IDs, which can't both stand in one project, so B's clip gets
// a new one. Its origin is stored under that new ID, and each merged track still leads back to its
// AAF. A track without clips belongs to no entry.
TEST(MultiAAFManifestBuilder, RenewedClipIDsKeepTheirOriginsAndTracksFindTheirEntry) {
    const auto a = multiAAFProject("A", 48000, {{"Dialog"}});
    auto b = a;
    b.name = "B";
    const auto result = MultiAAFAssembly::assemble({analysed(a, 0), analysed(b, 48000)},
                                                   plan(MultiAAFImportMode::preserved), CategorySettings::factory());
    const auto& m = result->manifest;
    const auto& tracks = result->project.tracks;
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(m.entry(tracks[0]), 0);
    EXPECT_EQ(m.entry(tracks[1]), 1);
    EXPECT_NE(tracks[1].clips[0].clipID, a.tracks[0].clips[0].clipID);
    EXPECT_EQ(m.entries[1].clipOriginTrack.at(tracks[1].clips[0].clipID), "Dialog");
    Track empty;
    EXPECT_EQ(m.entry(empty), std::nullopt);

    morvane::AAFSessionPayload p;
    // Names come out by track index, not by payload position, and indices may have gaps or repeat:
    // A (0) is first, then C and D (both 2) as they were added.
    for (auto [index, name] : {std::pair{2, "C"}, {0, "A"}, {2, "D"}}) {
        p.tracks.emplace_back();
        p.tracks.back().index = index;
        p.tracks.back().name = name;
    }
    EXPECT_EQ(MultiAAFManifestBuilder::rawTrackNames(p), (std::vector<std::string>{"A", "C", "D"}));
}

} // namespace
} // namespace kadro
