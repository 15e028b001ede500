// An AAF imported with "Map start timecode to" into a session whose frames pass at another rate, run as a
// person runs it: the daemon program and the stand-in program, the shipped template's tracks on. The
// stand-in lays the clips at the mapped start plus their real-time offsets, as the host does; the job then
// puts each run of clips on the session's nearest frame, a butted clip moving with the one before it, and
// the AAF's marker lands on the clip it marks. The frames are counted here from the rates' exact fractions.
#include "Kadro2PanelDaemon/tests/support/TemplateSessionRun.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <sstream>

namespace kadro::testing {
namespace {

using morvane::fixtures::FixtureFrameRate;
using StepState = JobProgress::StepState;

constexpr std::int64_t sampleRate = 48000;

// A session's frames, counted from time code zero at its exact rate: a frame's first sample is its exact
// time rounded up.
struct SessionClock {
    std::string name; // as the stand-in takes it
    FixtureFrameRate rate;

    std::int64_t frameStart(std::int64_t frame) const {
        const std::int64_t num = rate.editRateNumerator(), den = rate.editRateDenominator();
        return (frame * sampleRate * den + num - 1) / num; // well inside 64 bits for a day of frames
    }
    // Samples from the session start to the frame of `label`.
    std::int64_t fromStart(const std::string& label, const std::string& start) const {
        return frameStart(rate.frames(label)) - frameStart(rate.frames(start));
    }
    // The frame start nearest to `sample` (from the session start), halves going later.
    std::int64_t nearest(std::int64_t sample, const std::string& start) const {
        const auto origin = rate.frames(start);
        std::int64_t best = 0;
        for (std::int64_t n = 0;; ++n) {
            const auto at = frameStart(origin + n) - frameStart(origin);
            if (std::abs(at - sample) <= std::abs(best - sample)) best = at;
            if (at > sample) return best;
        }
    }
};

struct Case {
    const char* name;
    FixtureFrameRate aaf;
    SessionClock session;
};

std::map<std::string, std::int64_t> clipStarts(const Json& dump) {
    std::map<std::string, std::int64_t> out;
    for (const auto& [track, clips] : dump.at("clips").items())
        for (const auto& clip : clips)
            out[clip.at("name").get<std::string>()] = clip.at("start").get<std::int64_t>();
    return out;
}

std::optional<std::int64_t> markerStart(const Json& dump, const std::string& name) {
    for (const auto& m : dump.at("markers"))
        if (m.at("name") == name) return m.at("start").get<std::int64_t>();
    return std::nullopt;
}

std::optional<std::string> warningStarting(const ImportOutcome& outcome, const std::string& text) {
    for (const auto& w : outcome.warnings())
        if (w.starts_with(text)) return w;
    return std::nullopt;
}

TEST(MappedStartFrames, ClipsAndTheirMarkerLandOnTheSessionsFrames) {
    const SessionClock s23{"23.976", {24, false, true}}, s24{"24", FixtureFrameRate::ndf(24)},
        s25{"25", FixtureFrameRate::ndf(25)}, s2997{"29.97", FixtureFrameRate::ndf2997()},
        s2997df{"29.97 Drop", FixtureFrameRate::df2997()};
    const std::vector<Case> cases{
        {"24 into 23.976", FixtureFrameRate::ndf(24), s23},
        {"29.97 DF into 25", FixtureFrameRate::df2997(), s25},
        {"25 into 29.97 DF", FixtureFrameRate::ndf(25), s2997df},
        {"23.976 into 29.97", {24, false, true}, s2997},
        {"29.97 into 24", FixtureFrameRate::ndf2997(), s24},
        // Drop-frame numbering alone moves no frame: nothing to put right.
        {"29.97 DF into 29.97", FixtureFrameRate::df2997(), s2997},
    };
    const std::string start = "01:00:00:00", mapped = "01:00:10:00";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateSessionRun run(c.session.name, start);
        morvane::fixtures::FixtureScenario scenario;
        scenario.name = "Mapped";
        scenario.rate = c.aaf;
        scenario.startFrames = c.aaf.frames(c.aaf.dropFrame ? "01:00:00;00" : "01:00:00:00");
        const auto at = [&](std::int64_t frame) { return c.aaf.samples(frame, sampleRate); };
        // "b" and "c" butt; "d" lies on its own.
        scenario.tracks = {{"FX",
                            {{"door.wav", "a", 0, 48000},
                             {"door.wav", "b", at(37), 24000, 48000},
                             {"door.wav", "c", at(37) + 24000, 24000, 72000},
                             {"door.wav", "d", at(250), 48000, 96000}}}};
        const auto aaf = morvane::fixtures::FixtureWriter::write(scenario, run.daemon.folder / "fixture").aaf;
        auto job = run.importJob(run.read(aaf), ImportSettings{});
        for (auto& track : job.edited.tracks)
            track.category = ClipCategory::sfx;
        // The AAF's comment marker, as the panel hands it with the project.
        job.edited.markers.push_back({"Door", at(37), {"CommentMarker"}});
        job.sessionData.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
        job.sessionData.mappedStartTimecode = mapped;
        const auto outcome = run.run(job);
        for (const auto& step : outcome.progress.steps)
            EXPECT_EQ(step.state, StepState::completed) << rowsText(outcome);

        // Where the host lays each clip: the mapped start, then its real-time offset.
        const auto base = c.session.fromStart(mapped, start);
        const auto landed = [&](std::int64_t offset) { return base + offset; };
        const bool moves = c.aaf.editRateNumerator() * c.session.rate.editRateDenominator() !=
                           c.session.rate.editRateNumerator() * c.aaf.editRateDenominator();
        const auto onFrame = [&](std::int64_t offset) {
            return moves ? c.session.nearest(landed(offset), start) : landed(offset);
        };
        const auto dump = run.dumped();
        const auto starts = clipStarts(dump);
        ASSERT_EQ(starts.size(), 4u) << dump.at("clips").dump();
        EXPECT_EQ(starts.at("a"), onFrame(0));
        EXPECT_EQ(starts.at("b"), onFrame(at(37)));
        EXPECT_EQ(starts.at("c"), starts.at("b") + 24000) << "still butted onto b";
        EXPECT_EQ(starts.at("d"), onFrame(at(250)));
        // Unmoved, a clip keeps the AAF's sample, which may lie one before the frame the marker lands on.
        const auto marker = markerStart(dump, "Door");
        ASSERT_TRUE(marker) << dump.at("markers").dump();
        EXPECT_NEAR(*marker, starts.at("b"), moves ? 0 : 1) << "the marker on the clip it marks";

        const auto said = warningStarting(outcome, "Map start timecode: ");
        if (!moves) {
            EXPECT_FALSE(said) << *said;
            continue;
        }
        std::int64_t clips = 0, largest = 0;
        for (const auto& [first, count] :
             std::vector<std::pair<std::int64_t, int>>{{0, 1}, {at(37), 2}, {at(250), 1}})
            if (const auto shift = onFrame(first) - landed(first); shift != 0) {
                clips += count;
                largest = std::max(largest, std::abs(shift));
            }
        ASSERT_TRUE(said) << rowsText(outcome);
        EXPECT_THAT(*said, ::testing::StartsWith("Map start timecode: " + std::to_string(clips) +
                                                 " clips moved onto the session\u2019s frames, by at most "));
        EXPECT_THAT(*said, ::testing::HasSubstr(" ms, " + std::to_string(largest) + " samples)"));
        const bool cBetween = c.session.nearest(starts.at("c"), start) != starts.at("c");
        EXPECT_EQ(said->find("1 of them butt onto the clip before them") != std::string::npos, cBetween)
            << *said;
    }
}

} // namespace
} // namespace kadro::testing
