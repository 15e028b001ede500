// Where a multi-AAF job's clips land, run by the daemon program over the stand-in: each AAF's clips at
// its start on the merged timeline plus their own offset from the AAF's start, to the sample.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/MultiAAFRoadJob.h"
#include "Kadro2PanelDaemon/tests/support/RoadStandIn.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Testing/Corpus.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <regex>

namespace kadro::testing {
namespace {

const ProToolsSessionIdentity landingReel{"Landing", "/Sessions/Landing/Landing.ptx"};

// The clips' timeline starts, in samples, of another reader's dump of an AAF, in its order.
std::vector<std::int64_t> landingDumpStarts(const fs::path& dump) {
    std::ifstream in(dump);
    std::vector<std::int64_t> out;
    static const std::regex start(R"(Clip \(\d+\):\s+Start: (\d+))");
    for (std::string line; std::getline(in, line);)
        if (std::smatch m; std::regex_search(line, m, start)) out.push_back(std::stoll(m[1].str()));
    return out;
}

// PR_Fades, then MC_Fades (29.97 fps, its stereo clips at frames that fall between samples) a minute after
// it, into a 25 fps session: MC_Fades's clips land at its start plus their offsets as another reader
// counts them (a frame's first sample), none a sample early.
TEST(MultiAAFLanding, ClipsBetweenSamplesLandOnTheirFramesFirstSample) {
    KADRO_REQUIRE_CORPUS(corpus);
    DaemonProgram daemon;
    RoadStandIn road(daemon, landingReel);
    road.openEmpty(landingReel, standin::StandInTimecodeRate(25), 0);
    auto client = daemon.start(900s);
    ASSERT_NE(client, nullptr);
    const ImportSettings settings;
    client->handshake();
    client->command(KadroCommand::trust, 1, false);
    (void)client->answer(1);
    std::vector<Reading> readings;
    const auto classified = readClassifyAndMerge(*client, {"PR_Fades.aaf", "MC_Fades.aaf"}, daemon.folder.path(),
                                                 "Two reels", settings, readings);
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;
    const auto job = multiAAFJob(readings, classified.project, settings, landingReel);
    client->command(KadroCommand::runJob, 30, job);
    const auto outcome = client->answer(30).value<ImportOutcome>();
    for (const auto& step : outcome.progress.steps)
        EXPECT_NE(step.state, JobProgress::StepState::failed) << step.id << ": " << step.message.value_or("");

    const auto dump = landingDumpStarts(corpus / "aaf/libaaf/expected/MC_Fades.aaf.expected");
    ASSERT_EQ(dump.size(), 10u);
    constexpr std::int64_t compositionStart = 172972800; // 01:00:00:00 at 29.97
    const auto entryStart = job.multiAAFManifest->entries.at(1).startSampleTarget;
    std::vector<std::int64_t> expected, landed;
    for (const auto s : dump)
        expected.push_back(entryStart + s - compositionStart);
    for (const auto& c : road.session().clips)
        if (c.channel == 1 && c.start >= entryStart) landed.push_back(c.start);
    std::sort(expected.begin(), expected.end());
    std::sort(landed.begin(), landed.end());
    EXPECT_EQ(landed, expected);
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

} // namespace
} // namespace kadro::testing
