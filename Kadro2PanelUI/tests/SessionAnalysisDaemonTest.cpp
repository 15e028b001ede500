// The session analysis over the daemon: the real daemon (installed from a laid-out bundle) analysing
// corpus AAFs to the end, and a scripted daemon for a refused read and a stop during classification.
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"

#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFAssembly.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAAFReader.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonProjectClassifier.h"
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/LaidOutDaemon.h"
#include "Kadro2PanelUI/tests/SessionAnalysisFakes.h"
#include "Kadro2PanelUI/tests/SessionDataStepFixture.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Testing/RequiredTool.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace kadro::testing;
using namespace std::chrono_literals;

// Builds an analysis whose reader and classifier talk through the one given client, so a read, a
// check and a classification reach the same daemon. The manager is shared as well: the caller
// keeps its pointer and looks there for the project the run leaves behind.
std::shared_ptr<SessionAnalysis> analysisOver(std::shared_ptr<KadroPanelClient> client, AnalysisSource source,
                                              std::shared_ptr<ProjectManager> manager,
                                              decltype(SessionAnalysis::Services::onAAFClassified) classified = {}) {
    SessionAnalysis::Services s;
    // Set only when the caller passed a callback, so an empty function does not replace what
    // Services holds by default.
    if (classified) s.onAAFClassified = std::move(classified);
    s.reader = std::make_shared<DaemonAAFReader>(client);
    s.classifier = std::make_shared<DaemonProjectClassifier>(client);
    s.projectManager = std::move(manager);
    s.settings = [] { return ImportSettings{}; };
    s.clock = ContinuousClock::shared();
    s.swapDelay = 10ms;
    return std::make_shared<SessionAnalysis>(std::move(source), std::move(s));
}

using SessionAnalysisEndToEndTest = LaidOutCorpusDaemonTest;

// Runs one file and then two arranged files through the same client and the same manager, so the
// second run must replace the project the first one left there.
TEST_F(SessionAnalysisEndToEndTest, OneAAFAndTwoArrangedAAFsAnalysedByTheDaemon) {
    KADRO_REQUIRE_TOOLS("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    auto client = KadroPanelClient::make(laidOutConfiguration());
    auto manager = std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });

    auto single = analysisOver(client, AnalysisSource::aaf(corpusAAFs / "PR_WAV_Internal.aaf"), manager);
    single->start();
    // The end of the run and the check's result are separate conditions: waiting for only one
    // could leave single->check() empty where it is dereferenced below.
    ASSERT_TRUE(pumpUntil([&] { return !single->isRunning() && single->check(); }, 240s)) << daemonLog();
    ASSERT_EQ(single->phase(), AnalysisPhase::finished()) << single->phase().message << daemonLog();
    ASSERT_TRUE(manager->project());
    EXPECT_FALSE(manager->project()->tracks.empty());
    EXPECT_TRUE(single->infoRows());
    const auto& advisory = single->check()->advisory;
    // Counts the entries rather than looking for one, so an advisory that is told twice fails as
    // well as one that is missing.
    EXPECT_EQ(std::count_if(advisory.begin(), advisory.end(), [](const auto& e) { return e.key == "start_tc_zero"; }), 1);
    const auto report = single->checkReport(std::chrono::system_clock::now());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->fileName, "PR_WAV_Internal.aaf");
    EXPECT_FALSE(report->cards.empty());

    MultiAAFArrangePlan plan;
    plan.importMode = MultiAAFImportMode::preserved;
    for (const auto* name : {"MC_TC_25.aaf", "PT_WAV_External.aaf"}) {
        MultiAAFArrangeEntry entry;
        entry.id = Uuid::random();
        entry.path = (corpusAAFs / name).string();
        entry.name = name;
        // The size is taken from the file on disk, so the entry describes the same file that its
        // path names.
        entry.metadata.sizeBytes = std::int64_t(fs::file_size(corpusAAFs / name));
        plan.entries.push_back(entry);
    }
    // 3700 seconds are 1 hour, 1 minute and 40 seconds, or 163,170,000 samples at 44.1 kHz. The
    // first entry keeps its default start.
    plan.entries[1].startSample = 44100LL * 3700; // after the first file, at the second file's own rate
    auto multi = analysisOver(client, AnalysisSource::multiAAF(plan), manager);
    multi->start();
    // Waits for the run alone; the checks of the single files may still be under way and are
    // waited for further down, page by page.
    ASSERT_TRUE(pumpUntil([&] { return !multi->isRunning(); }, 240s)) << daemonLog();
    ASSERT_EQ(multi->phase(), AnalysisPhase::finished()) << multi->phase().message << daemonLog();
    EXPECT_TRUE(multi->skippedFiles().empty());
    ASSERT_TRUE(multi->multiAAFManifest());
    EXPECT_EQ(multi->multiAAFManifest()->entries.size(), 2u);
    // Compares the whole list, so the paths must come in the order of the plan's entries and not
    // merely be present.
    EXPECT_EQ(multi->aafPaths(), (std::vector<std::string>{plan.entries[0].path, plan.entries[1].path}));
    // The manager still held the single file's project before this run, so the name shows that the
    // arranged one took its place.
    EXPECT_EQ(manager->project()->name, "Multi-AAF");
    ASSERT_TRUE(pumpUntil([&] {
        const auto& p = *multi->pages();
        return std::all_of(p.begin(), p.end(), [](const auto& page) { return page.isCheckDone; });
    }, 120s));
    // isCheckDone says that a page's check has ended, not that it gave a result; the result is
    // asked for here, with the page's name to tell which file lacks one.
    for (const auto& page : *multi->pages()) EXPECT_TRUE(page.check) << page.name;
    // Closed last, since both analyses and the page checks use this client.
    runOnMain(client->close());
}

// A template listing without tracks, so the rows of the session-data step cannot come from a
// template and must stem from the analysed AAF.
class SessionAnalysisNoTemplate final : public TemplateTrackListing {
public:
    asio::awaitable<std::vector<TemplateTrack>> readTracks() override { co_return std::vector<TemplateTrack>{}; }
};

// What the session-data page offers for corpus AAFs is what the job lands: a merged pair once, no empty
// track the job deletes, no numbered copy; the recent list counts the AAF's audio tracks.
TEST_F(SessionAnalysisEndToEndTest, SessionDataRowsAreTheTracksThatLand) {
    KADRO_REQUIRE_TOOLS("/usr/bin/ffmpeg", "/usr/bin/ffprobe");
    auto client = KadroPanelClient::make(laidOutConfiguration());
    // For each file, the audio tracks told to the recent list and the rows the page offers. The
    // two differ on purpose: 2 recorded tracks come down to 1 row in the first file, and 10 to 5
    // in the second.
    const struct {
        const char* file;
        std::int64_t recorded;
        std::size_t rows;
    } cases[] = {{"MC_TC_23.976.aaf", 2, 1}, {"LogicPro 10.7.4.5614.AAF", 10, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new manager for each file keeps the first file's project out of the second file's
        // rows; the client is shared by both.
        auto manager = std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
        // Filled by the callback through a reference, so it is declared before the analysis and
        // outlives it.
        std::vector<std::int64_t> recorded;
        auto analysis = analysisOver(client, AnalysisSource::aaf(corpusAAFs / c.file), manager,
                                     [&](const fs::path&, std::int64_t tracks) { recorded.push_back(tracks); });
        analysis->start();
        ASSERT_TRUE(pumpUntil([&] { return !analysis->isRunning(); }, 240s)) << daemonLog();
        ASSERT_EQ(analysis->phase(), AnalysisPhase::finished()) << analysis->phase().message << daemonLog();
        // The expected value is a list with one element, the count itself. A callback that ran
        // twice, or not at all, fails here just as a wrong count does.
        EXPECT_EQ(recorded, std::vector<std::int64_t>{c.recorded});
        testing::StepOptionsStore store;
        SessionAnalysisNoTemplate listing;
        // Made only after the run has finished, because the step takes its rows from the project
        // the manager holds by then.
        SessionDataViewModel step(*manager, store, listing, [] { return ImportSettings{}; });
        std::vector<std::string> names;
        for (const auto& row : step.rows()) {
            names.push_back(row.name);
            // A name with ".1" in it is taken as a numbered copy of another track.
            EXPECT_EQ(row.name.find(".1"), std::string::npos) << row.name;
        }
        EXPECT_EQ(names.size(), c.rows) << ::testing::PrintToString(names);
    }
    runOnMain(client->close());
}

// One reading of a drop-frame AAF with linked media beside it: the panel's rows, the check's entries
// and the report tell the same frame rate and media, read by the daemon.
TEST_F(SessionAnalysisEndToEndTest, PanelCheckAndReportTellOneReading) {
    auto client = KadroPanelClient::make(laidOutConfiguration());
    auto manager = std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
    auto analysis = analysisOver(client, AnalysisSource::aaf(corpusAAFs / "LogicPro 10.7.4.5614.AAF"), manager);
    analysis->start();
    // A failure ends the wait at once instead of using up the bound. The wait does not ask for the
    // run's end: rows and check are all this test compares.
    ASSERT_TRUE(pumpUntil([&] { return analysis->isFailed() || (analysis->infoRows() && analysis->check()); }, 240s))
        << daemonLog();
    ASSERT_FALSE(analysis->isFailed()) << analysis->phase().message;
    const auto rows = *analysis->infoRows();
    const auto value = [&rows](const std::string& label) {
        for (const auto& row : rows)
            if (row.label == label) return row.value;
        // Stands in for a missing row, so the comparison fails with a readable text and nothing is
        // dereferenced.
        return std::string("(no row)");
    };
    EXPECT_EQ(value("Frame rate"), "29.970 fps drop-frame");
    EXPECT_EQ(value("Media"), "online") << "the linked files sit in the AAF's media folder";
    // Its links name another machine's paths: the check and the report's card say the files were found by
    // name beside the AAF, not "resolved", and that Pro Tools may ask for them.
    const auto media = [](const std::vector<morvane::CheckEntry>& entries) {
        for (const auto& entry : entries)
            if (entry.key == "media_handling") return std::optional(entry);
        // Spelled out with its type because both returns of the lambda must deduce the same one; a
        // bare std::nullopt would not compile here.
        return std::optional<morvane::CheckEntry>();
    };
    for (const auto& entry : analysis->check()->summary)
        if (entry.key == "frame_rate") EXPECT_EQ(entry.value, value("Frame rate"));
    const auto checked = media(analysis->check()->summary);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->value, "Linked \u2014 5 files found by name");
    EXPECT_EQ(checked->status, morvane::CheckStatus::warn);
    EXPECT_EQ(checked->explanation,
              "5 linked files were found by their names beside the AAF, not at the paths "
              "their links name: Pro Tools looks only there, so it may ask for them when "
              "importing.");
    const auto report = analysis->checkReport(std::chrono::system_clock::now());
    ASSERT_TRUE(report);
    // Compares two optionals. The right one is known to hold an entry, so a report without a media
    // entry fails too.
    EXPECT_EQ(media(report->summary), checked);
    // The report may have more lines than the panel, but the panel's rows must come first and in
    // the same order. The assertion also keeps the loop below from indexing past the report's end.
    ASSERT_GE(report->fileInfo.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(report->fileInfo[i].value, rows[i].value) << rows[i].label;
    // The run may still be going, since the wait ended as soon as rows and check were there; it is
    // cancelled before its client closes.
    analysis->cancel();
    runOnMain(client->close());
}

// The report's End TC is the panel's Start TC plus its Duration, as another reader's dump has it, also
// where the clips' sample lengths fall a hair short of whole frames (23.976).
TEST_F(SessionAnalysisEndToEndTest, ReportEndIsThePanelsStartPlusDuration) {
    auto client = KadroPanelClient::make(laidOutConfiguration());
    auto manager = std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
    struct Case {
        const char *file, *start, *duration, *end;
    };
    // Semicolons mark drop-frame timecode. Drop-frame skips numbers only at the start of a minute,
    // and 13 seconds from 01:00:00;00 cross none, so in both cases the end is a plain sum:
    // 01:00:00 plus 00:00:13 gives 01:00:13.
    for (const auto& c : {Case{"MC_TC_23.976.aaf", "01:00:00:00", "00:00:13:00", "01:00:13:00"},
                          Case{"MC_TC_29.97_DF.aaf", "01:00:00;00", "00:00:13;00", "01:00:13;00"}}) {
        auto analysis = analysisOver(client, AnalysisSource::aaf(corpusAAFs / c.file), manager);
        analysis->start();
        ASSERT_TRUE(pumpUntil([&] { return analysis->infoRows() && analysis->check(); }, 240s)) << daemonLog();
        const auto report = analysis->checkReport(std::chrono::system_clock::now());
        ASSERT_TRUE(report);
        const auto told = [&](const std::string& label) {
            for (const auto& entry : report->fileInfo)
                if (entry.label == label) return entry.value;
            return std::string("(no row)");
        };
        EXPECT_EQ(told("Start TC"), c.start) << c.file;
        EXPECT_EQ(told("Duration"), c.duration) << c.file;
        EXPECT_EQ(told("End TC"), c.end) << c.file;
        // Stops this file's run before the next one starts over the same manager and client.
        analysis->cancel();
    }
    runOnMain(client->close());
}

using SessionAnalysisUnreadableFileTest = LaidOutDaemonTest;

// An empty file and a text file named .aaf: the daemon's cause and advice reach the failure line.
TEST_F(SessionAnalysisUnreadableFileTest, UnreadableFilesCarryTheDaemonsCause) {
    auto client = KadroPanelClient::make(laidOutConfiguration());
    auto manager = std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
    // std::pair deduces const char* for both members whatever the length of the literals, which
    // gives the braced list the single element type it needs.
    for (const auto& [name, contents] : {std::pair{"empty.aaf", ""}, std::pair{"notes.aaf", "not a compound file\n"}}) {
        const auto file = folder / name;
        ScratchFolder::write(file, contents);
        auto analysis = analysisOver(client, AnalysisSource::aaf(file), manager);
        analysis->start();
        ASSERT_TRUE(pumpUntil([&] { return analysis->isFailed(); }, 60s)) << daemonLog();
        const auto& message = analysis->phase().message;
        // The fixed opening and the cause must stand at the very start; the advice after it is
        // only searched for, so its exact wording may change around the phrase.
        EXPECT_TRUE(message.starts_with("Couldn't read this AAF file. The file is not a valid or complete AAF. "))
            << message;
        EXPECT_NE(message.find("re-exporting it from your editor"), std::string::npos) << message;
        EXPECT_EQ(message.find("Pro Tools"), std::string::npos) << message;
    }
    runOnMain(client->close());
}

// Each test supplies its own script by emplacing the daemon. The client is closed in TearDown,
// which runs before the members are destroyed, so the daemon is still there at that moment.
class SessionAnalysisScriptedDaemonTest : public ::testing::Test {
protected:
    void TearDown() override { runOnMain(client->close()); }

    // Declared first because members are built in order: the client below must be made while the
    // scratch roots are in force. For the same reason the roots are the last to go.
    DaemonScratchRoots roots;
    std::optional<ScriptedPanelDaemon> daemon;
    std::shared_ptr<KadroPanelClient> client = KadroPanelClient::make();
    std::shared_ptr<ProjectManager> manager =
        std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
};

// The smallest session with something in it: one track with one clip of 480 samples, which is 10
// ms at the payload's 48 kHz.
morvane::AAFSessionPayload scriptedPayload() {
    auto p = sessionNamed("Scripted");
    morvane::AAFSessionPayload::Track t;
    t.name = "A1";
    t.clips = {morvane::AAFSessionPayload::Clip{}};
    t.clips[0].name = "c";
    t.clips[0].durationSamples = 480;
    p.tracks = {t};
    return p;
}

// Answers reads and checks at once and the cancel by resuming `cancelSeen`; the rest wait for the cancel.
asio::awaitable<quillon::Bytes> cancelAwareAnswer(OneShot<quillon::Bytes> cancelSeen, std::uint8_t opcode) {
    // Both parameters are taken by value, so the coroutine's frame owns them and they stay valid
    // while it is suspended.
    switch (opcode) {
    case 0x07: co_return replyOf(scriptedPayload());
    case 0x09: co_return replyOf(morvane::AAFCheckResult{});
    // The cancel gets an answer of its own besides waking the request that waits below.
    case 0x17: cancelSeen.resume({}); co_return replyOf(PanelEmpty{});
    default: break;
    }
    auto waiting = cancelSeen.wait();
    co_await std::move(waiting);
    // Reached only once the cancel has come in, so an uncancelled classification gets no reply
    // from this script.
    co_return replyOf(ClassificationResult{std::nullopt, Project{}, {}, 0});
}

TEST_F(SessionAnalysisScriptedDaemonTest, RefusedReadFailsReadingAndLeavesTheClientsError) {
    daemon.emplace(KadroPanelClient::Configuration().paths,
                   [](const ReceivedRequest&, auto) -> asio::awaitable<quillon::Bytes> {
                       throw quillon::QuillonDaemonError::refused("unreadable", "not an AAF");
                       // Never reached, but a co_return makes the lambda a coroutine: the throw
                       // then happens when the result is awaited, not while the lambda is being
                       // called.
                       co_return quillon::Bytes{};
                   });
    auto analysis = analysisOver(client, AnalysisSource::aaf("/media/x.aaf"), manager);
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return analysis->isFailed(); }));
    EXPECT_EQ(analysis->phase().failedStep, AnalysisStep::reading);
    EXPECT_TRUE(client->error());
    // One read and no check: the refusal is not retried, and it ends the run before a check is
    // asked for.
    EXPECT_EQ(daemon->router->received(0x07).size(), 1u);
    EXPECT_TRUE(daemon->router->received(0x09).empty());
}

TEST_F(SessionAnalysisScriptedDaemonTest, CancelDuringClassificationStopsTheDaemonsRunOnce) {
    // Held by the script's copy too: the daemon's thread may resume it after the test has seen the
    // cancel arrive and ended.
    OneShot<quillon::Bytes> cancelSeen;
    daemon.emplace(KadroPanelClient::Configuration().paths,
                   [cancelSeen](const ReceivedRequest& request, auto) {
                       return cancelAwareAnswer(cancelSeen, request.opcode.rawValue);
                   });
    auto analysis = analysisOver(client, AnalysisSource::aaf("/media/x.aaf"), manager);
    analysis->start();
    // Waits for the classification request to arrive at the daemon. The script withholds its
    // reply, so the run cannot get past this step before the test cancels it.
    ASSERT_TRUE(pumpUntil([&] { return !daemon->router->received(0x0c).empty(); }));
    EXPECT_TRUE(analysis->isClassifying());
    const auto reads = daemon->router->received(0x07);
    // Both readings use the same opcode and differ in the extracts flag: the plain session is read
    // first, the extracting one after it.
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_FALSE(reads[0].value<PanelPath>().extracts);
    EXPECT_TRUE(reads[1].value<PanelPath>().extracts);
    analysis->cancel();
    ASSERT_TRUE(pumpUntil([&] { return daemon->router->received(0x17).size() == 1; }));
    // Cancelling leaves the phase where it stood, so the analysis turns neither failed nor
    // finished when the daemon is told to stop.
    EXPECT_TRUE(analysis->isClassifying());
}

} // namespace
} // namespace kadro
