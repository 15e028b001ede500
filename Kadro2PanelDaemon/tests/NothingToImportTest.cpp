// An AAF without audio clips through the daemon program over the stand-in: read, classified, and the
// job refused before anything runs, so the session gains no track, clip or marker.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/ClassifiedRoad.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <gtest/gtest.h>

namespace kadro::testing {
namespace {

// Runs one refusal check over two AAFs, each copied into the daemon's own folder and read and
// classified before the job is sent. Classifying has to succeed first, so that the refusal is the
// answer to the job request and not a failure left from an earlier step. One session identity
// serves both to open the session and to address the job.
const ProToolsSessionIdentity emptyReel{"Empty", "/Sessions/Empty/Empty.ptx"};

class NothingToImport : public ::testing::TestWithParam<std::string> {};

TEST_P(NothingToImport, TheJobIsRefusedAndTheSessionStaysEmpty) {
    KADRO_REQUIRE_CORPUS(corpus);
    DaemonProgram daemon;
    const fs::path aaf = daemon.folder / GetParam();
    fs::copy_file(corpusDir() / "aaf/libaaf/aaf" / GetParam(), aaf);
    const ImportSettings settings;
    ClassifiedRoad opened(daemon, emptyReel, aaf, settings, 120s);
    // Bound by reference: the three names are parts of `opened` itself and last only as long as it
    // does.
    auto& [road, client, classified] = opened;
    ASSERT_NE(client, nullptr);
    ASSERT_FALSE(classified.failure.has_value()) << *classified.failure;

    client->command(KadroCommand::runJob, 4, roadJob(classified.project, settings, aaf, emptyReel));
    const auto answer = client->answer(4);
    // Fatal on purpose: the checks after it dereference the error, which is empty if the job ran.
    ASSERT_TRUE(answer.error.has_value()) << "a job ran for an AAF without audio";
    EXPECT_EQ(answer.error->code(), "nothingToImport");
    EXPECT_EQ(answer.error->message(), "The AAF has no audio clips: there is nothing to import.");
    const auto session = road.session();
    EXPECT_TRUE(session.tracks.empty());
    EXPECT_TRUE(session.clips.empty());
    EXPECT_TRUE(session.memoryLocations.empty());
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

INSTANTIATE_TEST_SUITE_P(CorpusAAFs, NothingToImport, ::testing::Values("DR_Empty.aaf", "MC_Empty.aaf"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names take no dot, so the extension is cut off: "DR_Empty.aaf"
                             // becomes "DR_Empty".
                             return info.param.substr(0, info.param.find('.'));
                         });

} // namespace
} // namespace kadro::testing
