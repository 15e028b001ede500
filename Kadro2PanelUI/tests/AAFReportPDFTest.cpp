// The PDF check report read back with poppler's tools: pages, title, texts and link annotations of a
// corpus check and of fixtures with many issues or an over-tall block; and the export's states on a
// manual clock (cancel, saved, unwritable folder, a second press while exporting).
#include "Kadro2PanelUI/Core/AAF/AAFCheckCorrections.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportPDFRenderer.h"
#include "Kadro2PanelUI/Views/Analysis/AAFReportExport.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisReportButton.h"
#include "Kadro2PanelUI/tests/SessionAnalysisFakes.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/RequiredTool.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

#include <QFileDialog>

#include <fstream>
#include <regex>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using morvane::CheckEntry;
using morvane::CheckStatus;

// Runs a poppler tool on the file and returns its standard output.
std::string popplerRun(const char* tool, std::vector<std::string> arguments) {
    // The coroutine makes progress only inside io.run(), which returns when the process is over or
    // its 60 seconds are up, so the future is ready when it is read.
    HelperProcess process(tool, std::move(arguments), {});
    asio::io_context io;
    auto outcome = asio::co_spawn(io, process.run(60s), asio::use_future);
    io.run();
    // std::get throws if the run ended in another way than an exit, so a tool that hangs or cannot
    // start fails the test instead of giving empty text.
    return std::get<HelperProcess::Exited>(outcome.get()).stdout;
}

// Renders the report once, on construction, and keeps it twice: as a file for the poppler tools
// and as bytes for the search in links(). The folder is declared before the file because the
// file's path is built from it.
struct WrittenPDF {
    testing::ScratchFolder folder;
    fs::path file = folder / "report.pdf";
    QByteArray bytes;

    explicit WrittenPDF(const AAFCheckReport& report) : bytes(AAFReportPDFRenderer().pdfData(report)) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a tool opens the file.
        std::ofstream(file, std::ios::binary).write(bytes.constData(), bytes.size());
    }
    // With meta set, pdfinfo prints the document's XMP metadata instead of its usual list of
    // facts.
    std::string info(bool meta = false) const {
        return meta ? popplerRun("/usr/bin/pdfinfo", {"-meta", file.string()}) : popplerRun("/usr/bin/pdfinfo", {file.string()});
    }
    // Gives 0 when pdfinfo prints no page count, which fails the callers' page checks.
    int pages() const {
        std::smatch m;
        // The match holds iterators into this string, so it must be a named variable that lives as
        // long as the match.
        const auto text = info();
        return std::regex_search(text, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : 0;
    }
    // First and last page are the same, so the text is that of one page, counted from 1. The
    // layout option keeps what stands on one line together, and "-" sends the text to standard
    // output.
    std::string text(int page) const {
        const auto p = std::to_string(page);
        return popplerRun("/usr/bin/pdftotext", {"-f", p, "-l", p, "-layout", file.string(), "-"});
    }
    // Link annotations opening the maker's address, as the file holds them.
    std::size_t links() const {
        // The size is given because a PDF holds zero bytes, at which a plain C string would end.
        const std::string raw(bytes.constData(), std::size_t(bytes.size()));
        std::size_t n = 0;
        // The search reads the raw file, so it relies on the writer leaving annotation
        // dictionaries uncompressed and spelling them just so.
        for (auto at = raw.find("/Subtype /Link"); at != std::string::npos; at = raw.find("/Subtype /Link", at + 1)) ++n;
        EXPECT_NE(raw.find("https://norvi.example/"), std::string::npos);
        return n;
    }
};

// Builds one row of a check. The default value is a dash, and a row without an explanation leaves
// it unset rather than empty.
CheckEntry reportEntry(std::string key, std::string label, CheckStatus status, std::string value = "—",
                       std::optional<std::string> explanation = std::nullopt) {
    CheckEntry e;
    e.key = std::move(key);
    e.label = std::move(label);
    e.value = std::move(value);
    e.status = status;
    e.explanation = std::move(explanation);
    return e;
}

const auto reportDate = std::chrono::system_clock::time_point(std::chrono::seconds(1767225600)); // 2026-01-01

TEST(AAFReportPDF, CorpusCheckIsOneA4PageWithItsTextsTitleAndThreeLinks) {
    KADRO_REQUIRE_TOOLS("/usr/bin/pdfinfo", "/usr/bin/pdftotext");
    const auto file = testing::corpusDir() / "aaf/libaaf/aaf/PR_WAV_Internal.aaf";
    if (!fs::exists(file)) GTEST_SKIP() << "the corpus is absent (set KADRO_CORPUS_DIR)";
    morvane::NativeAAFValidator validator;
    asio::io_context io;
    // The check is a coroutine driven by this io_context. Its result is taken with get() further
    // down, after run() has finished it.
    auto checking = asio::co_spawn(io, validator.check(file), asio::use_future);
    io.run();
    const auto payload = decode<morvane::AAFSessionPayload>(parseJsonText(validator.sessionJSON(file)));
    // The report is made from the corrected result, which needs both the check and the session
    // payload read from the same file.
    const auto result = AAFCheckCorrections::applied(checking.get(), payload);
    // 1.26 s is chosen to be rounded up, and the page must say 1.3 s.
    const WrittenPDF pdf(AAFCheckReport(result, "PR_WAV_Internal.aaf", 1.26, reportDate, QTimeZone::utc()));

    // A wrong page count ends the test here, with pdfinfo's output as the message, since the text
    // checks below look at page 1.
    ASSERT_EQ(pdf.pages(), 1) << pdf.info();
    const auto info = pdf.info();
    EXPECT_TRUE(std::regex_search(info, std::regex("Title:\\s+AAF Report \u2014 PR_WAV_Internal\\.aaf"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Creator:\\s+DUR Ozuruze"))) << info;
    // Qt's PDF writer keeps whole points: A4 as 595 x 842.
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size:\\s+595 x 842 pts \\(A4\\)"))) << info;
    EXPECT_NE(pdf.info(true).find("Norvi AI"), std::string::npos);
    const auto text = pdf.text(1);
    for (const char* expected : {"PR_WAV_Internal.aaf", "Analysed in 1.3 s", "AAF REPORT", "2026-01-01 00:00:00",
                                 "SUMMARY", "FILE INFORMATION", "NORVI AI", "DUR Ozuruze", "norvi.example"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Three links on the one page; the test with many issues expects the same three on every page.
    EXPECT_EQ(pdf.links(), 3u);
}

TEST(AAFReportPDF, ManyIssuesRunOverPagesEachWithHeaderFooterAndLinks) {
    KADRO_REQUIRE_TOOLS("/usr/bin/pdfinfo", "/usr/bin/pdftotext");
    morvane::AAFCheckResult result;
    // This row passes, so it is no issue and can show up only in the summary, which the last loop
    // depends on.
    result.summary = {reportEntry("sample_rate", "Sample rate", CheckStatus::pass, "48 kHz")};
    // The first four are failures and the other 36 warnings. Failures are listed first, so the
    // report keeps the numbering from 1 to 40.
    for (int i = 0; i < 40; ++i)
        result.advisory.push_back(reportEntry("issue_" + std::to_string(i), "Issue " + std::to_string(i + 1),
                                              i < 4 ? CheckStatus::fail : CheckStatus::warn, "3 clips",
                                              "Keep the media folder beside the AAF when it is imported."));
    const WrittenPDF pdf(AAFCheckReport(result, "Reel 3.aaf", 2, reportDate, QTimeZone::utc()));
    const int pages = pdf.pages();
    // The number of pages depends on fonts and row heights, so the test asks for at least two and
    // derives the rest from the count.
    ASSERT_GE(pages, 2);
    EXPECT_EQ(pdf.links(), std::size_t(3 * pages));
    // Which page an issue falls on is not fixed, so the pages' texts are joined and searched
    // together.
    std::string all;
    for (int p = 1; p <= pages; ++p) {
        const auto text = pdf.text(p);
        EXPECT_NE(text.find("AAF REPORT"), std::string::npos) << p;
        EXPECT_NE(text.find("DUR Ozuruze"), std::string::npos) << p;
        all += text;
    }
    const auto first = pdf.text(1);
    EXPECT_NE(first.find("WARNINGS & FAILURES"), std::string::npos);
    // The space after the number keeps "Issue 1 " from being found in "Issue 10".
    EXPECT_NE(first.find("Issue 1 "), std::string::npos);
    for (int i = 1; i <= 40; ++i) EXPECT_NE(all.find("Issue " + std::to_string(i) + " "), std::string::npos) << i;
    // The summary's title lands on the page of its first row.
    for (int p = 1; p <= pages; ++p) {
        const auto text = pdf.text(p);
        if (text.find("SUMMARY") != std::string::npos) {
            EXPECT_NE(text.find("Sample rate"), std::string::npos);
        }
    }
}

// Names with room to spare on their line are drawn whole: the file's name under the header, the summary's
// labels and values, and file information values longer than half their column beside a short label.
TEST(AAFReportPDF, NamesThatFitAreNotCutShort) {
    KADRO_REQUIRE_TOOLS("/usr/bin/pdfinfo", "/usr/bin/pdftotext");
    morvane::AAFCheckResult result;
    result.summary = {reportEntry("sample_rate", "Sample rate", CheckStatus::pass, "48000 Hz"),
                      reportEntry("linked_media", "Linked media", CheckStatus::warn, "12 clips")};
    result.fileInfo = {reportEntry("source_software", "Source", CheckStatus::info, "Picture Editor for Workstations 8.4"),
                       reportEntry("created", "Created", CheckStatus::info, "2024-01-27 14:15:59"),
                       reportEntry("composition_length", "Composition length", CheckStatus::info, "00:21:34:12"),
                       reportEntry("audio_tracks", "Audio tracks", CheckStatus::info, "8 (48 clips, joined from 62 AAF clips)")};
    const std::string name = "Reel 12 Final Conform Dialogue.aaf";
    const WrittenPDF pdf(AAFCheckReport(result, name, 1, reportDate, QTimeZone::utc()));
    const auto text = pdf.text(1);
    // An ellipsis anywhere on the page would mean that some text was shortened, so its absence
    // covers texts not listed below as well.
    EXPECT_EQ(text.find("\u2026"), std::string::npos) << text;
    for (const std::string& whole : {name, std::string("Linked media"), std::string("12 clips"),
                                    std::string("Picture Editor for Workstations 8.4"),
                                    std::string("Composition length"), std::string("2024-01-27 14:15:59"),
                                    std::string("joined from 62 AAF"), std::string("clips)")}) // a long value wraps
        EXPECT_NE(text.find(whole), std::string::npos) << whole << "\n" << text;
}

TEST(AAFReportPDF, AnOverTallBlockStandsAloneOnItsPage) {
    KADRO_REQUIRE_TOOLS("/usr/bin/pdfinfo", "/usr/bin/pdftotext");
    std::string tall;
    // The sentence has 68 characters with its space, so 260 of them make 17680, more than one A4
    // page of the report holds.
    for (int i = 0; i < 260; ++i) tall += "This explanation keeps going so that its row is taller than a page. ";
    morvane::AAFCheckResult result;
    // All three are warnings, so they keep this order and the tall row stands between the two
    // short ones.
    result.advisory = {reportEntry("a", "Short before", CheckStatus::warn),
                       reportEntry("b", "Tall row", CheckStatus::warn, "—", tall),
                       reportEntry("c", "Short after", CheckStatus::warn)};
    const WrittenPDF pdf(AAFCheckReport(result, "Tall.aaf", 0, reportDate, QTimeZone::utc()));
    // The short rows must not share the tall row's page, which needs at least three pages. The
    // count also has to hold before pages 2 and 3 are read.
    ASSERT_GE(pdf.pages(), 3);
    const auto second = pdf.text(2);
    EXPECT_NE(second.find("Tall row"), std::string::npos);
    EXPECT_EQ(second.find("Short before"), std::string::npos);
    EXPECT_EQ(second.find("Short after"), std::string::npos);
    EXPECT_NE(pdf.text(1).find("Short before"), std::string::npos);
    EXPECT_NE(pdf.text(3).find("Short after"), std::string::npos);
}

// A renderer that counts its calls and can fail.
struct CountingRenderer final : AAFReportRendering {
    // Mutable because pdfData is const in the interface and still has to count.
    mutable int calls = 0;
    bool fails = false;
    QByteArray pdfData(const AAFCheckReport&) const override {
        ++calls;
        // Thrown after the count goes up, so a failed rendering is counted too.
        if (fails) throw AAFReportPDFRenderer::Failure(AAFReportPDFRenderer::RenderError::noContext);
        // Fixed bytes, so a test can compare the saved file's contents with them.
        return "%PDF-1.4 fixture";
    }
};

// Runs the real exporter with a counting renderer, a clock that moves by hand and a callback in
// place of the save panel. The callback records the suggested path and answers with destination.
// It reads the fixture's members when it is called, so a test sets them before the export gets
// that far.
struct ExportFixture : ::testing::Test {
    testing::ScratchFolder folder;
    std::shared_ptr<CountingRenderer> renderer = std::make_shared<CountingRenderer>();
    // A sleep on this clock stays parked until advance() is called, which lets a test look at a
    // state that lasts only as long as the sleep.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    // Empty stands for a cancelled panel.
    std::optional<fs::path> destination;
    std::vector<fs::path> asked;
    // A callable that does nothing, because calling an empty std::function throws.
    std::function<void()> whileAsking = [] {};
    // Declared after the renderer and the clock, since its initialiser copies both pointers and
    // members are initialised in declaration order.
    std::shared_ptr<AAFReportExport> exporter = std::make_shared<AAFReportExport>(
        renderer, clock,
        [this](const fs::path& suggested) {
            asked.push_back(suggested);
            whileAsking();
            return destination;
        });
    AAFCheckReport report = AAFCheckReport({}, "Scene 12.aaf", 1, reportDate, QTimeZone::utc());

    // The export runs on the main executor, so it gets on only while the test pumps events. The
    // tests drop the handle and the export still runs to its end.
    TaskHandle start() { return spawn(MainExecutor::get(), exporter->exportReport(report), "test export"); }
};

TEST_F(ExportFixture, CancelledSavePanelGoesBackToIdleAtOnceWithoutALogLine) {
    testing::LogCapture log;
    start();
    ASSERT_TRUE(testing::pumpUntil([&] { return !asked.empty(); }));
    // The wait above ends as soon as the panel was asked, so the export gets one more turn to take
    // in the empty answer.
    QCoreApplication::processEvents();
    EXPECT_EQ(exporter->state(), AAFReportExport::State::idle);
    // The report has no folder here, so the suggestion is the bare file name.
    EXPECT_EQ(asked, std::vector<fs::path>{report.suggestedName});
    // No sleep was ever asked for: a cancelled export skips the delay that follows a saved or
    // failed one.
    EXPECT_TRUE(clock->sleeps().empty());
    EXPECT_TRUE(log.messages("[AafCheck]", "aaf").empty());
}

TEST_F(ExportFixture, SavedThenIdleAfterTheDelay) {
    destination = folder / "out.pdf";
    testing::LogCapture log;
    start();
    // A parked sleep shows that the file is written and the outcome is on show. The state has to
    // be checked before the clock is advanced, as it goes back to idle afterwards.
    ASSERT_TRUE(testing::pumpUntil([&] { return clock->parkedSleeps() == 1; }));
    EXPECT_EQ(exporter->state(), AAFReportExport::State::saved);
    EXPECT_EQ(AnalysisReportButton::look(exporter->state()).text, "Report saved");
    EXPECT_EQ(testing::ScratchFolder::contents(*destination), "%PDF-1.4 fixture");
    // The log line carries the file's name without its folder.
    EXPECT_EQ(log.messages("[AafCheck]", "aaf"), std::vector<std::string>{"[AafCheck] PDF report saved: out.pdf"});
    EXPECT_EQ(clock->sleeps(), std::vector<Duration>{3s});
    clock->advance(3s);
    ASSERT_TRUE(testing::pumpUntil([&] { return exporter->state() == AAFReportExport::State::idle; }));
}

// The save panel opens in the AAF's folder with the report's name filled in; a folder that is gone
// leaves it where it opens by default.
TEST_F(ExportFixture, TheSavePanelOpensInTheAAFsFolder) {
    report.folder = folder.path() / "Reel 1";
    // The folder has to exist, since a missing one is treated like the "gone" case below.
    fs::create_directories(report.folder);
    // The answer lies in another folder than the suggestion, so the two cannot be mixed up.
    destination = folder / "out.pdf";
    start();
    ASSERT_TRUE(testing::pumpUntil([&] { return !asked.empty(); }));
    EXPECT_EQ(asked.front(), report.folder / report.suggestedName);

    // The dialog is prepared but not shown, which is enough to read back its folder, file and
    // mode.
    QFileDialog panel;
    AAFReportExport::prepareSavePanel(panel, asked.front());
    EXPECT_EQ(fs::path(panel.directory().absolutePath().toStdString()), report.folder);
    ASSERT_EQ(panel.selectedFiles().size(), 1);
    EXPECT_EQ(fs::path(panel.selectedFiles().front().toStdString()), report.folder / report.suggestedName);
    EXPECT_EQ(panel.acceptMode(), QFileDialog::AcceptSave);

    QFileDialog elsewhere;
    // The default folder depends on the machine, so it is recorded before the call and compared
    // afterwards.
    const QString opened = elsewhere.directory().absolutePath();
    AAFReportExport::prepareSavePanel(elsewhere, folder / "gone" / report.suggestedName);
    EXPECT_EQ(elsewhere.directory().absolutePath(), opened);
    // Lets the export started above finish before the fixture, whose members its callback uses, is
    // destroyed.
    clock->advance(3s);
    ASSERT_TRUE(testing::pumpUntil([&] { return exporter->state() == AAFReportExport::State::idle; }));
}

TEST_F(ExportFixture, FailuresShowExportFailedThenIdle) {
    struct Case {
        bool renderFails;
        const char* log;
    };
    // In the first round rendering works and writing into the missing folder fails. In the second
    // the renderer throws first, and the log goes on with the renderer's own message, which begins
    // "The PDF".
    for (auto c : {Case{false, "[AafCheck] PDF export failed: "}, Case{true, "[AafCheck] PDF export failed: The PDF"}}) {
        destination = folder / "missing folder" / "out.pdf"; // cannot be written
        renderer->fails = c.renderFails;
        // A fresh capture for each round, so the count of one line covers that round alone.
        testing::LogCapture log;
        start();
        ASSERT_TRUE(testing::pumpUntil([&] { return clock->parkedSleeps() == 1; }));
        EXPECT_EQ(exporter->state(), AAFReportExport::State::failed);
        EXPECT_EQ(AnalysisReportButton::look(exporter->state()).text, "Export failed");
        ASSERT_EQ(log.messages(c.log, "aaf").size(), 1u);
        EXPECT_FALSE(fs::exists(*destination));
        // Brings the shared exporter back to idle, from which the next round starts.
        clock->advance(3s);
        ASSERT_TRUE(testing::pumpUntil([&] { return exporter->state() == AAFReportExport::State::idle; }));
    }
}

TEST_F(ExportFixture, ASecondPressWhileExportingStartsNothing) {
    destination = folder / "out.pdf";
    // Runs inside the panel callback, so the first export is still waiting for its answer when the
    // second is started.
    whileAsking = [this] {
        EXPECT_EQ(exporter->state(), AAFReportExport::State::exporting);
        start(); // the button pressed again while the save panel is open
        // Gives the second task its turn while the first is still exporting. Without this it would
        // run after the panel had closed, which is another case.
        QCoreApplication::processEvents();
    };
    start();
    ASSERT_TRUE(testing::pumpUntil([&] { return clock->parkedSleeps() == 1; }));
    // One rendering and one question in all; a second export let through would have made two.
    EXPECT_EQ(renderer->calls, 1);
    EXPECT_EQ(asked.size(), 1u);
    clock->advance(3s);
    ASSERT_TRUE(testing::pumpUntil([&] { return exporter->state() == AAFReportExport::State::idle; }));
}

TEST(AnalysisReportButton, LooksByState) {
    using State = AAFReportExport::State;
    EXPECT_EQ(AnalysisReportButton::look(State::idle).text, "Export PDF");
    EXPECT_EQ(AnalysisReportButton::look(State::idle).symbol, "square.and.arrow.up");
    // A single ellipsis character, not three dots, so the text has to be built from UTF-8.
    EXPECT_EQ(AnalysisReportButton::look(State::exporting).text, QString::fromUtf8("Exporting\u2026"));
    EXPECT_EQ(AnalysisReportButton::look(State::saved).symbol, "checkmark");
    EXPECT_EQ(AnalysisReportButton::look(State::saved).colour, QColor(46, 204, 113));
    EXPECT_EQ(AnalysisReportButton::look(State::failed).symbol, "exclamationmark.circle");
    EXPECT_EQ(AnalysisReportButton::look(State::failed).colour, QColor(226, 75, 74));
}

} // namespace
} // namespace kadro
