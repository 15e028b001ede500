// A reel chained after a 20-minute reel from 01:00:00:00: the arrangement shows the session's label for
// the point where the reel before it ends, and the import places it there, at whole rates, at 23.976
// and 29.97 (label seconds of 1.001 s) and at 29.97 drop-frame. Non-drop 29.97 reels in a drop-frame
// session are offered and typed only at labels that exist there, and land on them with their markers.
// The frame arithmetic here is the test's.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFAssembly.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEntryRowModel.h"
#include "KadroApp/AAF/MorvaneTrackRenamer.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryTiming.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFImportPlanner.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFLabelPositions.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFMovements.h"
#include "KadroApp/Pipeline/Steps/ImportMultiAAFStep.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace kadro {
namespace {

using namespace std::chrono_literals;
using LinkMode = MultiAAFArrangeEntry::LinkMode;

constexpr std::int64_t kRate = 48000;

struct ChainRate {
    const char* name;
    std::int64_t nominal;  // label frames per label second
    std::int64_t num, den; // real frames per second, num / den
    bool dropFrame;

    double fps() const { return static_cast<double>(num) / static_cast<double>(den); }
    const char* startLabel() const { return dropFrame ? "01:00:00;00" : "01:00:00:00"; }
    // The frame 01:00:00:00 names: drop-frame labels leave out two numbers each minute but every tenth.
    std::int64_t startFrame() const { return dropFrame ? 3600 * 30 - 2 * (60 - 6) : 3600 * nominal; }
    // The first sample of frame k.
    std::int64_t frameStart(std::int64_t k) const { return (k * kRate * den + num - 1) / num; }
    // The frame holding the end of `duration` samples from the start frame's first sample, and that end
    // times `num` (exact).
    std::int64_t frameHoldingEnd(std::int64_t duration) const {
        return (startFrame() * kRate * den + duration * num) / (kRate * den);
    }
    std::int64_t endTimesNum(std::int64_t duration) const { return startFrame() * kRate * den + duration * num; }
    // The label of frame k.
    std::string label(std::int64_t k) const {
        if (dropFrame) {
            const auto tens = k / 17982, rest = k % 17982;
            k += 18 * tens + (rest > 1 ? 2 * ((rest - 2) / 1798) : 0);
        }
        char text[32];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld%c%02lld", static_cast<long long>(k / (3600 * nominal)),
                      static_cast<long long>(k / (60 * nominal) % 60), static_cast<long long>(k / nominal % 60),
                      dropFrame ? ';' : ':', static_cast<long long>(k % nominal));
        return text;
    }
};

void PrintTo(const ChainRate& r, std::ostream* os) { *os << r.name; }

MultiAAFArrangeEntry::Metadata reelOf(const ChainRate& r, std::int64_t duration) {
    return {duration, kRate, r.fps(), 1, 1, 1000, r.startLabel()};
}

// An analysed reel holding one clip per (name, start, length) on "Dialog".
MultiAAFAssembly::Analyzed analysedReel(const MultiAAFArrangeEntry& entry, const ChainRate& r,
                                        const std::vector<std::tuple<std::string, std::int64_t, std::int64_t>>& clips) {
    Project p;
    p.name = entry.name;
    p.sampleRate = kRate;
    p.frameRate = r.fps();
    p.startTimecode = r.startLabel();
    p.durationSamples = entry.metadata.durationSamples;
    Track t;
    t.id = EntityID<Track>{Uuid::random()};
    t.name = t.proToolsName = "Dialog";
    for (const auto& [name, start, length] : clips) {
        Clip c;
        c.id = EntityID<Clip>{Uuid::random()};
        c.name = name;
        c.durationSamples = length;
        t.clips.push_back({c.id, start});
        p.clips[c.id] = c;
    }
    p.tracks.push_back(t);
    return {entry, p, p, {"Dialog"}};
}

MultiAAFArrangement twoReels(const ChainRate& r, std::int64_t duration, const std::string& folder = "/Media",
                             bool snap = false, const MultiAAFArrangement& to = {}) {
    return MultiAAFArranger::adding(
        {{folder + "/Reel1.aaf", reelOf(r, duration)}, {folder + "/Reel2.aaf", reelOf(r, duration)}}, snap,
        to);
}

constexpr ChainRate ntsc{"Ntsc2997", 30, 30000, 1001, false};
constexpr ChainRate ntscDrop{"Ntsc2997Drop", 30, 30000, 1001, true};

// An empty arrangement over a session at 29.97 drop frame starting at 01:00:00;00.
MultiAAFArrangement dropFrameSession() {
    MultiAAFArrangement a;
    a.sessionStartTimecode = "01:00:00;00";
    return a;
}

// The first drop-frame frame at or after `sample` that starts a label minute (;00 at tenth minutes, else
// ;02).
std::int64_t dropFrameMinuteAtOrAfter(std::int64_t sample) {
    std::int64_t k = sample * ntscDrop.num / (kRate * ntscDrop.den);
    while (ntscDrop.frameStart(k) < sample)
        ++k;
    for (std::int64_t minute = 0;; ++minute) {
        const auto first = minute * 1800 + (minute % 10 ? 2 : 0) - 2 * (minute - minute / 10);
        if (first >= k) return first;
    }
}

std::string startText(const MultiAAFArrangeEntry& e) {
    return MultiAAFEntryRowModel{e, 1, {}}.startText();
}

TEST(MultiAAFDropFrameSession, OffersAndTakesOnlyLabelsThatExistThere) {
    constexpr std::int64_t reel = 21 * 60 * kRate; // ends on 01:20:59;28, a label real minutes reach
    const auto plain = twoReels(ntsc, reel, "/Media", false, dropFrameSession());
    ASSERT_TRUE(plain.entries.at(0).dropFrame && plain.entries.at(1).dropFrame);
    EXPECT_EQ(startText(plain.entries[0]), "01:00:00;00");
    const auto end = ntscDrop.frameHoldingEnd(reel); // counted from 01:00:00;00's frame
    EXPECT_EQ(startText(plain.entries[1]), ntscDrop.label(end)) << "not the real minute's 01:21:00:00";
    EXPECT_EQ((MultiAAFEntryRowModel{plain.entries[0], 1, {}}.frameRateText()), "29.97")
        << "the AAF's own rate";

    // Whole minutes at drop frame start at ;02 (;00 every tenth): 01:22:00;02, not 01:22:00:00.
    const auto snapped = twoReels(ntsc, reel + kRate, "/Media", true, dropFrameSession());
    const auto minute = dropFrameMinuteAtOrAfter(plain.entries[0].startSample + reel + kRate);
    EXPECT_EQ(startText(snapped.entries[1]), ntscDrop.label(minute));
    EXPECT_NEAR(snapped.entries[1].startSample, ntscDrop.frameStart(minute), 1);

    // Typed labels count drop frame; one the count skips is refused.
    const auto id = plain.entries[1].id;
    EXPECT_FALSE(MultiAAFArranger::settingStart(id, "01:21:00:00", plain));
    EXPECT_FALSE(MultiAAFArranger::settingStart(id, "01:21:00;01", plain));
    const auto typed = MultiAAFArranger::settingStart(id, "01:30:00:00", plain);
    ASSERT_TRUE(typed);
    EXPECT_EQ(startText(typed->entries[1]), "01:30:00;00");
    EXPECT_NEAR(typed->entries[1].startSample, ntscDrop.frameStart(90 * 1800 - 2 * 81), 1);

    // A session start that arrives after the files counts them anew.
    const auto before = twoReels(ntsc, reel);
    EXPECT_EQ(startText(before.entries[1]), ntsc.label(ntsc.frameHoldingEnd(reel)))
        << "a non-drop session's label";
    const auto counted = MultiAAFArranger::counting(before.entries, "01:00:00;00");
    EXPECT_EQ(startText(MultiAAFArranger::relinked(counted, false).at(1)), ntscDrop.label(end));
}

class MultiAAFChainedReel : public ::testing::TestWithParam<ChainRate> {};

TEST_P(MultiAAFChainedReel, StartsAtTheSessionLabelWhereTheReelBeforeEnds) {
    const auto& r = GetParam();
    constexpr std::int64_t reel = 20 * 60 * kRate;
    const auto a = twoReels(r, reel);
    ASSERT_EQ(a.entries.at(1).linkMode, LinkMode::chain);
    const auto end = r.frameHoldingEnd(reel);
    EXPECT_EQ((MultiAAFEntryRowModel{a.entries[0], 1, {}}.startText()), r.startLabel());
    EXPECT_EQ((MultiAAFEntryRowModel{a.entries[1], 2, {}}.startText()), r.label(end));
    EXPECT_TRUE(a.overlapsByEntryID().empty());

    const auto result =
        MultiAAFAssembly::assemble({analysedReel(a.entries[0], r, {{"r1", 0, kRate}}), analysedReel(a.entries[1], r, {{"r2", 0, kRate}})},
                                   {a.entries, MultiAAFImportMode::preserved, r.fps(), kRate}, CategorySettings::factory());
    ASSERT_TRUE(result);
    // The preview lays the chained reel where the reel before it ends, within the frame holding that end
    // (read as real time, its label's fields put it 1.2 s inside the reel before at 23.976).
    std::map<std::string, std::int64_t> previewed;
    for (const auto& t : result->project.tracks)
        for (const auto& c : t.clips)
            previewed[result->project.clips.at(c.clipID).name] = c.startSample;
    const auto apart = previewed.at("r2") - previewed.at("r1");
    EXPECT_LE(apart, reel);
    EXPECT_GT(apart, reel - r.frameStart(1)) << "inside the reel before by " << reel - apart << " samples";
    EXPECT_EQ(result->project.startTimecode, r.startLabel());

    // The import counts the positions the job hands it as the daemon reads them.
    ImportJob job;
    job.kind = ImportJob::Kind::multiAAF;
    job.edited = result->project;
    job.multiAAFManifest = result->manifest;
    const auto counted = MultiAAFLabelPositions::counted(job);
    const auto& m = *counted.multiAAFManifest;
    MultiAAFNamePool pool;
    const auto shared = MultiAAFImportPlanner::sharedMergedTrackNames(m.entries);
    std::vector<std::int64_t> placed;
    for (std::int64_t i = 0; i < 2; ++i) {
        const auto& entry = m.entries[std::size_t(i)];
        const auto targets =
            MultiAAFMovements::stagedTrackTargets(counted.edited, m, i, MultiAAFImportPlanner::plan(entry, pool, shared));
        ASSERT_EQ(targets.size(), 1u);
        placed.push_back(targets.begin()->second +
                         MultiAAFEntryTiming::of(entry, m, {r.fps(), r.dropFrame}).correction);
    }
    // Within a few samples of each frame's first sample (the label clock holds frames of whole samples).
    EXPECT_NEAR(placed[0], r.frameStart(r.startFrame()), 1);
    EXPECT_GE(placed[1], r.frameStart(end));
    EXPECT_LE(placed[1] * r.num, r.endTimesNum(reel)) << "after the reel's end";
    // A job counted already (as its journal keeps it) moves no further when counted again.
    const auto again = MultiAAFLabelPositions::counted(counted);
    EXPECT_EQ(again.edited, counted.edited);
    EXPECT_EQ(again.multiAAFManifest, counted.multiAAFManifest);
}

INSTANTIATE_TEST_SUITE_P(Rates, MultiAAFChainedReel,
                         ::testing::Values(ChainRate{"Film23976", 24, 24000, 1001, false},
                                           ChainRate{"Film24", 24, 24, 1, false}, ChainRate{"Pal25", 25, 25, 1, false},
                                           ChainRate{"Ntsc2997", 30, 30000, 1001, false},
                                           ChainRate{"Ntsc2997Drop", 30, 30000, 1001, true}),
                         [](const ::testing::TestParamInfo<ChainRate>& info) { return std::string(info.param.name); });

// The import over the stand-in at 23.976: a reel of whole frames ends on a frame, so the chained reel's
// first clip lands on the sample where the reel's last clip ends.
class MultiAAFChainedReelStandIn : public testing::LiveSessionFixture {
protected:
    static constexpr ChainRate film{"Film23976", 24, 24000, 1001, false};

    morvane::fixtures::WrittenFixture write(const std::string& name,
                                            std::vector<morvane::fixtures::ScenarioClip> clips) {
        morvane::fixtures::FixtureScenario s;
        s.name = name;
        s.sampleRate = kRate;
        s.rate = {24, false, true};
        s.startFrames = film.startFrame();
        s.tracks = {{"Dialog", std::move(clips)}};
        return morvane::fixtures::FixtureWriter::write(s, scratch.path());
    }
    static morvane::fixtures::ScenarioClip clip(std::string source, std::int64_t start) {
        morvane::fixtures::ScenarioClip c;
        c.source = std::move(source);
        c.start = start;
        c.length = kRate;
        return c;
    }
    std::optional<standin::StandInClip> landed(const std::string& name) {
        for (const auto& c : session().clips)
            if (c.name == name) return c;
        return std::nullopt;
    }

    void landsChained(bool olderPanel);

    kadro::testing::ScratchFolder scratch;
};

// Non-drop 29.97 reels into a 29.97 drop-frame session, the second chained and snapped to a minute: it
// lands on the minute's first label (01:22:00;02), its marker beside it, and no marker is refused.
TEST_F(MultiAAFChainedReelStandIn, ADropFrameSessionPlacesTheChainedReelAndItsMarkerOnTheLabel) {
    constexpr std::int64_t reel = 7552 * 8008; // whole frames at 29.97, just under 21 minutes
    const auto writeNtsc = [&](const std::string& name, std::vector<morvane::fixtures::ScenarioClip> clips) {
        morvane::fixtures::FixtureScenario s;
        s.name = name;
        s.sampleRate = kRate;
        s.rate = morvane::fixtures::FixtureFrameRate::ndf2997();
        s.startFrames = ntsc.startFrame();
        s.tracks = {{"Dialog", std::move(clips)}};
        return morvane::fixtures::FixtureWriter::write(s, scratch.path());
    };
    const auto one = writeNtsc("Reel1", {clip("d1_first.wav", 0)});
    const auto two = writeNtsc("Reel2", {clip("d2_first.wav", 0)});
    const auto a = twoReels(ntsc, reel, scratch.path().string(), true, dropFrameSession());
    const auto minute = dropFrameMinuteAtOrAfter(a.entries[0].startSample + reel);
    ASSERT_EQ(startText(a.entries[1]), ntscDrop.label(minute));
    const auto sidecar = [&](const morvane::fixtures::WrittenFixture& f) {
        std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> clips;
        for (const auto& c : f.sidecar.track("Dialog").clips)
            clips.emplace_back(c.name, c.start, c.end - c.start);
        return clips;
    };
    const auto result = MultiAAFAssembly::assemble(
        {analysedReel(a.entries[0], ntsc, sidecar(one)), analysedReel(a.entries[1], ntsc, sidecar(two))},
        {a.entries, MultiAAFImportMode::preserved, ntsc.fps(), kRate}, CategorySettings::factory());
    ASSERT_TRUE(result);
    ImportJob job;
    job.kind = ImportJob::Kind::multiAAF;
    job.original = job.edited = result->project;
    job.multiAAFManifest = result->manifest;

    const auto sessionStart = ntscDrop.frameStart(107892 - 10 * 30);
    openSession([&](standin::StandInSession& s) {
        s.timecodeRate = {30, true, true};
        s.start = sessionStart;
        s.positionsFromTimecodeZero = true;
    });
    auto live = facadeWithPatientImports();
    ImportRunContext context(
        job, *live, [](ImportRow, const std::string&) {}, clock);
    context.currentRow = ImportRow::importingAAFs;
    ImportMultiAAFStep step("ImportMultiAAF", ImportRow::importingAAFs, ImportFailurePolicy::stopsImport,
                            std::make_shared<MorvaneTrackRenamer>(), 5s);
    run(step.run(context));

    const auto chained = landed(two.sidecar.track("Dialog").clips.front().name);
    ASSERT_TRUE(chained);
    EXPECT_NEAR(chained->start + sessionStart, ntscDrop.frameStart(minute), 1);
    const auto& locations = session().memoryLocations;
    const auto marker =
        std::find_if(locations.begin(), locations.end(), [](const auto& m) { return m.name == "Reel2"; });
    ASSERT_NE(marker, locations.end()) << "the chained reel's marker";
    EXPECT_EQ(marker->start, chained->start);
    EXPECT_TRUE(context.warningDetails.empty()) << context.warningDetails.front().message;
}

// The job as a newer panel sends it (each reel where the host places its label), or as an older one did
// (the labels' fields read as samples, no real starts): the import lands both alike.
void MultiAAFChainedReelStandIn::landsChained(bool olderPanel) {
    constexpr std::int64_t reel = 28771 * 2002; // whole frames, just under 20 minutes
    const auto one = write("Reel1", {clip("r1_first.wav", 0), clip("r1_last.wav", reel - kRate)});
    const auto two = write("Reel2", {clip("r2_first.wav", 0)});
    const auto a = twoReels(film, reel, scratch.path().string());
    const auto& sidecar = [&](const morvane::fixtures::WrittenFixture& f) {
        std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> clips;
        for (const auto& c : f.sidecar.track("Dialog").clips) clips.emplace_back(c.name, c.start, c.end - c.start);
        return clips;
    };
    const auto result = MultiAAFAssembly::assemble(
        {analysedReel(a.entries[0], film, sidecar(one)), analysedReel(a.entries[1], film, sidecar(two))},
        {a.entries, MultiAAFImportMode::preserved, film.fps(), kRate}, CategorySettings::factory());
    ASSERT_TRUE(result);
    ImportJob job;
    job.kind = ImportJob::Kind::multiAAF;
    job.original = job.edited = result->project;
    job.multiAAFManifest = result->manifest;
    if (olderPanel) {
        job = MultiAAFLabelPositions::counted(std::move(job));
        for (auto& e : job.multiAAFManifest->entries)
            e.startSampleReal.reset();
        job.original = job.edited;
    }

    const auto sessionStart = film.frameStart(film.startFrame() - 10 * 24);
    openSession([&](standin::StandInSession& s) {
        s.timecodeRate = {24, true, false};
        s.start = sessionStart;
        s.positionsFromTimecodeZero = true;
    });
    auto live = facadeWithPatientImports();
    ImportRunContext context(job, *live, [](ImportRow, const std::string&) {}, clock);
    context.currentRow = ImportRow::importingAAFs;
    ImportMultiAAFStep step("ImportMultiAAF", ImportRow::importingAAFs, ImportFailurePolicy::stopsImport,
                            std::make_shared<MorvaneTrackRenamer>(), 5s);
    run(step.run(context));

    const auto first = landed(one.sidecar.track("Dialog").clips.front().name);
    const auto last = landed(one.sidecar.track("Dialog").clips.back().name);
    const auto chained = landed(two.sidecar.track("Dialog").clips.front().name);
    ASSERT_TRUE(first && last && chained) << ::testing::PrintToString(session().clips.size());
    EXPECT_EQ(first->start + sessionStart, film.frameStart(film.startFrame()));
    EXPECT_EQ(last->end() + sessionStart, film.frameStart(film.startFrame()) + reel);
    EXPECT_EQ(chained->start, last->end());
}

TEST_F(MultiAAFChainedReelStandIn, TheChainedReelLandsWhereTheReelBeforeEnds) {
    landsChained(false);
}

TEST_F(MultiAAFChainedReelStandIn, AnOlderPanelsLabelPositionsLandAlike) {
    landsChained(true);
}

} // namespace
} // namespace kadro
