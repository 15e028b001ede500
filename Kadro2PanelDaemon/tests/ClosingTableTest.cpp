// The session a sound editor gets from corpus AAFs, run by the daemon program over the stand-in: a
// single-AAF job (or a multi-AAF job of two AAFs one after the other) into an empty session, then an
// organise job over the result. For each, the session's tracks after the job (name, category, colour,
// width, folder, clips per channel), the job's wall time, its rows' times, and the longest pauses
// between its scripting calls with the call that ended each. Each case writes its section to
// "closing-table/<source>.md" under the build folder.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/MultiAAFRoadJob.h"
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"
#include "Kadro2PanelDaemon/tests/support/SessionProject.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LabelTestName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <tuple>

namespace kadro::testing {
namespace build {
extern const char* const roadTableDir; // the road's tables; this one goes beside them
} // namespace build
namespace {

const ProToolsSessionIdentity closingReel{"Closing", "/Sessions/Closing/Closing.ptx"};

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// Categories by the names a project's track may bear in the session: its name or its Pro Tools name, as
// they are or in the naming style.
std::map<std::string, std::string> categoriesOf(const Project& project, const ImportSettings& settings) {
    std::map<std::string, std::string> out;
    for (const auto& t : project.tracks)
        for (const auto& name : {t.name, t.proToolsName}) {
            out.emplace(ImportSettings::apply(settings.namingStyle, name), std::string(enumText(t.category)));
            out.emplace(name, std::string(enumText(t.category)));
        }
    return out;
}

std::string tracksTable(const standin::StandInSession& session, const std::map<std::string, std::string>& categories) {
    std::ostringstream out;
    out << "| track | category | colour | width | folder | clips per channel |\n|---|---|---|---|---|---|\n";
    for (const auto& t : session.tracks) {
        std::vector<std::size_t> clips(static_cast<std::size_t>(t.channels()), 0);
        for (const auto& c : session.clips)
            if (c.track == t.name && c.channel >= 1 && c.channel <= t.channels())
                ++clips[static_cast<std::size_t>(c.channel - 1)];
        std::string perChannel;
        for (const auto n : clips)
            perChannel += (perChannel.empty() ? "" : " / ") + std::to_string(n);
        const auto category = categories.find(t.name);
        out << "| " << t.name << " | " << (category != categories.end() ? category->second : "-") << " | "
            << (t.colorIndex ? "palette " + std::to_string(*t.colorIndex) : "none") << " | "
            << (t.isFolder() ? std::string("folder") : std::string(standin::StandInTrack::width(t.format).name)) << " | "
            << (t.parent.empty() ? "-" : t.parent) << " | " << (t.isFolder() ? "-" : perChannel) << " |\n";
    }
    return out.str();
}

// Wall time, each row's state and time, warnings, and the three longest pauses between the job's
// scripting calls (the calls from `firstRequest` on).
std::string jobText(const ImportOutcome& outcome, const std::vector<standin::ReceivedRequest>& requests,
                    std::size_t firstRequest) {
    std::ostringstream out;
    const auto& progress = outcome.progress;
    const auto between = [](const Date& from, const Date& to) { return to.referenceSeconds() - from.referenceSeconds(); };
    if (progress.startedAt && progress.endedAt)
        out << "Wall time " << seconds(between(*progress.startedAt, *progress.endedAt)) << ".\n\n";
    for (const auto& step : progress.steps) {
        out << "- " << step.title << ": " << enumText(step.state);
        if (step.startedAt && step.endedAt)
            out << ", " << seconds(between(*step.startedAt, *step.endedAt));
        if (step.message) out << " (" << *step.message << ")";
        out << "\n";
    }
    for (const auto& warning : outcome.warnings())
        out << "- warning: " << warning << "\n";
    std::vector<std::pair<double, std::string>> pauses;
    for (std::size_t i = firstRequest + 1; i < requests.size(); ++i)
        pauses.emplace_back(std::chrono::duration<double>(requests[i].receivedAt - requests[i - 1].receivedAt).count(),
                            ptsl::CommandId_Name(static_cast<ptsl::CommandId>(requests[i].command)));
    std::sort(pauses.begin(), pauses.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    out << "\nLongest waits between scripting calls: ";
    for (std::size_t i = 0; i < std::min<std::size_t>(3, pauses.size()); ++i)
        out << (i ? ", " : "") << seconds(pauses[i].first) << " before " << pauses[i].second;
    out << (pauses.empty() ? "none" : "") << ".\n";
    return out.str();
}


struct ClosingSource {
    std::string label;
    std::vector<std::string> aafs;
};

void PrintTo(const ClosingSource& source, std::ostream* os) { *os << source.label; }

class ClosingTable : public ::testing::TestWithParam<ClosingSource> {};

TEST_P(ClosingTable, TheJobsSessionAndAnOrganiseOverIt) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto& source = GetParam();
    DaemonProgram daemon;
    RoadStandIn road(daemon, closingReel);
    auto client = daemon.start(900s);
    ASSERT_NE(client, nullptr);
    const ImportSettings settings;
    std::ostringstream section;
    section << "### " << source.label << "\n\n";

    auto made = corpusRoadJob(*client, source.aafs, daemon.folder.path(), source.label, settings, closingReel);
    ASSERT_FALSE(made.failure.has_value()) << *made.failure;
    const ImportJob job = std::move(made.job);

    auto requestsBefore = road.standIn.host().requests().size();
    client->command(KadroCommand::runJob, 30, job);
    const auto imported = client->answer(30).value<ImportOutcome>();
    // The session's tracks classified as the panel hands them to an organise job: their categories.
    const auto before = road.session();
    const auto project = sessionProject(before);
    const auto classified = classify(*client, 40, project, settings);
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;
    section << "Import job (" << enumText(job.kind) << "):\n\n"
            << jobText(imported, road.standIn.host().requests(), requestsBefore)
            << "\nTracks after the import (categories as the organise below classifies them):\n\n"
            << tracksTable(before, categoriesOf(classified.project, settings)) << "\n";

    ImportJob organise = organiseJob(closingReel, settings, project, classified.project);
    requestsBefore = road.standIn.host().requests().size();
    client->command(KadroCommand::runJob, 41, organise);
    const auto organised = client->answer(41).value<ImportOutcome>();
    section << "Organise over it (" << enumText(organise.kind) << "):\n\n"
            << jobText(organised, road.standIn.host().requests(), requestsBefore) << "\nTracks after organise:\n\n"
            << tracksTable(road.session(), categoriesOf(classified.project, settings)) << "\n";

    std::cout << section.str();
    const fs::path out = fs::path(build::roadTableDir).parent_path() / "closing-table" / (source.label + ".md");
    fs::create_directories(out.parent_path());
    std::ofstream(out) << section.str();

    // Organising moves no clip the import placed: a kept track the import left out of category form (the
    // host's numbered copy of a surround track) is only renamed. Organising again changes nothing at all.
    const auto after = road.session();
    const auto tracksOf = [](const standin::StandInSession& s) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& t : s.tracks)
            out.emplace_back(t.name, t.parent);
        return out;
    };
    const auto placed = [](const standin::StandInSession& s, bool withTrack) {
        std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> out;
        for (const auto& c : s.clips)
            out.emplace_back(withTrack ? c.track : c.name, c.channel, c.start);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(placed(after, false), placed(before, false));
    const auto again = classify(*client, 42, sessionProject(after), settings);
    ASSERT_FALSE(again.failure.has_value()) << *again.failure;
    organise.id = Uuid::random();
    organise.original = sessionProject(after);
    organise.edited = again.project;
    client->command(KadroCommand::runJob, 43, organise);
    const auto organisedAgain = client->answer(43).value<ImportOutcome>();
    const auto afterAgain = road.session();
    EXPECT_EQ(tracksOf(afterAgain), tracksOf(after));
    EXPECT_EQ(placed(afterAgain, true), placed(after, true));
    for (const auto* outcome : {&imported, &organised, &organisedAgain})
        for (const auto& step : outcome->progress.steps)
            EXPECT_NE(step.state, JobProgress::StepState::failed) << step.id << ": " << step.message.value_or("");
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, ClosingTable,
    ::testing::Values(ClosingSource{"LogicPro 10.7.4.5614.AAF", {"LogicPro 10.7.4.5614.AAF"}},
                      ClosingSource{"Resolve 17.4.6.aaf", {"Resolve 17.4.6.aaf"}},
                      ClosingSource{"PR_Fades.aaf + MC_Fades.aaf", {"PR_Fades.aaf", "MC_Fades.aaf"}}),
    LabelTestName{});

} // namespace
} // namespace kadro::testing
