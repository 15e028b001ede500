// The daemon program's import jobs over a stand-in of each host generation, printing every field and
// as protobuf's printers do (corpus AAFs, and a fixture whose plan moves a clip): each job completes,
// leaves the same session, spots clips by id where the host has the command and the plan moves clips,
// and every request and reply on the wire parses strictly into the facts file's tables for that
// generation.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/MultiAAFRoadJob.h"
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"

#include "StandIns/ProTools/StandInTesting/WireFacts.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LabelTestName.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <sstream>
#include <tuple>

namespace kadro::testing {
namespace {

const ProToolsSessionIdentity wireReel{"Wire", "/Sessions/Wire/Wire.ptx"};

struct WireJobSource {
    std::string label;
    std::vector<std::string> aafs; // corpus AAFs; none: the fixture below
    bool movesAClip = false;       // the job moves the fixture's second dialogue take onto FX
};

void PrintTo(const WireJobSource& source, std::ostream* os) {
    *os << source.label;
}

// What one run left: the tracks (name, folder) and the clip channels (track, name, channel, start).
using Placed = std::vector<std::tuple<std::string, std::string, std::int64_t, std::int64_t>>;
struct JobRun {
    std::vector<std::pair<std::string, std::string>> tracks;
    Placed clips;
    bool complete = false;
    std::size_t spots = 0, cuts = 0, clipLists = 0, calls = 0;
    bool clipListUnavailable = false; // the daemon said it could not read the clip list
    std::vector<std::string> problems;
};

JobRun runJob(const WireJobSource& source, const standin::HostProfile& profile, int g,
           const standin::testing::WireFacts& facts) {
    DaemonProgram daemon;
    RoadStandIn road(daemon, wireReel);
    road.standIn.host().setProfile(profile);
    auto client = daemon.start(900s);
    EXPECT_NE(client, nullptr);
    JobRun run;
    if (!client) return run;
    const ImportSettings settings;
    ImportJob job;
    if (source.aafs.empty()) {
        // At 25 from zero, as the fixture's clips are; its second take moved onto FX by the plan.
        road.openEmpty(wireReel, {25}, 0);
        const auto aaf =
            morvane::fixtures::FixtureWriter::write(morvane::fixtures::PipelineFixtures::dialogFXOld(), daemon.folder / "fixtures").aaf;
        const auto classified = trustReadAndClassify(*client, aaf, settings);
        EXPECT_FALSE(classified.failure.has_value()) << *classified.failure;
        job = roadJob(classified.project, settings, aaf, wireReel);
        auto& dialog = job.edited.tracks[0].clips;
        job.edited.tracks[1].clips.push_back(dialog.back());
        dialog.pop_back();
    } else {
        auto made = corpusRoadJob(*client, source.aafs, daemon.folder.path(), source.label, settings, wireReel);
        EXPECT_FALSE(made.failure.has_value()) << *made.failure;
        job = std::move(made.job);
    }
    client->command(KadroCommand::runJob, 30, job);
    const auto outcome = client->answer(30).value<ImportOutcome>();
    run.complete = !outcome.progress.hasErrors();
    for (const auto& step : outcome.progress.steps)
        if (step.state == JobProgress::StepState::failed)
            run.problems.push_back("step " + step.id + " failed: " + step.message.value_or(""));
    const auto session = road.session();
    for (const auto& t : session.tracks)
        run.tracks.emplace_back(t.name, t.parent);
    for (const auto& c : session.clips)
        run.clips.emplace_back(c.track, c.name, c.channel, c.start);
    std::sort(run.clips.begin(), run.clips.end());
    for (const auto& r : road.standIn.host().requests()) {
        ++run.calls;
        run.spots += r.command == ptsl::CId_SpotClipsByID;
        run.cuts += r.command == ptsl::CId_Cut;
        run.clipLists += r.command == ptsl::CId_GetClipList;
        const auto* command = facts.command(r.command);
        if (!command) {
            run.problems.push_back("command " + std::to_string(r.command) + " is not in the facts");
            continue;
        }
        const auto add = [&](const std::string& what, const std::vector<std::string>& found) {
            for (const auto& p : found)
                run.problems.push_back(command->name + " " + what + ": " + p);
        };
        if (command->in[g]) add("request " + r.body, facts.problems(r.body, command->request, g));
        for (const auto& reply : r.replies) {
            add("reply", facts.problems(reply.body, command->response, g));
            add("error", facts.errorProblems(reply.errorJSON, g));
        }
    }
    run.clipListUnavailable =
        (daemon.systemLog() + daemon.logText()).find("Clip List unavailable") != std::string::npos;
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
    return run;
}

class WireGenerationJobs : public ::testing::TestWithParam<WireJobSource> {};

TEST_P(WireGenerationJobs, CompleteWithTheSameSessionInEveryGenerationAndPrintStyle) {
    const auto& source = GetParam();
    if (!source.aafs.empty()) {
        KADRO_REQUIRE_CORPUS(corpus);
    }
    STANDIN_REQUIRE_WIRE_FACTS(facts);
    const std::tuple<const char*, standin::ServiceVersion, int> generations[] = {
        {"2025.10", {2025, 10, 0}, 2}, {"2025.6", {2025, 6, 0}, 1}, {"2024.10", {2024, 10, 0}, 0}};
    std::optional<JobRun> first;
    std::ostringstream table;
    table << "| " << source.label
          << " | printing | complete | same session | tracks | clips | GetClipList | clip list read | SpotClipsByID | Cut | calls | wire problems |\n"
          << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const auto& [name, version, g] : generations)
        for (const auto style : {standin::wire::PrintStyle::allFields, standin::wire::PrintStyle::printer}) {
            const std::string printing = style == standin::wire::PrintStyle::printer ? "printer" : "fields";
            SCOPED_TRACE(std::string(name) + " " + printing);
            standin::HostProfile profile;
            profile.serviceVersion = version;
            profile.printStyle = style;
            const auto run = runJob(source, profile, g, facts);
            if (!first) first = run;
            const bool same = run.tracks == first->tracks && run.clips == first->clips;
            table << "| " << name << " | " << printing << " | " << (run.complete ? "yes" : "NO") << " | "
                  << (same ? "yes" : "NO") << " | " << run.tracks.size() << " | " << run.clips.size() << " | "
                  << run.clipLists << " | " << (run.clipListUnavailable ? "NO" : "yes") << " | " << run.spots << " | " << run.cuts << " | " << run.calls << " | " << run.problems.size() << " |\n";
            EXPECT_TRUE(run.complete);
            EXPECT_TRUE(same);
            // A host with the clip list has it read, so that moved clips can go by id (runs widened over
            // fades still go by cut and paste); an older host is asked neither for it nor to spot.
            if (g == 0) {
                EXPECT_EQ(run.spots + run.clipLists, 0u);
            } else {
                EXPECT_GT(run.clipLists, 0u);
                EXPECT_FALSE(run.clipListUnavailable);
                if (source.movesAClip) {
                    EXPECT_GT(run.spots, 0u) << "the moved clip did not go by its id";
                }
            }
            for (const auto& p : run.problems)
                ADD_FAILURE() << p;
        }
    std::cout << table.str();
}

INSTANTIATE_TEST_SUITE_P(Corpus, WireGenerationJobs,
                         ::testing::Values(WireJobSource{"dialogue and FX, a take moved", {}, true},
                                           WireJobSource{"LogicPro 10.7.4.5614.AAF", {"LogicPro 10.7.4.5614.AAF"}},
                                           WireJobSource{"Resolve 17.4.6.aaf", {"Resolve 17.4.6.aaf"}},
                                           WireJobSource{"PR_Fades.aaf + MC_Fades.aaf", {"PR_Fades.aaf", "MC_Fades.aaf"}},
                                           WireJobSource{"DR_Mono_Clip_Positioning.aaf", {"DR_Mono_Clip_Positioning.aaf"}},
                                           WireJobSource{"MC_Markers.aaf", {"MC_Markers.aaf"}}),
                         LabelTestName{});

} // namespace
} // namespace kadro::testing
