// The analysis dialog (reading, finished with warnings, an AAF without audio, an AAF whose clock is not the
// open session's landing before its start or later in it, two AAFs one of which runs at another rate than
// the session, failed at extraction, several AAFs with a check
// running and a skipped file, two AAFs turned to the second page, whose source wraps, several AAFs in the
// layer of a short window, a session waiting for another panel's job), the step card at 1 of 8 clips, and
// the pages of a check report with 40 issues as pdftoppm draws them from the PDF.
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportPDFRenderer.h"
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/States/ShownAnalysis.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialog.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisLayer.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisStepCard.h"

#include "Morvane/Checks/AAFCheckBuilder.h"
#include "Morvane/Domain/MediaHandling.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/OneShot.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace kadro {
namespace analysis_states {

using morvane::AAFCheckResult;
using morvane::AAFSessionPayload;
using morvane::CheckEntry;
using morvane::CheckStatus;

CheckEntry shownEntry(const char* key, const char* label, const char* value, CheckStatus status,
                      std::optional<std::string> explanation = std::nullopt) {
    CheckEntry e;
    e.key = key;
    e.label = label;
    e.value = value;
    e.status = status;
    e.explanation = std::move(explanation);
    return e;
}

// Builds a check with three passing rows, then `warns` warnings and `fails` failures, so
// shownCheck(3, 2) has eight summary rows. The file information is the same for each call,
// whatever payload the state uses.
AAFCheckResult shownCheck(int warns, int fails) {
    AAFCheckResult r;
    r.summary = {shownEntry("sample_rate", "Sample rate", "48 kHz", CheckStatus::pass),
                 shownEntry("bit_depth", "Bit depth", "24-bit", CheckStatus::pass),
                 shownEntry("frame_rate", "Edit rate", "25/1", CheckStatus::pass)};
    // Even rows are linked media and odd rows handle length: three warnings give linked, handle,
    // linked. Keys therefore repeat from the third warning on, as they do from the second failure.
    for (int i = 0; i < warns; ++i)
        r.summary.push_back(shownEntry(i % 2 ? "handle_length" : "linked_media", i % 2 ? "Handle length" : "Linked media",
                                       i % 2 ? "0.5 s" : "3 files", CheckStatus::warn));
    for (int i = 0; i < fails; ++i)
        r.summary.push_back(shownEntry("duplicate_clips", "Duplicate clips", "4", CheckStatus::fail));
    // Kept in a named string because shownEntry takes a plain pointer, which has to stay valid
    // through the call below.
    const auto audioTracks = "8 (" + morvane::AAFCheckBuilder::clipsText(48, 62) + ")";
    r.fileInfo = {shownEntry("composition_length", "Composition length", "00:21:34:12", CheckStatus::info),
                  shownEntry("audio_tracks", "Audio tracks", audioTracks.c_str(), CheckStatus::info),
                  shownEntry("file_size", "File size", "412.6 MB", CheckStatus::info)};
    return r;
}

// Builds a dialog over an analysis that `drive` has already brought to the wanted point. `drive`
// fills in the reader's answers and calls start() with a condition describing that point; the
// dialog is created afterwards and opens on the state reached. Without a report, it gets a null
// renderer.
std::unique_ptr<QWidget> shownDialog(const std::function<void(ShownAnalysis&)>& drive, bool withReport = true) {
    auto sheet = std::make_unique<QWidget>();
    // The sheet keeps the analysis, reader and clock alive, since the dialog refers to them for as
    // long as it exists.
    auto& shown = keepWith(*sheet, std::make_shared<ShownAnalysis>());
    drive(shown);
    auto* dialog = new AnalysisDialog(shown.analysis, [] {}, [] {},
                                      withReport ? std::make_shared<AAFReportPDFRenderer>() : nullptr, shown.clock,
                                      sheet.get());
    // Queued updates run first, so the size taken next counts the rows they add. The sheet has no
    // layout and is given the dialog's size by hand.
    pumpEvents(20);
    dialog->adjustSize();
    sheet->resize(dialog->size());
    return sheet;
}

bool isPhase(const SessionAnalysis& a, AnalysisPhase::Kind kind) { return a.phase().kind == kind; }

// A finished, clean analysis of an AAF at `fps` starting at 01:00:00:00, against an open session's clock.
std::unique_ptr<QWidget> rateDialog(double fps, MultiAAFPlacementCheck::FrameRate session,
                                    const char* sessionStart, bool dropFrame = false) {
    return shownDialog([=](ShownAnalysis& s) {
        auto payload = shownPayload("Reel 4", 6);
        // The rate of the timeline is the exact one, for example 30000/1001, while the timecode
        // rate below is the whole number its labels count in: 29.97 rounds to 30 and 23.976 to 24.
        payload.info.timelineFPS = fps;
        payload.info.timecodeStart = dropFrame ? "01:00:00;00" : "01:00:00:00";
        // Drop-frame labels stay close to real time: 01:00:10;00 is frame 30 × 3610 − 108 =
        // 108192, which at 30000/1001 fps is about 3610.006 seconds. The semicolon marks the
        // drop-frame form.
        payload.metadata.tier1->firstClip = dropFrame ? "01:00:10;00" : "01:00:00:00";
        payload.metadata.tier1->timecodeRate =
            AAFSessionPayload::Rate{std::round(fps), dropFrame, std::nullopt};
        // One payload answers both the session read and the extraction, so the run gets through to
        // its end.
        s.reader->payloads = {{"session:Reel 4.aaf", payload}, {"extract:Reel 4.aaf", payload}};
        s.reader->checks = {{"check:Reel 4.aaf", shownCheck(0, 0)}};
        // Equal labels can be different times. 01:00:00:00 is 86400 frames at both 24 and 23.976
        // fps, but that is 3600 seconds at the first rate and 3603.6 at the second, which is the
        // 3.6 seconds of the state that lands before the session's start.
        s.sessionClock = OpenSessionClock{session, sessionStart};
        // Finished alone is not enough: the condition also asks for the check and the session
        // clock, so the picture is not taken with either one absent.
        s.start(AnalysisSource::aaf("/media/Reel 4.aaf"), [](const auto& a) {
            return isPhase(a, AnalysisPhase::Kind::finished) && a.check() && a.sessionClock();
        });
    });
}

// `name` has to match the part after the colon in the reader's keys: "R1.aaf" here goes with
// "session:R1.aaf", "check:R1.aaf" and "extract:R1.aaf".
MultiAAFArrangeEntry shownEntryFor(const std::string& name, std::int64_t size) {
    MultiAAFArrangeEntry e;
    e.id = Uuid::random();
    e.path = "/media/" + name;
    e.name = name;
    e.metadata.sampleRate = 48000;
    e.metadata.sizeBytes = size;
    return e;
}

// The check's media entry for five linked files that sit beside the AAF, found only by their names.
CheckEntry mediaFoundByName(const QTemporaryDir& folder) {
    // The files are really written, because the verdict comes from the actual media resolver.
    // `aaf` is a directory inside the scratch folder, which the caller owns and must keep until
    // this returns.
    const std::filesystem::path aaf = folder.filePath("Reel 3").toStdString();
    std::vector<std::string> links;
    for (int i = 1; i <= 5; ++i) {
        const auto name = "A0" + std::to_string(i) + ".wav";
        // Opening a stream does not create directories, so this comes first. It also makes the
        // parent, and it does nothing when the directory is already there on later rounds.
        std::filesystem::create_directories(aaf / "Audio Files");
        // The stream is a temporary that closes at the end of the statement, so the file is on
        // disk before the resolver runs.
        std::ofstream(aaf / "Audio Files" / name) << "RIFF";
        // The link names a volume where the file is not, and only its last part, such as A01.wav,
        // agrees with a file written above. The space in the folder name is percent-encoded, as a
        // file URL requires.
        links.push_back("file:///Volumes/Media/Reel%203/" + name);
    }
    const auto verdict = morvane::MediaHandling::resolveMediaHandling(0, links, aaf);
    auto entry = shownEntry("media_handling", "Media handling", verdict.value.c_str(), verdict.status,
                            verdict.explanation);
    // shownEntry has no parameter for the action, so it is carried over separately.
    entry.action = verdict.action;
    return entry;
}

// The 40-issue report's pages as pdftoppm draws them, one below the other; its media entry found by name.
std::unique_ptr<QWidget> reportPages() {
    // Removed with everything in it on return. By then the pages have been loaded into pixmaps, so
    // the widgets no longer need the files.
    QTemporaryDir folder;
    AAFCheckResult result = shownCheck(0, 0);
    result.summary.insert(result.summary.begin(), mediaFoundByName(folder));
    // The rows vary by remainder: every third one, 14 of the 40, has "12 clips" as its value, and
    // every fourth one, 10 of the 40, is a failure while the other 30 are warnings.
    for (int i = 0; i < 40; ++i)
        result.advisory.push_back(shownEntry(("issue_" + std::to_string(i)).c_str(),
                                             ("Advisory " + std::to_string(i + 1)).c_str(), i % 3 ? "—" : "12 clips",
                                             i % 4 ? CheckStatus::warn : CheckStatus::fail,
                                             "Clips on this track reference media outside the AAF; keep the media "
                                             "folder beside the file when it is imported."));
    // A fixed time and UTC keep the printed date the same on each run and in each time zone, so
    // pictures of the report can be compared.
    const AAFCheckReport report(result, "Reel 3 – Final Mix.aaf", 8.42,
                                std::chrono::system_clock::time_point(std::chrono::seconds(1767225600)),
                                QTimeZone::utc());
    const auto pdf = folder.filePath("report.pdf");
    QFile file(pdf);
    // A file that cannot be opened is not reported here; it leaves nothing to convert and shows up
    // below as an empty list of pages.
    if (file.open(QIODevice::WriteOnly)) file.write(AAFReportPDFRenderer().pdfData(report));
    // Closing writes out what is still buffered, which has to happen before another process reads
    // the file.
    file.close();
    // The call blocks until the pages are written. Its exit code is not used, since the list of
    // page files tells the outcome. At 72 dots an inch, one PDF point becomes one pixel.
    QProcess::execute("/usr/bin/pdftoppm", {"-r", "72", "-png", pdf, folder.filePath("page")});
    // pdftoppm pads page numbers to equal length, so the order by name is the order of the pages.
    const auto pages = QDir(folder.path()).entryList({"page*.png"}, QDir::Files, QDir::Name);
    // Each page gets 611 pixels, including the row's spacing of 16, and the 40 covers the canvas's
    // left and right margins of 20. Three pages give 3 × 611 + 40 = 1873. Counting at least one
    // page keeps 651 pixels for the message shown when there are none.
    RenderCanvas canvas(int(std::max<qsizetype>(pages.size(), 1)) * 611 + 40);
    auto* row = new QWidget;
    // The pages stand side by side, in order from the left.
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(16);
    for (const auto& name : pages) {
        auto* image = new QLabel;
        const QPixmap pixmap(folder.filePath(name));
        image->setPixmap(pixmap);
        // The fixed size keeps the layout from stretching or squeezing a page.
        image->setFixedSize(pixmap.size());
        layout->addWidget(image);
    }
    if (pages.isEmpty()) layout->addWidget(new QLabel("pdftoppm (poppler-utils) is not installed"));
    canvas.add(QString("%1 pages").arg(pages.size()), row);
    return canvas.take();
}

const RenderStateGroup states{
    {"analysis-dialog-reading",
     [] {
         return shownDialog([](ShownAnalysis& s) {
             // A held key leaves that step without an answer. The run cannot get past reading, so
             // the condition below can accept the state at once.
             s.reader->held.insert("session:Reel 1.aaf");
             s.start(AnalysisSource::aaf("/media/Reel 1.aaf"), [](const auto&) { return true; });
         });
     }},
    {"analysis-dialog-finished-warnings",
     [] {
         return shownDialog([](ShownAnalysis& s) {
             // 48 clips, some joined from cross-faded pieces.
             auto joined = shownPayload("Reel 1 — Final", 8);
             // The same 62 that shownCheck passes to clipsText, so the summary and the check's
             // audio track row agree.
             joined.summary->totalClipPieces = 62;
             s.reader->payloads = {{"session:Reel 1.aaf", joined}, {"extract:Reel 1.aaf", joined}};
             s.reader->checks = {{"check:Reel 1.aaf", shownCheck(2, 0)}};
             s.start(AnalysisSource::aaf("/media/Reel 1.aaf"),
                     [](const auto& a) { return isPhase(a, AnalysisPhase::Kind::finished) && a.check(); });
         });
     }},
    {"analysis-dialog-nothing-to-import",
     [] {
         return shownDialog([](ShownAnalysis& s) {
             const auto titles = shownPayload("Titles only", 0);
             s.reader->payloads = {{"session:Titles.aaf", titles}, {"extract:Titles.aaf", titles}};
             s.reader->checks = {{"check:Titles.aaf", shownCheck(0, 0)}};
             s.start(AnalysisSource::aaf("/media/Titles.aaf"), [](const auto& a) {
                 return isPhase(a, AnalysisPhase::Kind::finished) && a.check();
             });
         });
      }},
    // A 24 fps AAF at 01:00:00:00 meets a 23.976 session that starts at 01:00:00:00, 3.6 s later.
    {"analysis-dialog-rate-before-session-start",
     [] { return rateDialog(24, FrameRate::orDefault(24000.0 / 1001, false), "01:00:00:00"); }},
    // A 29.97 drop-frame AAF meets a 25 fps session: its first clip keeps its real time.
    {"analysis-dialog-rate-lands-later",
     [] { return rateDialog(30000.0 / 1001, FrameRate::orDefault(25, false), "00:59:00:00", true); }},
    // Two AAFs, the second at 23.976 fps, meet a 25 fps session: the line names it with its rate.
    {"analysis-dialog-multi-rates",
     [] {
         return shownDialog(
             [](ShownAnalysis& s) {
                 // Only the second file's rate is changed; the first keeps the one shownPayload
                 // gives it.
                 auto film = shownPayload("R2", 5);
                 film.info.timelineFPS = 24000.0 / 1001;
                 s.reader->payloads = {{"session:R1.aaf", shownPayload("R1", 4)}, {"session:R2.aaf", film}};
                 s.reader->checks = {{"check:R1.aaf", shownCheck(0, 0)}, {"check:R2.aaf", shownCheck(0, 0)}};
                 // Holding the first extraction stops the run there while both checks can still
                 // finish, which gives a steady picture with both pages complete.
                 s.reader->held = {"extract:R1.aaf"};
                 s.sessionClock = OpenSessionClock{FrameRate::orDefault(25, false), "01:00:00:00"};
                 MultiAAFArrangePlan plan;
                 plan.entries = {shownEntryFor("R1.aaf", 120'000'000), shownEntryFor("R2.aaf", 98'000'000)};
                 s.start(AnalysisSource::multiAAF(plan), [](const auto& a) {
                     return a.sessionClock() && a.pages() && (*a.pages())[0].isCheckDone &&
                            (*a.pages())[1].isCheckDone;
                 });
             },
             false);
     }},
    {"analysis-dialog-failed-extraction",
     [] {
         return shownDialog([](ShownAnalysis& s) {
             // The reader has a session payload but none for "extract:Reel 2.aaf", and that key is
             // not held either. This is what makes the extraction fail instead of staying under
             // way.
             s.reader->payloads = {{"session:Reel 2.aaf", shownPayload("Reel 2", 6)}};
             s.reader->checks = {{"check:Reel 2.aaf", shownCheck(3, 2)}};
             // The check is awaited too, because the failed dialog is meant to show its issues as
             // well.
             s.start(AnalysisSource::aaf("/media/Reel 2.aaf"),
                     [](const auto& a) { return a.isFailed() && a.check(); });
         });
     }},
    {"analysis-dialog-multi-checking",
     [] {
         return shownDialog(
             [](ShownAnalysis& s) {
                 s.reader->payloads = {{"session:R1.aaf", shownPayload("R1", 4)}, {"session:R2.aaf", shownPayload("R2", 5)},
                                       {"extract:R1.aaf", shownPayload("R1", 4)}};
                 s.reader->checks = {{"check:R2.aaf", shownCheck(1, 0)}};
                 // The first file's check stays running while the second file's is done, and the
                 // second extraction stays under way after the first has finished. Both pages thus
                 // differ in the same picture.
                 s.reader->held = {"check:R1.aaf", "extract:R2.aaf"};
                 MultiAAFArrangePlan plan;
                 // R3.aaf has no payload under any key, which makes it the skipped file.
                 plan.entries = {shownEntryFor("R1.aaf", 120'000'000), shownEntryFor("R2.aaf", 98'000'000),
                                 shownEntryFor("R3.aaf", 40'000'000)};
                 s.start(AnalysisSource::multiAAF(plan), [](const auto& a) {
                     // The index counts from 0, so 1 means the run has moved on to R2.aaf.
                     return a.fileProgress() && a.fileProgress()->index == 1 && (*a.pages())[1].isCheckDone;
                 });
             },
             false);
     }},
    {"analysis-dialog-multi-second-page",
     [] {
         return shownDialog(
             [](ShownAnalysis& s) {
                 auto wrapping = shownPayload("R2", 5);
                 // Name and version are long on purpose: together they do not fit one line of the
                 // page.
                 wrapping.metadata.tier2->sourceSoftware = "Picture Editor for Workstations";
                 wrapping.metadata.tier2->sourceSoftwareVersion = "2024.12.3 (build 64017)";
                 s.reader->payloads = {{"session:R1.aaf", shownPayload("R1", 4)}, {"session:R2.aaf", wrapping}};
                 s.reader->checks = {{"check:R1.aaf", shownCheck(0, 0)}, {"check:R2.aaf", shownCheck(1, 0)}};
                 s.reader->held = {"extract:R1.aaf"};
                 MultiAAFArrangePlan plan;
                 plan.entries = {shownEntryFor("R1.aaf", 120'000'000), shownEntryFor("R2.aaf", 98'000'000)};
                 // The size is tested before the second page is read, as the pages may not all be
                 // there on an early call.
                 s.start(AnalysisSource::multiAAF(plan), [](const auto& a) {
                     return a.pages() && a.pages()->size() == 2 && (*a.pages())[1].isCheckDone;
                 });
             },
             false);
     },
     // The page is turned in the shown dialog, whose new rows show a turn later.
     [](QWidget& sheet) {
         auto* dialog = sheet.findChild<AnalysisDialog*>();
         // The pager hands its button out as another type, so the cast relies on it being a
         // QAbstractButton. click() takes the same path as a user's click.
         static_cast<QAbstractButton*>(dialog->pagerForward())->click();
         pumpEvents(30);
         // The second page can have another height, and no layout ties the sheet to the dialog, so
         // the size is copied again.
         sheet.resize(dialog->size());
     }},
    // A session file to organise while another panel imports into a session of a long name: the notice
    // is a line of its own under the step card, whole.
    {"analysis-dialog-waiting-for-other-panel",
     [] {
         return shownDialog(
             [](ShownAnalysis& s) {
                 s.otherJob = PanelJobStatus{true, "Feature Reel 3 - Final Mix - Dialogue Edit v12", false, {}};
                 // Has to be replaced before start(), so the analysis waits on this clock;
                 // shownDialog later passes the same one to the dialog.
                 s.clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance); // asks once
                 s.start(AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/Sessions/Reel 3/Mix.ptx")),
                         [](const auto& a) { return a.otherJobNotice().has_value(); });
             },
             false);
     }},
    // Two AAFs, the first page with four issues, and a file skipped, in the layer over the visualiser of a
    // short window: the body scrolls, the step card and "Continue to app" stay in view.
    {"analysis-layer-multi-short-window",
     [] {
         // Built without shownDialog, which would shrink the sheet to the dialog. Here the
         // window's size is the point, and the dialog must adapt to it.
         auto window = std::make_unique<QWidget>();
         auto& s = keepWith(*window, std::make_shared<ShownAnalysis>());
         s.reader->payloads = {{"session:R1.aaf", shownPayload("R1", 4)}, {"session:R2.aaf", shownPayload("R2", 5)}};
         s.reader->checks = {{"check:R1.aaf", shownCheck(3, 1)}, {"check:R2.aaf", shownCheck(1, 0)}};
         s.reader->held = {"extract:R1.aaf"};
         MultiAAFArrangePlan plan;
         plan.entries = {shownEntryFor("R1.aaf", 120'000'000), shownEntryFor("R2.aaf", 98'000'000),
                         shownEntryFor("R3.aaf", 40'000'000)};
         s.start(AnalysisSource::multiAAF(plan), [](const auto& a) {
             return a.pages() && (*a.pages())[0].isCheckDone && (*a.pages())[1].isCheckDone;
         });
         window->resize(1280, 560);
         window->setAutoFillBackground(true);
         QPalette palette = window->palette();
         palette.setColor(QPalette::Window, PanelColors::grey(38.0 / 255));
         // Setting a palette also marks the widget as having its own, so the render program keeps
         // this grey and does not put the panel's dark palette over it.
         window->setPalette(palette);
         auto* dialog = new AnalysisDialog(s.analysis, [] {}, [] {}, nullptr, s.clock);
         auto* layer = AnalysisLayer::make(dialog, window.get());
         // No layout manages the layer, so it is given the window's area by hand, after the window
         // has its final size.
         layer->setGeometry(window->rect());
         pumpEvents(400);
         return window;
     }},
    {"analysis-step-card-clips-1-of-8",
     [] {
         auto sheet = std::make_unique<QWidget>();
         auto& shown = keepWith(*sheet, std::make_shared<ShownAnalysis>());
         shown.reader->payloads = {{"session:Reel 1.aaf", shownPayload("Reel 1", 3)},
                                   {"extract:Reel 1.aaf", shownPayload("Reel 1", 3)}};
         // Set before start(), so the classifier stops at the first of eight clips; the condition
         // then waits for exactly that progress.
         shown.classifier->holdAt = ClassificationProgress::classifyingClips(1, 8);
         shown.start(AnalysisSource::aaf("/media/Reel 1.aaf"), [](const auto& a) {
             return a.phase().progress == ClassificationProgress::classifyingClips(1, 8);
         });
         // A rule without a selector applies to child widgets as well, so the card created next
         // takes part in it.
         sheet->setStyleSheet("background: rgb(31,31,31);");
         auto* card = new AnalysisStepCard(shown.analysis, sheet.get());
         card->move(28, 20);
         card->resize(544, AnalysisStepCard::cardHeight);
         pumpEvents(450);
         // The margins come out even: the card spans 28 to 572 of the 600 pixels, leaving 28 on
         // each side, and starts at 20, leaving 20 below it.
         sheet->resize(600, AnalysisStepCard::cardHeight + 40);
         return sheet;
     }},
    {"analysis-report-40-issues", [] { return reportPages(); }},
};

} // namespace analysis_states
} // namespace kadro
