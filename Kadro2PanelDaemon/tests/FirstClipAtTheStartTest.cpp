// An AAF whose first clip lies a few samples before a 24 fps session's start, run as a person runs it:
// the daemon program and the stand-in program, the shipped template's tracks on. The analysis (the
// first clip's place counted in samples) and the job agree to the sample: a clip that would land before
// the start fails the job before anything is made, one that lands on it imports. The Resolve reel (the
// corpus's "Resolve 17.4.6.aaf", 29.97 fps from 00:59:56:12) is refused first, then imported with its start
// mapped and organised: its surround tracks land at their width in their category's folder, and no
// template folder is doubled.
#include "Kadro2PanelDaemon/tests/support/TemplateSessionRun.h"

#include "KadroApp/Pipeline/FirstClipPlacement.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include "KadroShared/Testing/Corpus.h"

#include <gmock/gmock.h>

#include <iostream>
#include <sstream>

namespace kadro::testing {
namespace {

using StepState = JobProgress::StepState;

const JobProgress::Step& firstClipRow(const ImportOutcome& outcome, const std::string& id) {
    const auto& steps = outcome.progress.steps;
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s.id == id; });
    if (found == steps.end()) throw std::runtime_error("no row " + id);
    return *found;
}

// Where the analysis puts the first clip of what the daemon read, in samples from a 24 fps session's
// 01:00:00:00.
std::optional<std::int64_t> analysedOffset(const morvane::AAFSessionPayload& payload) {
    const auto first = FirstClipPlacement::earliestClip(payload);
    if (!first || !payload.info.timecodeStart || !payload.info.timelineFPS) return std::nullopt;
    return FirstClipPlacement::fromSessionStart(
        {*payload.info.timecodeStart, payload.timelineRate(), payload.info.sampleRate, *first},
        *FrameRate::of(24), "01:00:00:00");
}

std::string landedTable(const std::vector<TemplateSessionRun::Landed>& tracks);

// 00:59:56:12 of 30 fps running at 29.97 ends 172.8 samples before 3600 s: a clip 171 samples after the
// AAF's start lies one sample before a 24 fps session's 01:00:00:00, one 172 after it exactly on it.
TEST(FirstClipAtTheStart, TheAnalysisAndTheJobAgreeToTheSample) {
    for (const std::int64_t after : {171, 172}) {
        SCOPED_TRACE("the first clip " + std::to_string(after) + " samples after the AAF's start");
        TemplateSessionRun run("24", "01:00:00:00");
        morvane::fixtures::FixtureScenario scenario;
        scenario.name = "EarlyByASample";
        scenario.rate = morvane::fixtures::FixtureFrameRate::ndf2997();
        scenario.startFrames = (59 * 60 + 56) * 30 + 12;
        scenario.tracks = {{"FX", {{"door.wav", "", after, 48000}, {"door.wav", "", 96000, 48000, 48000}}}};
        const auto aaf = morvane::fixtures::FixtureWriter::write(scenario, run.daemon.folder / "fixture").aaf;
        const auto payload = run.read(aaf);
        const auto analysed = analysedOffset(payload);
        ASSERT_TRUE(analysed.has_value());
        EXPECT_EQ(*analysed, after - 172);

        auto job = run.importJob(payload, ImportSettings{});
        for (auto& track : job.edited.tracks)
            track.category = ClipCategory::sfx;
        const auto outcome = run.run(job);
        const auto tracks = run.tracks();
        if (*analysed < 0) {
            const auto& preparing = firstClipRow(outcome, "preparingTracks");
            EXPECT_EQ(preparing.state, StepState::failed) << rowsText(outcome);
            EXPECT_THAT(preparing.message.value_or(""),
                        ::testing::HasSubstr("would land 1 sample before the session start (01:00:00:00)"));
            EXPECT_THAT(preparing.message.value_or(""), ::testing::HasSubstr("Map start timecode to"));
            EXPECT_TRUE(tracks.empty()) << tracks.size() << " track(s), the first " << tracks.front().name;
            EXPECT_TRUE(run.markers().empty());
            EXPECT_THAT(run.log(), ::testing::Not(::testing::HasSubstr("[Template] Importing the template")));
        } else {
            for (const auto& step : outcome.progress.steps)
                EXPECT_EQ(step.state, StepState::completed) << rowsText(outcome);
            std::int64_t earliest = INT64_MAX;
            const auto dump = run.dumped();
            for (const auto& [track, clips] : dump.at("clips").items())
                for (const auto& clip : clips)
                    earliest = std::min(earliest, clip.at("start").get<std::int64_t>());
            EXPECT_EQ(earliest, 0) << "on the session's first sample\n" << landedTable(tracks);
            EXPECT_EQ(run.markers(), std::vector<std::string>{"EarlyByASample"});
        }
    }
}

std::vector<std::string> namesEndingSetAside(const std::vector<TemplateSessionRun::Landed>& tracks) {
    std::vector<std::string> out;
    for (const auto& t : tracks)
        if (t.name.ends_with("-zk") || t.name.find(" (template)") != std::string::npos) out.push_back(t.name);
    return out;
}

const TemplateSessionRun::Landed* landedNamed(const std::vector<TemplateSessionRun::Landed>& tracks,
                                              const std::string& name) {
    for (const auto& t : tracks)
        if (t.name == name) return &t;
    return nullptr;
}

std::string landedTable(const std::vector<TemplateSessionRun::Landed>& tracks) {
    std::ostringstream out;
    for (const auto& t : tracks) {
        out << t.name << " | " << t.kind << " | " << t.width << " | " << (t.folder.empty() ? "-" : t.folder) << " |";
        for (const auto n : t.clipsPerChannel)
            out << " " << n;
        out << "\n";
    }
    return out.str();
}

// Every surround track of the project lands at its width in the effects folder, named as planned, a clip
// on each channel.
void expectSurroundInFX(const std::vector<TemplateSessionRun::Landed>& tracks, const std::vector<std::string>& names) {
    ASSERT_EQ(names.size(), 4u);
    for (const auto& name : names) {
        const auto* landed = landedNamed(tracks, name);
        ASSERT_NE(landed, nullptr) << name << "\n" << landedTable(tracks);
        EXPECT_THAT(landed->width, ::testing::AnyOf("5.1", "7.1")) << name;
        EXPECT_EQ(landed->folder, "FX") << name << "\n" << landedTable(tracks);
        EXPECT_THAT(landed->clipsPerChannel, ::testing::Each(::testing::Gt(0u))) << name;
    }
}

TEST(FirstClipAtTheStart, TheResolveReelIsRefusedThenLandsMappedAndOrganisesIntoItsFolders) {
    KADRO_REQUIRE_CORPUS(corpus);
    TemplateSessionRun run("24", "01:00:00:00");
    const auto payload = run.read(corpus / "aaf/libaaf/aaf/Resolve 17.4.6.aaf");
    const auto analysed = analysedOffset(payload);
    ASSERT_TRUE(analysed.has_value());
    EXPECT_LT(*analysed, 0) << "the analysis says it lands before the start";

    // As the editor's panel had it: every track an effect, each an effects lane of ours in track order.
    const ImportSettings settings;
    auto job = run.importJob(payload, settings);
    int lane = 0;
    for (auto& track : job.edited.tracks) {
        track.category = ClipCategory::sfx;
        if (track.mediaType == MediaType::audio) track.name = "SFX " + std::to_string(++lane);
    }
    const auto refused = run.run(job);
    const auto& preparing = firstClipRow(refused, "preparingTracks");
    EXPECT_EQ(preparing.state, StepState::failed) << rowsText(refused);
    EXPECT_THAT(preparing.message.value_or(""),
                ::testing::HasSubstr(std::to_string(-*analysed) + " samples before the session start"));
    EXPECT_TRUE(run.tracks().empty()) << landedTable(run.tracks());
    EXPECT_TRUE(run.markers().empty());

    job.id = Uuid::random();
    job.sessionData.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
    job.sessionData.mappedStartTimecode = "01:00:00:00";
    const auto imported = run.run(job);
    for (const auto& step : imported.progress.steps)
        EXPECT_EQ(step.state, StepState::completed) << rowsText(imported);
    auto tracks = run.tracks();
    std::cout << landedTable(tracks);
    EXPECT_THAT(namesEndingSetAside(tracks), ::testing::IsEmpty());
    EXPECT_EQ(run.markers(), std::vector<std::string>{"Resolve 17.4.6"});
    std::vector<std::string> surround;
    for (const auto& t : tracks)
        if (t.width == "5.1" || t.width == "7.1") surround.push_back(t.name);
    expectSurroundInFX(tracks, surround);

    // "Use current session": what the import left, organised again.
    const auto organise = run.organiseJob(settings, [](Project& project) {
        for (auto& track : project.tracks)
            if (track.category == ClipCategory::unknown) track.category = ClipCategory::sfx;
    });
    const auto organised = run.run(organise);
    std::cout << rowsText(organised);
    for (const auto& step : organised.progress.steps)
        EXPECT_EQ(step.state, StepState::completed) << rowsText(organised);
    EXPECT_THAT(organised.warnings(), ::testing::IsEmpty());
    const auto before = tracks;
    tracks = run.tracks();
    std::cout << landedTable(tracks);
    EXPECT_THAT(namesEndingSetAside(tracks), ::testing::IsEmpty());
    expectSurroundInFX(tracks, surround);
    // What the import put in the effects folder stays there, each track at its width.
    for (const auto& was : before) {
        if (was.folder != "FX" || was.clipsPerChannel.empty()) continue;
        const auto* now = landedNamed(tracks, was.name);
        ASSERT_NE(now, nullptr) << was.name << "\n" << landedTable(tracks);
        EXPECT_EQ(now->folder, "FX") << was.name << "\n" << landedTable(tracks);
        EXPECT_EQ(now->width, was.width) << was.name;
    }
}

} // namespace
} // namespace kadro::testing
