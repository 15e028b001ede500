// The session analysis over scripted services: the single-AAF, multi-AAF and Pro Tools session runs,
// their phases, published state, project-manager contents, failures and cancellation.
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialogModel.h"

#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFAssembly.h"
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/tests/SessionAnalysisFakes.h"

#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace kadro::testing;
using morvane::AAFCheckResult;
using morvane::AAFSessionPayload;
using AnalysisKind = AnalysisPhase::Kind;

// The session name goes into the track names, clip names and mob IDs, so payloads with different
// names share none of them: "Reel A" with two tracks yields "Reel A A1" and "Reel A A2". Zero
// tracks gives a valid payload with no clips, which the nothing-to-import test uses.
AAFSessionPayload payloadNamed(const std::string& name, std::int64_t tracks = 2, std::int64_t rate = 48000) {
    AAFSessionPayload p;
    p.info.name = name;
    p.info.sampleRate = rate;
    p.info.durationSeconds = 4;
    p.info.timelineFPS = 25;
    for (std::int64_t i = 0; i < tracks; ++i) {
        AAFSessionPayload::Track t;
        t.index = i;
        t.name = name + " A" + std::to_string(i + 1);
        AAFSessionPayload::Clip c;
        c.name = t.name + " clip";
        c.mobID = "urn:" + t.name;
        // A clip is one second long at whatever rate was passed, 48000 samples by default. The
        // four seconds in the info are a fixed figure and are not derived from the clips.
        c.durationSamples = rate;
        // Exactly one clip per track, so clip counts equal track counts; the log line "3 tracks, 3
        // clips" depends on this.
        t.clips = {c};
        p.tracks.push_back(t);
    }
    return p;
}

// With a single entry in the summary, the status passed in is the only thing that can decide the
// verdict.
AAFCheckResult checkWith(morvane::CheckStatus status) {
    AAFCheckResult r;
    morvane::CheckEntry e;
    e.key = "bit_depth";
    e.label = "Bit depth";
    e.status = status;
    r.summary = {e};
    return r;
}

// Fakes, project manager and clock shared by the three groups of runs below. A test scripts the
// fakes first, then calls make, and reads the recorded calls afterwards. GoogleTest builds a new
// fixture for each test, so state carries over only between the cases looped inside one test.
struct AnalysisFixture : ::testing::Test {
    std::shared_ptr<FakeAAFReader> reader = std::make_shared<FakeAAFReader>();
    std::shared_ptr<FakeClassifier> classifier = std::make_shared<FakeClassifier>();
    std::shared_ptr<FakeConverter> converter = std::make_shared<FakeConverter>();
    std::shared_ptr<FakeSessionLoader> loader = std::make_shared<FakeSessionLoader>();
    std::shared_ptr<ProjectManager> manager = std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Filled by the onAAFClassified callback with the path and the track count it was given.
    std::vector<std::pair<fs::path, std::int64_t>> classifiedAAFs;
    // Counts stopPlayback calls, which also shows whether a repeated start did its work twice.
    int stops = 0;

    // Copies the fixture's current pointers into the services. A test that replaces reader,
    // classifier or loader must do so before calling this, because an analysis already made keeps
    // the objects it was given.
    std::shared_ptr<SessionAnalysis> make(AnalysisSource source, bool withLoader = true) {
        SessionAnalysis::Services s;
        s.reader = reader;
        s.classifier = classifier;
        s.projectManager = manager;
        s.settings = [] { return ImportSettings{}; };
        // Leaving the loader null lets a test run a Pro Tools source with no way to read the
        // session.
        if (withLoader) s.sessionLoader = loader;
        s.converter = converter;
        s.stopPlayback = [this] { ++stops; };
        s.onAAFClassified = [this](const fs::path& url, std::int64_t tracks) { classifiedAAFs.emplace_back(url, tracks); };
        s.clock = clock;
        return std::make_shared<SessionAnalysis>(std::move(source), std::move(s));
    }

    // True says only that the run has stopped, not how, so tests compare the phase afterwards. The
    // AAF check may still be on its way at that point, and tests that need it wait for it
    // separately.
    static bool ended(const SessionAnalysis& a) { return !a.isRunning(); }
};

// MARK: - One AAF

using SingleAAFRun = AnalysisFixture;

// Holds all four requests at gates and opens them one by one, so the state published between steps
// can be examined before the next step replaces it. The check is released last to show that it
// neither delays the finished phase nor depends on it.
TEST_F(SingleAAFRun, PhasesProjectsAndACheckAfterFinished) {
    reader->sessions["a.aaf"] = payloadNamed("Reel A", 2);
    // The extraction has three tracks and the first read two, so a track count tells which payload
    // the project was built from.
    reader->extractions["a.aaf"] = payloadNamed("Reel A", 3);
    reader->checks["a.aaf"] = checkWith(morvane::CheckStatus::warn);
    reader->gates.hold("session:a.aaf");
    reader->gates.hold("extract:a.aaf");
    reader->gates.hold("check:a.aaf");
    classifier->gates.hold("classify:Reel A");
    // Has to exist before the run starts, because the first captured line is compared below.
    LogCapture log;
    auto analysis = make(AnalysisSource::aaf("/media/a.aaf"));
    EXPECT_EQ(analysis->placeholderTitle(), "Reading AAF file\u2026");
    EXPECT_EQ(analysis->fileLine(), "a.aaf"); // no size: the file does not exist
    analysis->start();
    // The second start must have no effect; the single stopPlayback call counted at the end
    // confirms it.
    analysis->start();
    // Only the session read has been requested while its gate is held: the check is not asked for
    // until that read succeeds.
    ASSERT_TRUE(pumpUntil([&] { return reader->calls.size() == 1; }));
    EXPECT_EQ(analysis->phase(), AnalysisPhase::reading());
    EXPECT_EQ(analysis->status().label, "Reading session");
    EXPECT_FALSE(analysis->canContinue());

    reader->gates.open("session:a.aaf");
    ASSERT_TRUE(pumpUntil([&] { return analysis->phase().kind == AnalysisKind::extracting; }));
    EXPECT_EQ(analysis->title(), "Reel A");
    EXPECT_TRUE(analysis->infoRows());
    // The check is still held here, so a missing check counts as ready and does not block the
    // status.
    EXPECT_EQ(analysis->status(), (AnalysisStatus{AnalysisStatus::Level::ok, "Ready to import"}));
    ASSERT_TRUE(manager->project());
    EXPECT_EQ(manager->project()->tracks.size(), 2u);
    // There is nothing to switch back to until classification has produced a second version of the
    // project.
    EXPECT_FALSE(manager->canShowOriginal());

    reader->gates.open("extract:a.aaf");
    ASSERT_TRUE(pumpUntil([&] { return analysis->isClassifying(); }));
    // The extracted payload has replaced the first one, taking the project from two tracks to
    // three before classification ends.
    EXPECT_EQ(manager->project()->tracks.size(), 3u);
    ASSERT_TRUE(pumpUntil([&] { return analysis->phase().progress == ClassificationProgress::classifyingClips(1, 8); }));
    EXPECT_TRUE(analysis->canContinue());
    EXPECT_EQ(analysis->backgroundStatus(), "Analyzing 1/8");
    // The widest text puts the total in place of the current count: 1 of 8 is shown as "Analyzing
    // 1/8", and its widest form is "Analyzing 8/8".
    EXPECT_EQ(analysis->backgroundStatusWidest(), "Analyzing 8/8");

    classifier->gates.open("classify:Reel A");
    ASSERT_TRUE(pumpUntil([&] { return analysis->phase() == AnalysisPhase::finished(); }));
    EXPECT_EQ(stops, 1);
    // The run sleeps once, for one second, through the injected clock, so the test can check the
    // length of the pause without depending on real time.
    EXPECT_EQ(clock->sleeps(), std::vector<Duration>{std::chrono::seconds(1)});
    EXPECT_TRUE(manager->canShowOriginal());
    // Categories are written to the working project only. The original keeps the category from
    // before classification, which is what makes the two worth switching between.
    EXPECT_EQ(manager->project()->tracks[0].category, ClipCategory::speech);
    EXPECT_EQ(manager->originalProject()->tracks[0].category, ClipCategory::others);
    // The callback receives the extracted count, 3, not the 2 tracks of the first read, and it
    // fires once.
    EXPECT_EQ(classifiedAAFs, (std::vector<std::pair<fs::path, std::int64_t>>{{"/media/a.aaf", 3}}));
    EXPECT_EQ(analysis->backgroundStatus(), std::nullopt);
    // Finished with the check still held: no result, and therefore no report to offer.
    EXPECT_FALSE(analysis->check());
    EXPECT_FALSE(analysis->checkReport(std::chrono::system_clock::now()));

    // The result arrives after the run has ended and must still be taken in. A warning then moves
    // the status from "Ready to import" to "Needs review" without changing the phase.
    reader->gates.open("check:a.aaf");
    ASSERT_TRUE(pumpUntil([&] { return analysis->check().has_value(); }));
    EXPECT_TRUE(analysis->checkSeconds());
    EXPECT_EQ(analysis->verdict()->light, AAFCheckVerdict::Light::warn);
    EXPECT_EQ(analysis->status().label, "Needs review");
    const auto report = analysis->checkReport(std::chrono::system_clock::now());
    EXPECT_EQ(report->fileName, "a.aaf");
    EXPECT_EQ(report->suggestedPath(), fs::path("/media") / report->suggestedName) << "offered beside the AAF";
    // The report's file facts are the rows the panel shows, read and rounded once.
    const auto rows = *analysis->infoRows();
    // The report may hold more facts than the panel, but it must begin with the panel's rows in
    // the same order. The size is asserted first because the loop indexes both lists.
    ASSERT_GE(report->fileInfo.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(report->fileInfo[i].label, rows[i].label);
        EXPECT_EQ(report->fileInfo[i].value, rows[i].value);
    }
    EXPECT_EQ(analysis->aafPaths(), std::vector<std::string>{"/media/a.aaf"});
    const auto lines = log.messages("[Analysis]");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "[Analysis] a.aaf: reading");
    EXPECT_EQ(lines.back(), "[Analysis] a.aaf: 3 tracks, 3 clips");
}

// Makes each of the three steps fail in turn and checks the phase, the message, the state left
// behind and the log. A file name absent from the fake's sessions or extractions is what makes
// that request fail.
TEST_F(SingleAAFRun, FailuresByStep) {
    struct Case {
        bool reads, extracts;
        std::optional<std::string> classification;
        AnalysisStep step;
        std::string message;
    };
    const Case cases[] = {
        {false, false, {}, AnalysisStep::reading, "Couldn't read this AAF file. Try re-exporting it from your editor."},
        {true, false, {}, AnalysisStep::extracting, "Couldn't extract audio from this AAF. Some media may be offline."},
        {true, true, "The model is missing.", AnalysisStep::classifying, "The model is missing."},
    };
    for (const auto& c : cases) {
        // New fakes per case, so calls and payloads from the previous case cannot satisfy this
        // one. They are set before make, which copies the pointers.
        reader = std::make_shared<FakeAAFReader>();
        classifier = std::make_shared<FakeClassifier>();
        // The manager is shared by the cases, so the previous project has to be closed or the
        // first case's expectation of no project would depend on the order of the table.
        manager->close();
        if (c.reads) reader->sessions["a.aaf"] = payloadNamed("Reel A");
        if (c.extracts) reader->extractions["a.aaf"] = payloadNamed("Reel A", 3);
        classifier->failure = c.classification;
        LogCapture log;
        auto analysis = make(AnalysisSource::aaf("/media/a.aaf"));
        analysis->start();
        ASSERT_TRUE(pumpUntil([&] { return ended(*analysis); })) << c.message;
        EXPECT_EQ(analysis->phase(), AnalysisPhase::failed(c.step, c.message));
        // Failure still lets the user leave the dialog, unlike the reading phase, where continuing
        // is refused.
        EXPECT_TRUE(analysis->canContinue());
        EXPECT_EQ(analysis->status().label, "Cannot import");
        // State reached before the failure stays: the facts and the unextracted timeline.
        EXPECT_EQ(analysis->info().has_value(), c.reads);
        EXPECT_EQ(manager->project().has_value(), c.reads);
        if (c.step == AnalysisStep::extracting) {
            // Two tracks come from the first read; the extraction that would have replaced them
            // failed.
            EXPECT_EQ(manager->project()->tracks.size(), 2u);
        }
        // The failure is logged once, under the name of the step that failed.
        const auto failed = log.messages(std::string("[Analysis] ") + AnalysisPhase::caseName(c.step) + " failed: ");
        ASSERT_EQ(failed.size(), 1u) << c.message;
        // The error's own text, or the classifier's.
        EXPECT_NE(failed[0].find(c.classification.value_or("unreadable a.aaf")), std::string::npos);
        // No check without a first read; otherwise one check that fails and is logged.
        ASSERT_TRUE(pumpUntil([&] { return !c.reads || analysis->checkSeconds().has_value(); }));
        // The check follows a successful first read even when a later step fails. None is
        // registered here, so it fails too: its duration is recorded, its result stays empty, and
        // the run's own failure message is unaffected.
        EXPECT_EQ(std::count(reader->calls.begin(), reader->calls.end(), "check:a.aaf"), c.reads ? 1 : 0);
        if (c.reads) {
            EXPECT_EQ(log.messages("[Analysis] a.aaf: AAF check unavailable: "),
                      std::vector<std::string>{"[Analysis] a.aaf: AAF check unavailable: unreadable a.aaf"});
        }
        EXPECT_FALSE(analysis->check());
    }
}

// A file the daemon cannot read: its cause and advice reach the user, the subject names the file, and no
// placeholder rows stay for facts that will never come.
TEST_F(SingleAAFRun, UnreadableFileShowsTheDaemonsCause) {
    // With a cause supplied, the message keeps its first sentence, "Couldn't read this AAF file.",
    // and the cause replaces the general re-export advice that the plain failure shows.
    reader->refusal = "The file is not a valid or complete AAF. It may be corrupted or truncated. Try "
                      "re-exporting it from your editor, then drop it in again.";
    auto analysis = make(AnalysisSource::aaf("/media/empty.aaf"));
    // Taken before start, to compare with the same model after the failure: the placeholder title
    // gives way to the file name and the info panel goes away.
    const auto reading = AnalysisDialogModel::of(*analysis, true, true);
    EXPECT_EQ(reading.subject, "Reading AAF file\u2026");
    EXPECT_TRUE(reading.showsInfoPanel);
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return ended(*analysis); }));
    EXPECT_EQ(analysis->phase().message, "Couldn't read this AAF file. " + *reader->refusal);
    const auto failed = AnalysisDialogModel::of(*analysis, true, true);
    EXPECT_EQ(failed.subject, "empty.aaf");
    EXPECT_FALSE(failed.showsInfoPanel);
    EXPECT_EQ(failed.failureLine, analysis->phase().message);
    // A failed run offers "Close", where a finished one offers "Continue to app".
    EXPECT_EQ(failed.mainTitle, "Close");
}

// An AAF read to the end without an audio clip (no tracks, or tracks left empty) says before Import that
// there is nothing to import; one clip is enough to import.
TEST_F(SingleAAFRun, AnAAFWithoutAudioClipsHasNothingToImport) {
    // Keeps the two tracks but removes their clips, so a test on the track count alone would
    // wrongly find something to import.
    auto emptyTracks = payloadNamed("Titles", 2);
    for (auto& t : emptyTracks.tracks)
        t.clips.clear();
    const std::pair<AAFSessionPayload, bool> cases[] = {
        {payloadNamed("Titles", 0), true}, {emptyTracks, true}, {payloadNamed("Reel A", 1), false}};
    for (const auto& [payload, nothing] : cases) {
        SCOPED_TRACE(std::to_string(payload.tracks.size()) + " tracks, nothing to import " +
                     (nothing ? "yes" : "no"));
        // The same payload serves both steps, so extraction cannot bring in clips that the first
        // read lacked.
        reader->sessions["t.aaf"] = reader->extractions["t.aaf"] = payload;
        reader->checks["t.aaf"] = checkWith(morvane::CheckStatus::pass);
        auto analysis = make(AnalysisSource::aaf("/media/t.aaf"));
        analysis->start();
        // Waits for the finished phase and for the check. The check passes in all three cases, so
        // the error status below can come only from the lack of clips and must win over a passing
        // check.
        ASSERT_TRUE(
            pumpUntil([&] { return analysis->phase() == AnalysisPhase::finished() && analysis->check(); }));
        EXPECT_EQ(analysis->holdsNothingToImport(), nothing);
        const auto shown = AnalysisDialogModel::of(*analysis, true, true);
        if (nothing) {
            EXPECT_EQ(shown.status, (AnalysisStatus{AnalysisStatus::Level::error, "Nothing to import"}));
            EXPECT_EQ(shown.failureLine, "The AAF has no audio clips: there is nothing to import.");
        } else {
            EXPECT_EQ(shown.status.label, "Ready to import");
            EXPECT_EQ(shown.failureLine, std::nullopt);
        }
        // Having nothing to import is not a failed run: the phase is finished and the button is
        // the same in all three cases.
        EXPECT_EQ(shown.mainTitle, "Continue to app");
    }
}

// Cancelling must freeze what has been published: the phase stays at extracting instead of turning
// into a failure, and the project keeps its two tracks.
TEST_F(SingleAAFRun, CancelDuringExtractionChangesNothingMore) {
    reader->sessions["a.aaf"] = payloadNamed("Reel A");
    reader->extractions["a.aaf"] = payloadNamed("Reel A", 3);
    reader->checks["a.aaf"] = checkWith(morvane::CheckStatus::pass);
    reader->gates.hold("extract:a.aaf");
    reader->gates.hold("check:a.aaf");
    auto analysis = make(AnalysisSource::aaf("/media/a.aaf"));
    analysis->start();
    // The two requests in flight are the held extraction and the held check, so the cancel below
    // meets both halfway.
    ASSERT_TRUE(pumpUntil([&] { return analysis->phase().kind == AnalysisKind::extracting && reader->inFlight == 2; }));
    analysis->cancel();
    // Neither gate is ever opened, so the count can reach zero only if the cancel itself ends both
    // requests.
    ASSERT_TRUE(pumpUntil([&] { return reader->inFlight == 0; }));
    // Gives results already queued to this thread a chance to arrive; otherwise the expectations
    // below could pass merely because a late update had not been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(analysis->phase(), AnalysisPhase::extracting());
    EXPECT_TRUE(classifier->calls.empty());
    EXPECT_FALSE(analysis->check());
    EXPECT_EQ(manager->project()->tracks.size(), 2u);
}

// MARK: - Several AAFs

using MultiAAFRun = AnalysisFixture;

// The file name doubles as the key into the fake reader, so it must match the name passed to
// readable. The path puts it under /media, and the size feeds the total in the file line.
MultiAAFArrangeEntry entryFor(const std::string& name, std::int64_t start = 0, std::int64_t size = 1000) {
    MultiAAFArrangeEntry e;
    e.id = Uuid::random();
    e.path = "/media/" + name;
    e.name = name;
    e.startSample = start;
    e.metadata.sampleRate = 48000;
    e.metadata.sizeBytes = size;
    return e;
}

MultiAAFArrangePlan planOf(std::vector<MultiAAFArrangeEntry> entries) {
    MultiAAFArrangePlan plan;
    plan.entries = std::move(entries);
    plan.importMode = MultiAAFImportMode::preserved;
    return plan;
}

// Scripts a file that reads and passes its check. With extracts false, the read succeeds and the
// extraction fails, which separates the two ways a file can be skipped.
void readable(FakeAAFReader& reader, const std::string& name, bool extracts = true) {
    reader.sessions[name] = payloadNamed(name);
    if (extracts) reader.extractions[name] = payloadNamed(name);
    reader.checks[name] = checkWith(morvane::CheckStatus::pass);
}

// Neither file is registered with the reader, so both reads fail and the run ends at the reading
// step with nothing published.
TEST_F(MultiAAFRun, AllReadsFailing) {
    auto analysis = make(AnalysisSource::multiAAF(planOf({entryFor("a.aaf"), entryFor("b.aaf")})));
    // Two entries of 1000 bytes each add up to 2000, shown as 2.0 KB.
    EXPECT_EQ(analysis->fileLine(), "2 AAFs \u00b7 2.0 KB");
    EXPECT_EQ(analysis->title(), "Multi-AAF (2 files)");
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return ended(*analysis); }));
    EXPECT_EQ(analysis->phase(),
              AnalysisPhase::failed(AnalysisStep::reading, "Couldn't analyze any of the selected AAFs. Try re-exporting them from your editor."));
    EXPECT_EQ(analysis->skippedFiles(), (std::vector<std::string>{"a.aaf", "b.aaf"}));
    for (const auto& page : *analysis->pages()) {
        // A page whose file could not be read is marked done without a result, so waiting for all
        // the checks to be done still ends.
        EXPECT_TRUE(page.isCheckDone);
        EXPECT_FALSE(page.check);
    }
    EXPECT_FALSE(manager->project());
}

// Only a.aaf is scripted, so b.aaf fails at the read. The run must go on with the remaining file
// and leave the skipped one out of extraction and out of the resulting paths.
TEST_F(MultiAAFRun, OneUnreadableFileIsSkipped) {
    readable(*reader, "a.aaf");
    reader->gates.hold("extract:a.aaf");
    LogCapture log;
    auto analysis = make(AnalysisSource::multiAAF(planOf({entryFor("a.aaf"), entryFor("b.aaf", 96000)})));
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return analysis->phase().kind == AnalysisKind::extracting; }));
    EXPECT_EQ(analysis->skippedFiles(), std::vector<std::string>{"b.aaf"});
    // The progress counts completed files from zero and keeps the skipped file in the total, while
    // the line shows the current position: 0 of 2 reads "Analyzing 1/2".
    EXPECT_EQ(analysis->fileProgress(), (SessionAnalysis::FileProgress{0, 2, "a.aaf"}));
    EXPECT_EQ(analysis->fileLine(), "Analyzing 1/2: a.aaf");
    EXPECT_FALSE(analysis->canContinue());
    reader->gates.open("extract:a.aaf");
    ASSERT_TRUE(pumpUntil([&] { return ended(*analysis); }));
    EXPECT_EQ(analysis->phase(), AnalysisPhase::finished());
    EXPECT_EQ(std::count(reader->calls.begin(), reader->calls.end(), "extract:b.aaf"), 0);
    ASSERT_TRUE(analysis->multiAAFManifest());
    EXPECT_EQ(analysis->aafPaths(), std::vector<std::string>{"/media/a.aaf"});
    EXPECT_EQ(analysis->fileProgress(), std::nullopt);
    EXPECT_EQ(log.messages("[Analysis] Multi-AAF: skipped"),
              std::vector<std::string>{"[Analysis] Multi-AAF: skipped 1: b.aaf"});
    EXPECT_EQ(log.messages("[Analysis] Multi-AAF: b.aaf"),
              std::vector<std::string>{"[Analysis] Multi-AAF: b.aaf could not be read"});
    EXPECT_EQ(log.messages("[Analysis] Multi-AAF: 2 files"),
              std::vector<std::string>{"[Analysis] Multi-AAF: 2 files, preserved"});
}

// Lets the reads finish in the order c, b, a, and expects each result on the page of its own file,
// with classification still in plan order.
TEST_F(MultiAAFRun, ReversedCompletionFillsPagesByIndex) {
    for (const auto* name : {"a.aaf", "b.aaf", "c.aaf"}) {
        readable(*reader, name);
        reader->gates.hold(std::string("session:") + name);
    }
    reader->checks["c.aaf"] = checkWith(morvane::CheckStatus::fail);
    auto analysis = make(AnalysisSource::multiAAF(planOf({entryFor("a.aaf"), entryFor("b.aaf"), entryFor("c.aaf")})));
    analysis->start();
    // All three reads are under way at once; were they sent one after another, c.aaf could not
    // finish first.
    ASSERT_TRUE(pumpUntil([&] { return reader->inFlight == 3; }));
    for (const auto* name : {"session:c.aaf", "session:b.aaf", "session:a.aaf"}) {
        reader->gates.open(name);
        // Waits for this read to end before opening the next gate. Opening all three together
        // would leave the order of completion to chance.
        ASSERT_TRUE(pumpUntil([&] { return std::count(reader->ends.begin(), reader->ends.end(), name) == 1; }));
    }
    ASSERT_TRUE(pumpUntil([&] { return ended(*analysis); }));
    // Checks may outlast the run, so they are waited for on their own before the verdicts are
    // read.
    ASSERT_TRUE(pumpUntil([&] {
        const auto& p = *analysis->pages();
        return std::all_of(p.begin(), p.end(), [](const auto& page) { return page.isCheckDone; });
    }));
    EXPECT_EQ(std::vector<std::string>(reader->ends.begin(), reader->ends.begin() + 3),
              (std::vector<std::string>{"session:c.aaf", "session:b.aaf", "session:a.aaf"}));
    const auto& pages = *analysis->pages();
    // Each payload was named after its file, so a result stored by arrival order would show up as
    // a mismatch here.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(pages[i].info->info.name, pages[i].name);
    EXPECT_EQ(AAFCheckVerdict(*pages[2].check).light, AAFCheckVerdict::Light::fail);
    // One failing check among three sets the status of the whole run.
    EXPECT_EQ(analysis->status().label, "Critical issues");
    EXPECT_EQ(classifier->calls, (std::vector<std::string>{"a.aaf", "b.aaf", "c.aaf"}));
}

// Both files read but neither extracts. The message is the same as when every read fails; only the
// step recorded in the phase differs.
TEST_F(MultiAAFRun, AllExtractionsFailing) {
    readable(*reader, "a.aaf", false);
    readable(*reader, "b.aaf", false);
    auto analysis = make(AnalysisSource::multiAAF(planOf({entryFor("a.aaf"), entryFor("b.aaf")})));
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return ended(*analysis); }));
    EXPECT_EQ(analysis->phase(),
              AnalysisPhase::failed(AnalysisStep::extracting, "Couldn't analyze any of the selected AAFs. Try re-exporting them from your editor."));
    EXPECT_EQ(analysis->skippedFiles(), (std::vector<std::string>{"a.aaf", "b.aaf"}));
    ASSERT_TRUE(manager->project()); // the first preview stays
    EXPECT_EQ(manager->project()->name, "Multi-AAF");
}

// A start is converted to the preview's rate and rounded down to a whole frame, here 1920 samples
// at 48000. So 48100 and 49919 both fall to 48000, while 49920, exactly 26 frames, stays. The last
// case is 24 hours, beyond a signed 32-bit integer: 4147200000 at 48000 becomes 3810240000 at
// 44100.
TEST_F(MultiAAFRun, PreviewStartsOnFrameBoundaries) {
    MultiAAFArrangePlan plan;
    struct Case {
        std::int64_t start, rate, preview;
    };
    for (auto c : {Case{48100, 48000, 48000}, Case{49919, 48000, 48000}, Case{49920, 48000, 49920},
                   Case{4147200000, 44100, 3810240000}}) {
        MultiAAFArrangeEntry entry;
        entry.startSample = c.start;
        EXPECT_EQ(MultiAAFAssembly::sourceStart(entry, c.rate, plan), c.preview) << c.start;
    }

    readable(*reader, "a.aaf");
    readable(*reader, "b.aaf");
    // Holding the extraction keeps the preview built from the first reads in the manager while its
    // starts are collected.
    reader->gates.hold("extract:a.aaf");
    auto analysis = make(AnalysisSource::multiAAF(planOf({entryFor("a.aaf", 48100), entryFor("b.aaf", 49920)})));
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return analysis->phase().kind == AnalysisKind::extracting; }));
    std::vector<std::int64_t> starts;
    for (const auto& track : manager->project()->tracks)
        for (const auto& placed : track.clips) starts.push_back(placed.startSample);
    // Each file brings two tracks of one clip, hence four starts; sorting removes any dependence
    // on track order.
    std::sort(starts.begin(), starts.end());
    // The merge counts from the earliest start: 48100 moved to 48000, 49920 kept, 1920 after it.
    EXPECT_EQ(starts, (std::vector<std::int64_t>{0, 0, 1920, 1920}));
    // The extraction gate is still held, so the run is cancelled rather than left waiting.
    analysis->cancel();
}

// Checks that the limit on simultaneous requests is both reached and respected, and that queuing
// behind it loses no file.
TEST_F(MultiAAFRun, TwelveEntriesNoneSkippedWithinTheRequestBound) {
    std::vector<MultiAAFArrangeEntry> entries;
    for (int i = 0; i < 12; ++i) {
        const auto name = "f" + std::to_string(i) + ".aaf";
        readable(*reader, name);
        reader->gates.hold("session:" + name);
        // Starts lie ten seconds apart and clips last one second, so no two files overlap: f3.aaf
        // begins at sample 1440000.
        entries.push_back(entryFor(name, i * 48000 * 10));
    }
    auto analysis = make(AnalysisSource::multiAAF(planOf(entries)));
    analysis->start();
    // With every read held, the count can rise only as far as the limit. Reaching it exactly shows
    // that reads run in parallel.
    ASSERT_TRUE(pumpUntil([&] { return reader->inFlight == SessionAnalysis::concurrentRequests; }));
    for (int i = 0; i < 12; ++i) reader->gates.open("session:f" + std::to_string(i) + ".aaf");
    ASSERT_TRUE(pumpUntil([&] { return ended(*analysis); }));
    // The peak and the final status are read only after the last check, since checks add requests
    // of their own.
    ASSERT_TRUE(pumpUntil([&] {
        const auto& p = *analysis->pages();
        return std::all_of(p.begin(), p.end(), [](const auto& page) { return page.check.has_value(); });
    }));
    EXPECT_EQ(analysis->phase(), AnalysisPhase::finished());
    EXPECT_TRUE(analysis->skippedFiles().empty());
    EXPECT_EQ(classifier->calls.size(), 12u);
    EXPECT_EQ(analysis->multiAAFManifest()->entries.size(), 12u);
    // Reads and checks beside one extraction or classification: within the client's 8 pending.
    EXPECT_LE(reader->maxInFlight, SessionAnalysis::concurrentRequests + 1);
    EXPECT_EQ(analysis->status().label, "Ready to import");
}

// Files are extracted one at a time, so cancelling while a.aaf is held means b.aaf is never
// requested, no manifest is produced, and the preview project remains.
TEST_F(MultiAAFRun, CancelDuringExtraction) {
    readable(*reader, "a.aaf");
    readable(*reader, "b.aaf");
    reader->gates.hold("extract:a.aaf");
    auto analysis = make(AnalysisSource::multiAAF(planOf({entryFor("a.aaf"), entryFor("b.aaf")})));
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return analysis->phase().kind == AnalysisKind::extracting; }));
    analysis->cancel();
    ASSERT_TRUE(pumpUntil([&] { return reader->inFlight == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(analysis->phase(), AnalysisPhase::extracting());
    EXPECT_EQ(std::count(reader->calls.begin(), reader->calls.end(), "extract:b.aaf"), 0);
    EXPECT_FALSE(analysis->multiAAFManifest());
    EXPECT_TRUE(classifier->calls.empty());
    EXPECT_EQ(manager->project()->name, "Multi-AAF");
}

// MARK: - Pro Tools session

using ProToolsRun = AnalysisFixture;

// Builds one track with a row per source, placed end to end and one second long: row 2 runs from
// sample 96000 to 144000. A path listed twice gives two clips sharing one source.
LoadedProToolsSession sessionWithMedia(const std::vector<std::string>& media) {
    LoadedProToolsSession s;
    s.text.sessionName = "Mix";
    s.text.sampleRate = "48000";
    s.text.timecodeFormat = "25 Frame";
    norvi::protools::ProToolsSessionText::Track track;
    track.name = "Dia";
    for (std::size_t i = 0; i < media.size(); ++i) {
        norvi::protools::ProToolsSessionText::Row row;
        row.clipName = "clip" + std::to_string(i);
        row.startSample = std::int64_t(i) * 48000;
        row.endSample = row.startSample + 48000;
        row.durationSamples = 48000;
        row.sourceFile = media[i];
        track.rows.push_back(row);
    }
    s.text.tracks = {track};
    return s;
}

// Covers which errors reach the user in their own words and which are replaced by the general
// message. The text of an unreadable session or of an unrelated exception, such as "socket
// closed", is not shown.
TEST_F(ProToolsRun, TheErrorRuleMessages) {
    struct Case {
        std::exception_ptr error;
        bool atOpen;
        std::string message;
    };
    const Case cases[] = {
        {std::make_exception_ptr(ProToolsSessionError::sessionDidNotOpen("Mix.ptx")), true,
         "Pro Tools did not open Mix.ptx. Open it in Pro Tools and use the current session."},
        {std::make_exception_ptr(ProToolsSessionError::unreadable("export failed")), false,
         "Couldn't read the current Pro Tools session."},
        {std::make_exception_ptr(ProToolsSessionError::proToolsNotInstalled()), true,
         "Pro Tools is not installed on this Mac."},
        {std::make_exception_ptr(ProToolsSessionError::proToolsDidNotStart()), true,
         "Pro Tools did not respond. Open it and try again."},
        {std::make_exception_ptr(ProToolsSessionError::noSession()), false, "No session is open in Pro Tools"},
        {std::make_exception_ptr(std::runtime_error("socket closed")), false, "Couldn't read the current Pro Tools session."},
        {std::make_exception_ptr(ProToolsSessionError::noFolder()), false, "Couldn't read the current Pro Tools session."},
    };
    for (const auto& c : cases) {
        loader = std::make_shared<FakeSessionLoader>();
        (c.atOpen ? loader->openError : loader->readError) = c.error;
        // Gives the run a waiting line before it fails, so the expectation of no line afterwards
        // shows that failure clears it.
        loader->openTexts = {"Launching Pro Tools\u2026"};
        manager->close();
        auto analysis = make(AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s/Mix.ptx")));
        analysis->start();
        ASSERT_TRUE(pumpUntil([&] { return ended(*analysis); })) << c.message;
        EXPECT_EQ(analysis->phase(), AnalysisPhase::failed(AnalysisStep::reading, c.message));
        EXPECT_EQ(analysis->waitingLine(), std::nullopt);
        EXPECT_FALSE(manager->project());
    }
    // Without a loader the run must end with the general message instead of dereferencing a null
    // service.
    auto none = make(AnalysisSource::proToolsSession(ZedizoveSource::currentSession()), false);
    none->start();
    ASSERT_TRUE(pumpUntil([&] { return ended(*none); }));
    EXPECT_EQ(none->phase(), AnalysisPhase::failed(AnalysisStep::reading, "Couldn't read the current Pro Tools session."));
}

TEST_F(ProToolsRun, WaitingLinesInOrderAndThreeMXFWithTheSecondFailing) {
    loader->openTexts = {"Launching Pro Tools\u2026", "Waiting for Pro Tools to start \u2014 this can take a while\u2026",
                         "Opening Mix.ptx\u2026"};
    // Four rows but three distinct sources, since a.mxf appears twice. The upper-case extension
    // must count as MXF too.
    loader->session = sessionWithMedia({"/m/a.mxf", "/m/b.MXF", "/m/c.mxf", "/m/a.mxf"});
    // b.MXF has no copy, so its conversion fails. The run still finishes, and that clip keeps its
    // original file.
    converter->copies = {{"/m/a.mxf", "/cache/a.wav"}, {"/m/c.mxf", "/cache/c.wav"}};
    // Declared before the callbacks because they capture it by reference, and assigned only once
    // the fakes are ready. It must be set before start, as the callbacks dereference it.
    std::shared_ptr<SessionAnalysis> analysis;
    std::vector<std::string> lines;
    // Samples the waiting line at the moment a service is called: once at the read, once per
    // conversion and once at classification. The first and last must be empty, so neither opening
    // nor converting leaves its text behind.
    const auto seen = [&] { lines.push_back(analysis->waitingLine().value_or("<none>")); };
    loader->onRead = seen;
    converter->onCall = [&](const std::string&) { seen(); };
    classifier->onCall = seen;
    LogCapture log;
    analysis = make(AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s/Mix.ptx")));
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return ended(*analysis); }));
    EXPECT_EQ(analysis->phase(), AnalysisPhase::finished());
    EXPECT_EQ(lines, (std::vector<std::string>{"<none>", "Converting 1/3: a.mxf", "Converting 2/3: b.MXF",
                                               "Converting 3/3: c.mxf", "<none>"}));
    // The repeated source is converted once, in order of first use, although two clips refer to
    // it.
    EXPECT_EQ(converter->calls, (std::vector<std::string>{"/m/a.mxf", "/m/b.MXF", "/m/c.mxf"}));
    EXPECT_EQ(log.messages("[Analysis] Converted"), std::vector<std::string>{"[Analysis] Converted 2/3 MXF sources"});
    EXPECT_EQ(analysis->title(), "Mix");
    EXPECT_EQ(analysis->label(AnalysisStep::extracting), "Preparing audio");
    EXPECT_EQ(analysis->fileLine(), "Mix.ptx");
    // Sorted because the clips are keyed by ID and their order is not under test. The a.wav copy
    // appears twice, once for each clip that uses it.
    std::vector<std::string> urls;
    for (const auto& [id, clip] : manager->originalProject()->clips) urls.push_back(clip.fileURL.value_or("-"));
    std::sort(urls.begin(), urls.end());
    EXPECT_EQ(urls, (std::vector<std::string>{"file:///cache/a.wav", "file:///cache/a.wav", "file:///cache/c.wav",
                                              "file:///m/b.MXF"}));
}

// The current session is read without asking the loader to open anything, and a WAV source leaves
// the converter unused.
TEST_F(ProToolsRun, CurrentSessionWithoutMXFNeverConverts) {
    loader->session = sessionWithMedia({"/m/a.wav"});
    auto analysis = make(AnalysisSource::proToolsSession(ZedizoveSource::currentSession()));
    EXPECT_EQ(analysis->fileLine(), "Current Pro Tools session");
    EXPECT_EQ(analysis->placeholderTitle(), "Reading session\u2026");
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return ended(*analysis); }));
    EXPECT_EQ(analysis->phase(), AnalysisPhase::finished());
    EXPECT_TRUE(loader->opened.empty());
    EXPECT_TRUE(converter->calls.empty());
    // The generic line is replaced by the session's file name once the session has been read.
    EXPECT_EQ(analysis->fileLine(), "Mix.ptx");
    EXPECT_EQ(analysis->infoRows()->front().value, "48000 Hz");
}

} // namespace
} // namespace kadro
