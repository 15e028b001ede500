/*
 * Checks how a job, its outcome and its duration are condensed into the properties of one
 * analytics event. The helpers build steps and tracks, and each test passes them to
 * SessionProcessedReport and compares the result. Much of the table is about telling a completed,
 * a cancelled and a failed run apart by the states and messages of the steps alone.
 */
#include "Kadro2PanelDaemon/Analytics/SessionProcessedReport.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using P = SessionProcessedProperties;
using State = JobProgress::StepState;

// The message matters as much as the state: a skipped step counts as a stop by the user only
// through its text.
JobProgress::Step step(const char* id, State state, std::optional<std::string> message = std::nullopt) {
    JobProgress::Step s;
    s.id = id;
    s.state = state;
    s.message = std::move(message);
    return s;
}

Track track(const char* name, MediaType media) {
    Track t;
    t.id = EntityID<Track>{Uuid::random()};
    t.name = name;
    t.mediaType = media;
    return t;
}

TEST(SessionProcessedReport, SnakeCase) {
    const std::pair<const char*, const char*> cases[] = {{"applyingMovements", "applying_movements"},
                                                         {"importingAAFs", "importing_aafs"},
                                                         {"combiningStereo", "combining_stereo"},
                                                         {"importing", "importing"},
                                                         {"AAFImport", "aafimport"},
                                                         {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(SessionProcessedReport::snakeCase(in), out) << in;
}

TEST(SessionProcessedReport, Cases) {
    ImportJob job;
    // The video track is there to be left out: the rows below expect a track count of 2, not 3.
    job.edited.tracks = {track("V1", MediaType::video), track("DX", MediaType::audio),
                         track("MX", MediaType::audio)};
    // The variants are copied only after the tracks are set, so they share the same count of 2.
    ImportJob organise = job;
    organise.kind = ImportJob::Kind::zedizove;
    // A template path that is present but empty still gives matchTemplate; what counts is that the
    // path is set and the template's tracks are imported. The next variant has a real path without
    // the tracks and stays manual.
    ImportJob emptyTemplate = job;
    emptyTemplate.templatePath = "";
    ImportJob templateWithoutTracks = job;
    templateWithoutTracks.templatePath = "/T.ptxt";
    templateWithoutTracks.importsTemplateTracks = false;

    // A stop outranks a failure: "boom" followed by a step skipped as "Cancelled" gives cancelled,
    // yet still reports importing_aafs and one failure. A skipped step without a message gives
    // failed with no failed step named and a count of 0. With two failures the first in step order
    // is named. An empty list of steps counts as completed.
    const struct {
        const char* name;
        // A reference, so the jobs above have to outlive the table.
        const ImportJob& job;
        std::vector<JobProgress::Step> steps;
        std::size_t warnings;
        // Reported in whole units, cut and not rounded, and never below zero: 12.9 gives 12 and -3
        // gives 0.
        double duration;
        P expected;
    } cases[] = {
        {"all completed",
         job,
         {step("importing", State::completed), step("applyingMovements", State::completed)},
         2,
         12.9,
         {P::RunType::import, P::Outcome::completed, 12, std::nullopt, 0, 2, 2, P::Mode::manual}},
        {"stopped, nothing failed",
         job,
         {step("importing", State::completed),
          step("applyingMovements", State::skipped, "Stopped by the user")},
         0,
         -3,
         {P::RunType::import, P::Outcome::cancelled, 0, std::nullopt, 0, 0, 2, P::Mode::manual}},
        {"stopped part-way through the last row",
         job,
         {step("importing", State::completed),
          step("applyingMovements", State::skipped, "Stopped by the user part-way: the session holds \"A1\" (1 clip)")},
         0,
         1,
         {P::RunType::import, P::Outcome::cancelled, 1, std::nullopt, 0, 0, 2, P::Mode::manual}},
        {"stopped after a failure",
         job,
         {step("importingAAFs", State::failed, "boom"), step("combiningStereo", State::skipped, "Cancelled")},
         0,
         1,
         {P::RunType::import, P::Outcome::cancelled, 1, "importing_aafs", 1, 0, 2, P::Mode::manual}},
        {"a lone skipped step",
         organise,
         {step("importing", State::completed), step("coloringTracks", State::skipped)},
         0,
         1,
         {P::RunType::zedizove, P::Outcome::failed, 1, std::nullopt, 0, 0, 2, P::Mode::manual}},
        {"two failures",
         job,
         {step("combiningStereo", State::failed), step("coloringTracks", State::failed),
          step("applyingNames", State::completed)},
         0,
         1,
         {P::RunType::import, P::Outcome::failed, 1, "combining_stereo", 2, 0, 2, P::Mode::manual}},
        {"match_template with an empty template path",
         emptyTemplate,
         {},
         0,
         0,
         {P::RunType::import, P::Outcome::completed, 0, std::nullopt, 0, 0, 2, P::Mode::matchTemplate}},
        {"template without its tracks",
         templateWithoutTracks,
         {},
         0,
         0,
         {P::RunType::import, P::Outcome::completed, 0, std::nullopt, 0, 0, 2, P::Mode::manual}},
    };
    for (const auto& c : cases) {
        ImportOutcome outcome;
        outcome.progress.steps = c.steps;
        // Only the number of warnings reaches the report, so default-made entries are enough.
        outcome.warningDetails.resize(c.warnings);
        EXPECT_EQ(SessionProcessedReport::make(c.job, outcome, c.duration), c.expected) << c.name;
    }
}

// Both tracks are audio and would count as 2, but splitting off music alone leaves just MX in
// scope, so the count is 1.
TEST(SessionProcessedReport, TrackCountFollowsTheSplitScope) {
    ImportJob job;
    auto dx = track("DX", MediaType::audio);
    dx.category = ClipCategory::speech;
    auto mx = track("MX", MediaType::audio);
    mx.category = ClipCategory::music;
    job.edited.tracks = {dx, mx};
    job.splitCategories = std::set{ClipCategory::music};
    EXPECT_EQ(SessionProcessedReport::make(job, {}, 0).trackCount, 1);
}

} // namespace
} // namespace kadro
