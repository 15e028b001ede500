// AAFs of film and video rates into sessions of those rates, with the template's tracks imported first
// and without them, through the daemon program and the stand-in program started at the session's rate
// and 01:00:00:00 as a person starts it: the job ends (complete, or with a failure it names), no import
// waits on a dialog nobody answers, and where the rates agree the clips land where the AAF has them.
// These are a few cases of the whole table, which KadroApp's RateTableEndToEnd runs in-process.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadClassification.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"

#include "StandIns/ProTools/Session/TimelinePosition.h"
#include "StandIns/ProTools/StandInTesting/FrameRateCase.h"
#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace kadro::testing {
namespace {

using standin::StandInTimecodeRate;
using StepState = JobProgress::StepState;

fs::path factoryTemplate(const fs::path& into) {
    fs::create_directories(into);
    const auto copy = into / "Norvi_Template.ptx";
    fs::copy_file(fs::path(build::sourceDir) / "Kadro2PanelUI/Resources/Norvi_Template.ptx", copy);
    return copy;
}

// The settings route speech, music and effects to the template's tracks, as the factory template does.
ImportSettings templateSettings() {
    ImportSettings settings;
    settings.categorySettings = settings.categorySettings.routing(ClipCategory::speech, "Other Dx")
                                    .routing(ClipCategory::music, "MX temp")
                                    .routing(ClipCategory::sfx, "Other SFX");
    return settings;
}

struct ReadAAF {
    fs::path aaf;
    Project classified;
    std::vector<std::int64_t> clipStarts; // the scenario's, in samples from its start, sorted
};

ReadAAF writeAndClassify(quillon::testing::PanelTestClient& client, const FrameRateCase& rate,
                         const fs::path& folder, std::uint64_t& id, const ImportSettings& settings) {
    const auto scenario = morvane::fixtures::PipelineFixtures::dialogFXOld(rate.aaf);
    ReadAAF out;
    out.aaf = morvane::fixtures::FixtureWriter::write(scenario, folder / rate.label).aaf;
    for (const auto& track : scenario.tracks)
        for (const auto& clip : track.clips)
            out.clipStarts.push_back(clip.start);
    std::sort(out.clipStarts.begin(), out.clipStarts.end());
    client.command(KadroCommand::readSession, ++id, PanelPath{out.aaf.string(), true});
    const auto payload = client.answer(id).value<morvane::AAFSessionPayload>();
    client.command(KadroCommand::classify, ++id, PanelClassification{roadProject(payload), settings, Uuid::random()});
    const auto result = client.answer(id).value<ClassificationResult>();
    EXPECT_FALSE(result.failure.has_value()) << result.failure.value_or("");
    out.classified = result.project;
    return out;
}

ImportJob rateJob(const ReadAAF& read, const ImportSettings& settings, const std::optional<fs::path>& withTemplate,
                  const ProToolsSessionIdentity& reel) {
    auto job = roadJob(read.classified, settings, read.aaf, reel);
    job.importsTemplateTracks = withTemplate.has_value();
    if (withTemplate) job.templatePath = withTemplate->string();
    return job;
}

// Each row completed, or one failed with a message; never one left running or pending.
void expectEnded(const ImportOutcome& outcome, const std::string& what) {
    for (const auto& step : outcome.progress.steps) {
        EXPECT_NE(step.state, StepState::running) << what << " " << step.id;
        EXPECT_NE(step.state, StepState::pending) << what << " " << step.id;
        if (step.state == StepState::failed) {
            EXPECT_FALSE(step.message.value_or("").empty()) << what << " " << step.id;
        }
    }
    EXPECT_TRUE(outcome.progress.endedAt.has_value()) << what;
}

void expectAllCompleted(const ImportOutcome& outcome, const std::string& what) {
    for (const auto& step : outcome.progress.steps)
        EXPECT_EQ(step.state, StepState::completed) << what << " " << step.id << ": " << step.message.value_or("");
}

// The first-channel clip starts of the session's audio tracks, from the session's start, sorted.
// The same read from the stand-in program's dump.
std::vector<std::int64_t> dumpedClipStarts(const Json& dump) {
    std::vector<std::int64_t> out;
    for (const auto& [track, clips] : dump.at("clips").items())
        for (const auto& clip : clips)
            if (clip.at("channel") == 1) out.push_back(clip.at("start").get<std::int64_t>());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> dumpedFolders(const Json& dump) {
    std::vector<std::string> out;
    for (const auto& track : dump.at("tracks"))
        if (track.at("kind") == "basicFolder") out.push_back(track.at("name").get<std::string>());
    return out;
}

const std::vector<std::string> factoryFolders{"DX", "FX", "MX"};

struct ProgramCase {
    const char* label;
    std::size_t aafRate;     // index in frameRateCases()
    std::size_t sessionRate; // index in frameRateCases()
    bool withTemplate;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.label; }

class RateTablePrograms : public ::testing::TestWithParam<ProgramCase> {};

// The stand-in program started at the session's rate and 01:00:00:00, its dialogs as windows: the
// template's import at another rate raises the frame-rate alert, which the daemon answers.
TEST_P(RateTablePrograms, TheJobEndsAndTheTemplateLands) {
    const auto& c = GetParam();
    const auto& aafRate = frameRateCases()[c.aafRate];
    const auto& sessionRate = frameRateCases()[c.sessionRate];
    DaemonProgram daemon;
    const auto sessions = daemon.folder / "sessions";
    fs::create_directory(sessions);
    const auto dump = daemon.folder / "session.json";
    const auto log = daemon.folder / "standin.log";
    standin::testing::StandInProgramProcess standIn(
        daemon.folder.path(),
        {"--port", "0", "--new-session", "Reel", "--in", sessions.string(), "--time-code-rate",
         sessionRate.session.text(), "--start", "01:00:00:00", "--ui-socket-dir", (daemon.folder / "ui").string(),
         "--test-mode", "--log", log.string(), "--dump", dump.string()});
    const auto port = standIn.port();
    ASSERT_TRUE(port.has_value()) << standIn.errors();
    norvi::analytics::testing::FakeAnalyticsService analytics;
    daemon.useStandIn(*port, analytics.host());
    const auto templatePath = factoryTemplate(daemon.folder / "Templates");
    auto client = daemon.start(180s);
    ASSERT_NE(client, nullptr) << daemon.systemLog();
    client->handshake();
    client->command(KadroCommand::trust, 1, false);
    ASSERT_TRUE(client->answer(1).value<PanelTrust>().trusted);

    const auto settings = templateSettings();
    std::uint64_t id = 1;
    const auto read = writeAndClassify(*client, aafRate, daemon.folder / "aaf", id, settings);
    const ProToolsSessionIdentity reel{"Reel", (sessions / "Reel" / "Reel.ptx").string()};
    client->command(KadroCommand::runJob, ++id,
                    rateJob(read, settings, c.withTemplate ? std::optional(templatePath) : std::nullopt, reel));
    const auto outcome = client->answer(id).value<ImportOutcome>();
    expectEnded(outcome, c.label);
    const auto dumped = Json::parse(ScratchFolder::contents(dump));
    // An AAF whose first clip would land before the session's start is refused before the template comes.
    const auto& preparing = outcome.progress.steps.front();
    const bool refusedFirst = preparing.state == StepState::failed &&
                              preparing.message.value_or("").find("before the session start") != std::string::npos;
    EXPECT_EQ(dumpedFolders(dumped), c.withTemplate && !refusedFirst ? factoryFolders : std::vector<std::string>{});
    if (aafRate.session == sessionRate.session) {
        expectAllCompleted(outcome, c.label);
        EXPECT_EQ(dumpedClipStarts(dumped), read.clipStarts);
    }
    // The factory template runs at 25: at any other session rate its import raised the alert.
    const auto daemonLog = daemon.logText();
    const bool templateAlert = c.withTemplate && !refusedFirst && sessionRate.session != StandInTimecodeRate(25);
    // The AAF's own alert comes once the host took its data (an AAF landing before the session's start is
    // refused first).
    const auto imported = std::find_if(outcome.progress.steps.begin(), outcome.progress.steps.end(),
                                       [](const auto& step) { return step.id == "importing"; });
    const bool aafAlert = aafRate.session != sessionRate.session && imported != outcome.progress.steps.end() &&
                          imported->state == StepState::completed;
    std::size_t lines = 0;
    for (auto at = daemonLog.find("[PT] Answered 1 frame-rate alert(s)"); at != std::string::npos;
         at = daemonLog.find("[PT] Answered 1 frame-rate alert(s)", at + 1))
        ++lines;
    EXPECT_EQ(lines, std::size_t{templateAlert} + std::size_t{aafAlert}) << daemonLog;

    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
    standIn.signal(SIGTERM);
    EXPECT_EQ(standIn.exitStatus(), 0) << standIn.errors();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RateTablePrograms,
    ::testing::Values(ProgramCase{"Film23976IntoFilm23976WithTemplate", 0, 0, true},
                      ProgramCase{"DropFrameIntoDropFrameWithTemplate", 4, 4, true},
                      ProgramCase{"Film24Into23976WithTemplate", 1, 0, true},
                      ProgramCase{"Film23976Into24WithoutTemplate", 0, 1, false}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.label; });

} // namespace
} // namespace kadro::testing
