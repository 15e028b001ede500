// The analysis dialog through its model and as a widget: the layout key, the info columns, 3 and 4
// issues, the pager's ends, the Stop confirmation (Keep analyzing, Escape, Stop once), "Close" and the
// report button's rules.
#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCardView.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "Kadro2PanelUI/Components/Support/OwnedFade.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportPDFRenderer.h"
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialog.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisLayer.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisReportButton.h"
#include "Kadro2PanelUI/tests/SessionAnalysisFakes.h"

#include "Kadro2PanelUI/Style/AppMotion.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/Ready.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QLabel>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

namespace kadro {
namespace {

using namespace kadro::testing;
using morvane::CheckStatus;
using Key = std::array<int, 7>;

// Failures come first, then warnings, so (1, 2) makes Row 0 a failure and Rows 1 and 2 warnings.
// (0, 0) gives a finished check with nothing to report, which is not the same as no check.
morvane::AAFCheckResult dialogCheck(int fails, int warns) {
    morvane::AAFCheckResult r;
    for (int i = 0; i < fails + warns; ++i) {
        morvane::CheckEntry e;
        e.key = "k" + std::to_string(i);
        e.label = "Row " + std::to_string(i);
        e.status = i < fails ? CheckStatus::fail : CheckStatus::warn;
        r.summary.push_back(e);
    }
    return r;
}

// A multi-AAF plan of these AAFs, each at /m/<name>.
MultiAAFArrangePlan planOf(std::initializer_list<const char*> names) {
    // The path ends in the name because the fake reader's sessions, checks and gates are filled
    // under the bare file name.
    MultiAAFArrangePlan plan;
    for (const auto* name : names) {
        MultiAAFArrangeEntry e;
        e.id = Uuid::random();
        e.path = std::string("/m/") + name;
        e.name = name;
        plan.entries.push_back(e);
    }
    return plan;
}

// A payload that fills both columns of the facts, one value long enough to wrap.
morvane::AAFSessionPayload fullPayload(const std::string& name) {
    auto p = sessionNamed(name);
    p.info.bitDepth = 24;
    p.info.timelineFPS = 25;
    p.info.timecodeStart = "01:00:00:00";
    p.info.durationTimecode = "00:21:34:12";
    // The three metadata tiers and the summary are optional and have to be created before their
    // fields are set.
    p.metadata.tier1.emplace();
    p.metadata.tier1->kind = "Composition";
    p.metadata.tier1->mediaStatus = "Embedded";
    p.metadata.tier2.emplace();
    p.metadata.tier2->sourceSoftware = "Picture Editor for Workstations";
    p.metadata.tier2->sourceSoftwareVersion = "2024.12.3 (build 64017)";
    p.metadata.tier3.emplace();
    p.metadata.tier3->versionFormat = "AAF 1.1";
    p.metadata.tier3->creationDate = "2024-01-27 14:15:59";
    p.summary.emplace();
    p.summary->totalClips = 24;
    return p;
}

// Texts of the dialog that are drawn over one another, or cut short by what holds them.
std::vector<std::string> crowdedTexts(const QWidget& dialog) {
    // Compares the texts' rectangles in the dialog's coordinates and returns one sentence per
    // fault, so an empty list means a sound layout and a failing test prints what is wrong. It
    // reads the geometry as it stands, so callers wait for the layout to settle.
    std::vector<std::pair<QRect, QLabel*>> shown;
    std::vector<std::string> faults;
    for (auto* label : dialog.findChildren<QLabel*>()) {
        // Visibility is asked relative to the dialog, so the answer does not depend on the
        // dialog's own window being shown.
        if (!label->isVisibleTo(&dialog) || label->text().isEmpty()) continue;
        // Labels have different parents, so their positions can be compared only after mapping
        // them to one common widget.
        const QRect at(label->mapTo(&dialog, QPoint(0, 0)), label->size());
        const auto name = label->text().toStdString();
        // A wrapping label needs more height the narrower it is, so its height is held against
        // what its present width asks for.
        if (label->wordWrap() && label->height() < label->heightForWidth(label->width()))
            faults.push_back(name + " is shorter than its lines");
        // Goes up through every holder below the dialog, because a text can fit its direct parent
        // and still be cut by a panel further out.
        for (const QWidget* holder = label->parentWidget(); holder && holder != &dialog; holder = holder->parentWidget())
            if (!QRect(holder->mapTo(&dialog, QPoint(0, 0)), holder->size()).contains(at))
                faults.push_back(name + " runs out of its " + holder->metaObject()->className());
        for (const auto& [other, otherLabel] : shown)
            if (other.intersects(at)) faults.push_back(name + " overlaps " + otherLabel->text().toStdString());
        // Added after the comparison, so a label is not held against itself and each pair is
        // looked at once.
        shown.emplace_back(at, label);
    }
    return faults;
}

// Builds analyses on a fake reader and classifier, and dialogs over them. The reader answers by
// file name, and a file it has no answer for fails. Its gates hold a named step such as
// "extract:a.aaf", which keeps an analysis at a known point while the dialog is examined.
struct DialogAnalysis : ::testing::Test {
    std::shared_ptr<FakeAAFReader> reader = std::make_shared<FakeAAFReader>();
    std::shared_ptr<FakeClassifier> classifier = std::make_shared<FakeClassifier>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Raised by the callbacks handed to the dialogs in dialogOf, so a test can tell how often each
    // was called.
    int stops = 0, continues = 0;

    std::optional<OpenSessionClock> sessionClock; // the open session's, when the analysis asks
    SessionData sessionData;

    // Starts the analysis at once, so sessions, checks, gates and the session clock have to be set
    // beforehand.
    std::shared_ptr<SessionAnalysis> analysisOf(AnalysisSource source) {
        SessionAnalysis::Services s;
        // Without a session clock the service is left unset, as if there were no open session to
        // ask.
        if (sessionClock)
            s.openSessionClock = [this] { return ready(sessionClock); };
        // Read anew at each call, so a test can change sessionData while the analysis runs and see
        // the effect.
        s.sessionData = [this] { return sessionData; };
        // The analysis keeps its own pointer to the reader. A test that puts a new one into the
        // fixture affects later analyses and not those already running.
        s.reader = reader;
        s.classifier = classifier;
        s.projectManager = std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
        s.settings = [] { return ImportSettings{}; };
        s.clock = clock;
        auto a = std::make_shared<SessionAnalysis>(std::move(source), std::move(s));
        a->start();
        return a;
    }
    // Returns once the check is there. With the extraction held the analysis is still running at
    // that point, and the caller has to cancel it.
    std::shared_ptr<SessionAnalysis> singleAAF(int fails, int warns, bool holdExtraction = true) {
        reader->sessions["a.aaf"] = sessionNamed("Reel A");
        reader->extractions["a.aaf"] = sessionNamed("Reel A");
        reader->checks["a.aaf"] = dialogCheck(fails, warns);
        // The gate is closed before the start, or the extraction could slip past it.
        if (holdExtraction) reader->gates.hold("extract:a.aaf");
        auto a = analysisOf(AnalysisSource::aaf("/m/a.aaf"));
        EXPECT_TRUE(pumpUntil([&] { return a->check().has_value(); }));
        return a;
    }
    // The multi-AAF analysis of `names`, each read as `payload` gives it and held in its extraction.
    std::shared_ptr<SessionAnalysis> heldMulti(std::initializer_list<const char*> names,
                                               morvane::AAFSessionPayload (*payload)(const std::string&)) {
        // No extraction or check is filled in, so these pages hold session facts and no issues.
        for (const auto* name : names) {
            reader->sessions[name] = payload(name);
            reader->gates.hold(std::string("extract:") + name);
        }
        return analysisOf(AnalysisSource::multiAAF(planOf(names)));
    }
    // An empty stop callback makes a dialog without the Stop button, and no renderer makes one
    // without the report button.
    std::unique_ptr<AnalysisDialog> dialogOf(std::shared_ptr<SessionAnalysis> a, bool withStop = true,
                                             bool withRenderer = true) {
        return std::make_unique<AnalysisDialog>(
            a, [this] { ++continues; }, withStop ? std::function<void()>([this] { ++stops; }) : nullptr,
            withRenderer ? std::make_shared<AAFReportPDFRenderer>() : nullptr, clock);
    }
};

TEST_F(DialogAnalysis, LayoutKeyFollowsPagesIssuesSkipsFailureRunningAndCheck) {
    auto single = singleAAF(1, 2);
    // Here the key reads: no pages (-1), 1 + 2 = 3 issues, nothing skipped, no failure, running,
    // check done, no extra line. A change in any number means the dialog has to be laid out anew.
    EXPECT_EQ(AnalysisDialogModel::of(*single, true, true).layoutKey, (Key{-1, 3, 0, 0, 1, 1, 0}));
    single->cancel();

    // The reader knows no such file, so the analysis fails, which sets the failure number and
    // clears the running one.
    auto failing = analysisOf(AnalysisSource::aaf("/m/missing.aaf"));
    ASSERT_TRUE(pumpUntil([&] { return failing->isFailed(); }));
    EXPECT_EQ(AnalysisDialogModel::of(*failing, true, true).layoutKey, (Key{-1, 0, 0, 1, 0, 0, 0}));

    reader->sessions["p.aaf"] = sessionNamed("P");
    reader->gates.hold("extract:p.aaf");
    reader->extractions["p.aaf"] = sessionNamed("P");
    // The reader has no session for q.aaf, so it is skipped: two pages, one skip, no check yet.
    auto multi = analysisOf(AnalysisSource::multiAAF(planOf({"p.aaf", "q.aaf"})));
    // The gate on p.aaf keeps the run in this phase while the key is read.
    ASSERT_TRUE(pumpUntil([&] { return multi->phase().kind == AnalysisPhase::Kind::extracting; }));
    EXPECT_EQ(AnalysisDialogModel::of(*multi, true, true).layoutKey, (Key{2, 0, 1, 0, 1, 0, 0}));
    multi->cancel();
}

// A 24 fps AAF against a 23.976 session: the line says so before Import and the status asks for review; once
// the start is mapped there is nothing to say.
TEST_F(DialogAnalysis, SessionClockLineAsksForReviewUntilTheStartIsMapped) {
    auto film = fullPayload("Reel F");
    film.info.timelineFPS = 24;
    film.metadata.tier1->firstClip = "01:00:00:00";
    reader->sessions["f.aaf"] = reader->extractions["f.aaf"] = film;
    // A check without issues, so the review status below can come only from the frame rate.
    reader->checks["f.aaf"] = dialogCheck(0, 0);
    // Holds the analysis before its end, since the line has to show while there is still time to
    // act on it.
    reader->gates.hold("extract:f.aaf");
    sessionClock = OpenSessionClock{FrameRate::orDefault(24000.0 / 1001, false), "01:00:00:00"};
    auto a = analysisOf(AnalysisSource::aaf("/m/f.aaf"));
    // The check and the session's clock arrive separately, and the model needs both.
    ASSERT_TRUE(pumpUntil([&] { return a->check() && a->sessionClock(); }));
    const auto dialog = dialogOf(a);
    QApplication::processEvents();

    const auto& m = dialog->model();
    ASSERT_TRUE(m.rateLine);
    // One hour at 24 fps is 3600 s, which at 24000/1001 holds about 86314 frames. Counted 24 to
    // the second, that is 3596 seconds and 10 frames, or 00:59:56:10.
    EXPECT_THAT(*m.rateLine, ::testing::HasSubstr("would land at 00:59:56:10, before the session start (01:00:00:00)"));
    EXPECT_EQ(m.status, (AnalysisStatus{AnalysisStatus::Level::warning, "Needs review"}));
    // The key's last number is 1 when the rate line shows, so its coming and going is laid out
    // like any other change.
    EXPECT_EQ(m.layoutKey.back(), 1);
    ASSERT_NE(dialog->rateLineView(), nullptr);
    dialog->adjustSize();
    dialog->show();
    // The line is added to a dialog that then grows in steps, so the texts are judged once the
    // motion has ended and nothing is crowded any more.
    EXPECT_TRUE(pumpUntil(
        [&] {
            return dialog->layoutAnimation().state() != QAbstractAnimation::Running &&
                   crowdedTexts(*dialog).empty();
        },
        std::chrono::seconds(10)))
        << ::testing::PrintToString(crowdedTexts(*dialog));

    // The analysis reads this through its callback, so a model built now sees the mapping without
    // a new run.
    sessionData.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
    EXPECT_FALSE(AnalysisDialogModel::of(*a, true, true).rateLine);
    EXPECT_EQ(AnalysisDialogModel::of(*a, true, true).status.label, "Ready to import");
    a->cancel();
}

// Two AAFs, one at 23.976 fps, against a 25 fps session: the multi-AAF dialog names that AAF with its rate
// before Import and asks for review.
TEST_F(DialogAnalysis, AMultiAAFRunNamesTheAAFAtAnotherRateThanTheSession) {
    auto film = sessionNamed("Reel F");
    film.info.timelineFPS = 24000.0 / 1001;
    reader->sessions["p.aaf"] = reader->extractions["p.aaf"] = sessionNamed("P");
    reader->sessions["f.aaf"] = reader->extractions["f.aaf"] = film;
    // Holding one extraction is enough to keep the whole run from finishing.
    reader->gates.hold("extract:p.aaf");
    sessionClock = OpenSessionClock{FrameRate::orDefault(25, false), "01:00:00:00"};
    auto a = analysisOf(AnalysisSource::multiAAF(planOf({"p.aaf", "f.aaf"})));
    // The rate is known once the second page has its facts, and f.aaf is that page.
    ASSERT_TRUE(pumpUntil([&] { return a->sessionClock() && a->pages() && (*a->pages())[1].info; }));
    const auto m = AnalysisDialogModel::of(*a, true, true);
    ASSERT_TRUE(m.rateLine);
    // p.aaf is not named, as it gives no rate that differs from the session's.
    EXPECT_THAT(*m.rateLine, ::testing::HasSubstr("Not at the session\u2019s 25 fps: f.aaf at 23.976 fps."));
    EXPECT_EQ(m.layoutKey.back(), 1);
    a->cancel();
}

// An extraction that left clips without audio (a full temporary folder): the line names them and why, and
// the status asks for review.
TEST_F(DialogAnalysis, ClipsTheExtractionLeftWithoutAudioAreSaidAndAskForReview) {
    auto extracted = fullPayload("Reel S");
    // One clip that did get its audio, so the extraction counts as done with gaps and not as
    // failed.
    morvane::AAFSessionPayload::Clip take;
    take.name = "take1";
    take.durationSamples = 48000;
    take.extractedEssencePath = "/tmp/Kadro-ImportTemp/job/take1.wav";
    extracted.tracks.push_back({0, "DX", std::nullopt, 1, std::nullopt, {take}});
    extracted.extractionShortfall = morvane::AAFSessionPayload::ExtractionShortfall{
        "The audio of 2 of 20 clips was not extracted: the temporary folder \"/tmp/Kadro-ImportTemp\" is on a disk "
        "that is full. Classification and waveforms leave them out: \"take18\", \"take19\".",
        {"take18", "take19"}};
    // The first reading knows nothing of the shortfall; it comes with the extraction's result.
    reader->sessions["s.aaf"] = fullPayload("Reel S");
    reader->extractions["s.aaf"] = extracted;
    // No issues in the check, so the extraction's notice alone has to turn the status to review.
    reader->checks["s.aaf"] = dialogCheck(0, 0);
    auto a = analysisOf(AnalysisSource::aaf("/m/s.aaf"));
    ASSERT_TRUE(pumpUntil([&] { return a->check() && a->extraction().notice(); }));
    const auto dialog = dialogOf(a);
    QApplication::processEvents();
    const auto& m = dialog->model();
    ASSERT_TRUE(m.extractionLine);
    EXPECT_EQ(*m.extractionLine, extracted.extractionShortfall->message);
    EXPECT_EQ(m.status, (AnalysisStatus{AnalysisStatus::Level::warning, "Needs review"}));
    // The extra line's number is 2 for an extraction notice, apart from the 1 of the rate line.
    EXPECT_EQ(m.layoutKey.back(), 2);
    EXPECT_NE(dialog->extractionLineView(), nullptr);
    a->cancel();
}

TEST(AnalysisDialogModel, ColumnsPagerAndChips) {
    using Rows = AnalysisDialogModel::Rows;
    // Five rows split into 3 and 2; an odd row goes to the first column.
    const Rows five(5, {"L", "V"});
    EXPECT_EQ(AnalysisDialogModel::columns(five).first.size(), 3u);
    EXPECT_EQ(AnalysisDialogModel::columns(five).second.size(), 2u);
    EXPECT_EQ(AnalysisDialogModel::columns(Rows(1, {"L", "V"})).second.size(), 0u);
    // An index past the end moves to the last page and a negative one to the first, so a pager
    // keeps a valid page when their number changes.
    EXPECT_EQ(AnalysisDialogModel::clampedIndex(7, 3), 2);
    EXPECT_EQ(AnalysisDialogModel::clampedIndex(-1, 3), 0);
    EXPECT_EQ(AnalysisDialogModel::clampedIndex(4, 1), 0);
    // The index counts from 0 and the text from 1.
    EXPECT_EQ(AnalysisDialogModel::positionText(0, 1), "1 / 1");
    const AAFCheckVerdict v(dialogCheck(1, 3));
    EXPECT_EQ(AnalysisDialogModel::criticalChip(v), "1 critical");
    EXPECT_EQ(AnalysisDialogModel::reviewChip(v), "3 review");
    // A count of zero gives no chip rather than one that says "0 review".
    EXPECT_EQ(AnalysisDialogModel::reviewChip(AAFCheckVerdict(dialogCheck(1, 0))), std::nullopt);
    // The list scrolls from four issues on: 1 + 3 does, 1 + 2 does not.
    EXPECT_TRUE(AnalysisDialogModel::issuesScroll(AAFCheckVerdict(dialogCheck(1, 3))));
    EXPECT_FALSE(AnalysisDialogModel::issuesScroll(AAFCheckVerdict(dialogCheck(1, 2))));
    // A dash or an empty value says nothing, so the row leaves it out.
    EXPECT_FALSE(AnalysisDialogModel::showsIssueValue("\u2014"));
    EXPECT_FALSE(AnalysisDialogModel::showsIssueValue(""));
    EXPECT_TRUE(AnalysisDialogModel::showsIssueValue("3 files"));
}

TEST(AnalysisDialogModel, TheBodyGivesWayToTheRoom) {
    // A body's height and that of the whole dialog with it, the room if it is known, and the
    // body's height after fitting.
    struct Case {
        int body, dialog;
        std::optional<int> room;
        int fitted;
    };
    // The dialog is 700 high with a body of 400, so 300 belong to the rest. A room of 650 leaves
    // 350 for the body. A room of 300 would leave nothing, so the minimum holds. A body of 80 is
    // below that minimum already and is not stretched to it.
    for (const auto& c : {Case{400, 700, std::nullopt, 400}, Case{400, 700, 700, 400}, Case{400, 700, 900, 400},
                          Case{400, 700, 650, 350}, Case{400, 700, 300, AnalysisDialogModel::minimumBodyHeight},
                          Case{80, 700, 300, 80}})
        EXPECT_EQ(AnalysisDialogModel::fittedBodyHeight(c.body, c.dialog, c.room), c.fitted)
            << c.body << " in " << c.dialog << ", room " << c.room.value_or(-1);
}

// A multi-AAF page with facts and four issues over a skipped file, in the layer over the visualiser: in
// a short window the body scrolls and "Continue to app" shows without scrolling; in a tall one nothing
// is cut.
TEST_F(DialogAnalysis, InAShortWindowTheBodyScrollsAndTheFooterShows) {
    for (const auto* name : {"p.aaf", "q.aaf"}) {
        reader->sessions[name] = fullPayload(name);
        reader->checks[name] = dialogCheck(1, 3);
        reader->gates.hold(std::string("extract:") + name);
    }
    // gone.aaf is unknown to the reader and becomes the skipped file.
    auto multi = analysisOf(AnalysisSource::multiAAF(planOf({"p.aaf", "q.aaf", "gone.aaf"})));
    ASSERT_TRUE(pumpUntil([&] {
        const auto& pages = multi->pages();
        // Looks at the first two pages alone, because the skipped file gets no check.
        return pages && std::all_of(pages->begin(), pages->begin() + 2, [](const auto& p) { return p.isCheckDone; });
    }));
    for (const int height : {560, 1000}) {
        QWidget window;
        window.resize(1280, height);
        // The layer holds the dialog from here on, so the unique_ptr has to let go of it or it
        // would be deleted twice.
        auto* dialog = dialogOf(multi).release();
        auto* layer = AnalysisLayer::make(dialog, &window);
        layer->setGeometry(window.rect());
        window.show();
        ASSERT_TRUE(pumpUntil([&] { return dialog->layoutAnimation().state() != QAbstractAnimation::Running; }));
        QTest::qWait(300); // the rows show a turn after they are added
        const auto* view = layer->findChild<QScrollArea*>()->viewport();
        // Mapped to the scroll area's viewport, so the button counts as visible only if it shows
        // without scrolling.
        const QRect button(dialog->mainButton()->mapTo(view, QPoint(0, 0)), dialog->mainButton()->size());
        EXPECT_TRUE(view->rect().contains(button)) << height << ": the button at " << button.y() << " of " << view->height();
        const QWidget* rows = dialog->bodyView()->widget();
        // The body's height against that of its rows tells whether it scrolls: less in the short
        // window, equal in the tall one.
        if (height == 560)
            EXPECT_LT(dialog->bodyView()->height(), rows->height()) << "the body scrolls";
        else
            EXPECT_EQ(dialog->bodyView()->height(), rows->height()) << "nothing is cut";
    }
    multi->cancel();
}

// The check's issues arrive while the dialog shows: the panel fades in inside the body, whole.
TEST_F(DialogAnalysis, IssuesArrivingInTheShownDialogShowWhole) {
    reader->sessions["a.aaf"] = fullPayload("Reel A");
    reader->extractions["a.aaf"] = fullPayload("Reel A");
    reader->checks["a.aaf"] = dialogCheck(0, 2);
    // Holds the check, so the dialog opens with its facts and without an issues panel.
    reader->gates.hold("check:a.aaf");
    auto a = analysisOf(AnalysisSource::aaf("/m/a.aaf"));
    ASSERT_TRUE(pumpUntil([&] { return a->infoRows().has_value(); }));
    QWidget window;
    window.resize(1280, 760);
    auto* dialog = dialogOf(a).release();
    auto* layer = AnalysisLayer::make(dialog, &window);
    layer->setGeometry(window.rect());
    window.show();
    // Lets the opening motion end, so that the panel arrives in a dialog at rest.
    QTest::qWait(200);
    reader->gates.open("check:a.aaf");
    ASSERT_TRUE(pumpUntil([&] { return dialog->issuesPanelView() != nullptr; }));
    // The panel exists before it has faded in; the geometry and the pixels below are those of the
    // end state.
    QTest::qWait(1200);
    QWidget* panel = dialog->issuesPanelView();
    ASSERT_TRUE(panel->isVisible());
    const QWidget* rows = dialog->bodyView()->widget();
    EXPECT_LE(panel->geometry().bottom(), rows->height()) << "inside the body's rows";
    EXPECT_EQ(dialog->bodyView()->height(), rows->height()) << "the body shows all its rows";
    // Drawn: the panel's top left shows its border, not the dialog's fill.
    const QImage drawn = window.grab().toImage();
    // Both points are in the window's own units. They are multiplied by the image's pixel ratio
    // when read, because a grab on a dense screen has more pixels than the window has units.
    const QPoint border = panel->mapTo(&window, QPoint(panel->width() / 2, 0));
    const QPoint fill = dialog->mapTo(&window, QPoint(6, dialog->height() / 2));
    EXPECT_NE(drawn.pixelColor(border * drawn.devicePixelRatio()), drawn.pixelColor(fill * drawn.devicePixelRatio()));
    a->cancel();
}

TEST_F(DialogAnalysis, ThreeIssuesListedInFullFourInAScrollingList) {
    for (int warns : {2, 3}) {
        // A new reader, so nothing set for the first round carries over into the second.
        reader = std::make_shared<FakeAAFReader>();
        auto a = singleAAF(1, warns);
        auto dialog = dialogOf(a);
        QApplication::processEvents();
        auto scrolls = dialog->findChildren<QScrollArea*>();
        scrolls.removeOne(dialog->bodyView()); // the body's own, which scrolls only in a short room
        if (warns == 2) {
            EXPECT_TRUE(scrolls.empty());
        } else {
            // Must hold before the list's height is read from the first entry.
            ASSERT_EQ(scrolls.size(), 1);
            EXPECT_EQ(scrolls[0]->height(), 132);
        }
        a->cancel();
    }
}

// Sized to its content as a holder sizes it (its size hint at its width), each state draws every text
// apart from the others and whole inside its panel: a multi-AAF page of full facts with a wrapping
// value, a page turned to in the shown dialog (its rows show a turn later, the old ones go at once), and
// a failed extraction under three check items with explanations.
TEST_F(DialogAnalysis, TextsStandApartAndWholeAtTheSizeTheDialogAsksFor) {
    // Shows the dialog at the size it asks for, waits until its layout is at rest and returns the
    // faults that are left.
    const auto laidOut = [](AnalysisDialog& dialog) {
        QApplication::processEvents(); // a turned page's old rows are still there, to be deleted
        dialog.adjustSize();
        dialog.show();
        QApplication::processEvents();
        // The dialog takes its content's height when its layout motion ends and its rows have shown, a few
        // queued events later; a slow machine is still on the way there, so wait (boundedly) for the layout to settle.
        EXPECT_TRUE(pumpUntil([&] { return dialog.layoutAnimation().state() != QAbstractAnimation::Running; }));
        // The result is not checked here: if the wait runs out, the next line returns the faults
        // themselves, which says more than a timeout.
        pumpUntil([&] { return crowdedTexts(dialog).empty(); }, std::chrono::seconds(5));
        return crowdedTexts(dialog);
    };
    auto multi = heldMulti({"p.aaf", "q.aaf"}, fullPayload);
    ASSERT_TRUE(pumpUntil([&] { return multi->phase().kind == AnalysisPhase::Kind::extracting; }));
    auto pages = dialogOf(multi);
    EXPECT_THAT(laidOut(*pages), ::testing::IsEmpty()) << "first page";
    // The page is turned in a dialog that is already shown, so the old rows have to make way for
    // the new ones.
    QTest::mouseClick(pages->pagerForward(), Qt::LeftButton);
    EXPECT_THAT(laidOut(*pages), ::testing::IsEmpty()) << "second page";
    multi->cancel();

    reader = std::make_shared<FakeAAFReader>();
    // No extraction is filled in, so it fails and the dialog shows its failure line under the
    // three issues.
    reader->sessions["a.aaf"] = fullPayload("Reel A");
    auto check = dialogCheck(1, 2);
    // Long enough to wrap, which tests the rows' heights along with their places.
    for (auto& entry : check.summary)
        entry.explanation = "Media that the AAF names but does not hold must be found beside it when the session is "
                            "imported, or its clips come in offline.";
    reader->checks["a.aaf"] = check;
    auto failed = analysisOf(AnalysisSource::aaf("/m/a.aaf"));
    // The failure and the check can arrive in either order, and the layout under test needs both.
    ASSERT_TRUE(pumpUntil([&] { return failed->isFailed() && failed->check(); }));
    auto closing = dialogOf(failed);
    EXPECT_THAT(laidOut(*closing), ::testing::IsEmpty()) << "failed extraction";
}

TEST_F(DialogAnalysis, PagerEnds) {
    // Three pages, so there is one in the middle where both directions lead on.
    auto multi = heldMulti({"p.aaf", "q.aaf", "r.aaf"}, sessionNamed);
    ASSERT_TRUE(pumpUntil([&] { return multi->phase().kind == AnalysisPhase::Kind::extracting; }));
    auto dialog = dialogOf(multi);
    QApplication::processEvents();
    EXPECT_FALSE(dialog->pagerBack()->isEnabled());
    EXPECT_TRUE(dialog->pagerForward()->isEnabled());
    // Two clicks go from page 0 over 1 to 2. Events are processed after each, so a click meets a
    // dialog that has taken in the one before.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(dialog->pagerForward(), Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(dialog->pagerIndex(), 2);
    EXPECT_TRUE(dialog->pagerBack()->isEnabled());
    EXPECT_FALSE(dialog->pagerForward()->isEnabled());
    EXPECT_FALSE(dialog->model().showsReport); // never for several AAFs
    multi->cancel();
}

TEST_F(DialogAnalysis, StopIsConfirmedFirst) {
    // Each round ends the confirmation in another way, and only the last may call the stop
    // callback.
    for (const std::string way : {"Keep analyzing", "Escape", "Stop"}) {
        reader = std::make_shared<FakeAAFReader>();
        auto a = singleAAF(0, 1);
        // The counter belongs to the fixture and not to the round, so it is set back.
        stops = 0;
        QWidget window;
        window.resize(700, 900);
        auto dialog = dialogOf(a);
        // The dialog gets a parent while the unique_ptr still owns it, so it has to be deleted
        // before the window is.
        dialog->setParent(&window);
        window.show();
        // Key presses and focus depend on an active window, which a freshly shown one need not be
        // yet.
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        ASSERT_TRUE(dialog->stopButton()->isVisible());
        QTest::mouseClick(dialog->stopButton(), Qt::LeftButton);
        QApplication::processEvents();
        // The click on Stop has opened the question and nothing else; the callback waits for the
        // answer.
        ASSERT_TRUE(dialog->confirmsStop().isPresented()) << way;
        auto* overlay = dialog->stopCard()->overlay();
        ASSERT_NE(overlay, nullptr);
        const auto buttons = overlay->cardView().buttons();
        // The way back comes first and Stop second, the order by which the buttons are picked
        // below.
        ASSERT_EQ(buttons.size(), 2u);
        if (way == "Escape") {
            // The key goes to the dialog, which has to close its question rather than itself.
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        } else {
            auto* button = buttons[way == "Stop" ? 1 : 0];
            EXPECT_EQ(button->text().toStdString(), way);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        }
        QApplication::processEvents();
        EXPECT_FALSE(dialog->confirmsStop().isPresented()) << way;
        EXPECT_EQ(stops, way == "Stop" ? 1 : 0) << way;
        EXPECT_TRUE(a->isRunning()); // the caller stops the analysis
        a->cancel();
        // Deleting the dialog takes it out of the window's children, so the window does not delete
        // it a second time.
        dialog.reset();
    }
}

TEST_F(DialogAnalysis, MainButtonAndReportButtonRules) {
    // The extraction is held, so the check is done while the analysis still runs. That is when the
    // report can be made but the dialog cannot be left yet.
    auto running = singleAAF(0, 1);
    auto dialog = dialogOf(running);
    QApplication::processEvents();
    EXPECT_EQ(dialog->mainButton()->text(), "Continue to app");
    EXPECT_FALSE(dialog->mainButton()->isEnabled()); // extracting: not yet
    EXPECT_TRUE(dialog->model().showsReport);
    // The report button needs a renderer, and the Stop button needs a callback; without them the
    // model leaves them out.
    EXPECT_FALSE(dialogOf(running, true, false)->model().showsReport);
    EXPECT_FALSE(dialogOf(running, false)->model().showsStop);
    running->cancel();

    // A reader without an extraction for this file, so the analysis fails after the session has
    // been read.
    reader = std::make_shared<FakeAAFReader>();
    reader->sessions["a.aaf"] = sessionNamed("Reel A");
    reader->checks["a.aaf"] = dialogCheck(1, 0);
    auto failed = analysisOf(AnalysisSource::aaf("/m/a.aaf"));
    ASSERT_TRUE(pumpUntil([&] { return failed->isFailed() && failed->check(); }));
    QWidget window;
    auto closing = dialogOf(failed);
    closing->setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    EXPECT_EQ(closing->mainButton()->text(), "Close");
    EXPECT_TRUE(closing->mainButton()->isEnabled());
    EXPECT_FALSE(closing->stopButton()->isVisibleTo(closing.get()));
    EXPECT_TRUE(closing->model().showsReport); // also after a failure, once the check is there
    EXPECT_EQ(closing->model().failureLine, "Couldn't extract audio from this AAF. Some media may be offline.");
    // Return presses the main button. Under its "Close" label it calls the same callback as
    // "Continue to app", and the dialog above was not clicked, so the count is 1.
    QTest::keyClick(closing.get(), Qt::Key_Return);
    EXPECT_EQ(continues, 1);
    closing.reset();


    // A source that is no AAF has no check to report on, so the button stays away even though a
    // renderer is offered.
    auto session = analysisOf(AnalysisSource::proToolsSession(ZedizoveSource::currentSession()));
    ASSERT_TRUE(pumpUntil([&] { return session->isFailed(); }));
    EXPECT_FALSE(AnalysisDialogModel::of(*session, true, true).showsReport);
}

TEST_F(DialogAnalysis, ChildrenThatComeAndGoFadeWithTheLayoutAnimation) {
    for (const bool reduce : {false, true}) {
        // The setting is global to the process, so the test turns it off again at its end for the
        // tests that follow.
        norvi::editor::ReduceMotion::set(reduce);
        reader = std::make_shared<FakeAAFReader>();
        reader->sessions["a.aaf"] = sessionNamed("Reel A");
        reader->checks["a.aaf"] = dialogCheck(0, 0);
        reader->gates.hold("extract:a.aaf"); // no extraction to give: it fails once let through
        auto analysis = analysisOf(AnalysisSource::aaf("/m/a.aaf"));
        ASSERT_TRUE(pumpUntil([&] { return analysis->check().has_value(); }));
        QWidget window;
        auto dialog = dialogOf(analysis);
        dialog->setParent(&window);
        window.show();
        QApplication::processEvents();
        ASSERT_TRUE(dialog->stopButton()->isVisibleTo(&window));
        EXPECT_EQ(dialog->failureLineView(), nullptr);

        // Letting the extraction through makes it fail, which adds the failure line and takes the
        // Stop button away in one change.
        reader->gates.open("extract:a.aaf");
        ASSERT_TRUE(pumpUntil([&] { return dialog->failureLineView() != nullptr; }));
        FadeVisibility* line = OwnedFade::find(*dialog->failureLineView());
        // The button keeps its fade even with reduced motion, where it is hidden without running
        // it.
        FadeVisibility* stop = OwnedFade::find(*dialog->stopButton());
        ASSERT_NE(stop, nullptr);
        if (reduce) {
            EXPECT_EQ(line, nullptr) << "reduce motion: no fade";
            EXPECT_FALSE(dialog->stopButton()->isVisibleTo(&window)) << "the Stop button goes at once";
            continue;
        }
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->animation().state(), QAbstractAnimation::Running);
        // The same length as the layout's motion, so the line and the button change together with
        // the dialog's height.
        EXPECT_EQ(line->animation().duration(), AppMotion::structural().milliseconds);
        // The animation's time is set by hand, so the levels at its start and end can be read
        // without waiting for real time to pass.
        line->animation().setCurrentTime(0);
        EXPECT_EQ(line->level(), 0) << "the failure line fades in";
        EXPECT_TRUE(dialog->stopButton()->isVisibleTo(&window)) << "the Stop button fades out";
        // This fade runs the other way: it starts at 1, fully shown, and ends hidden.
        stop->animation().setCurrentTime(0);
        EXPECT_EQ(stop->level(), 1);
        line->animation().setCurrentTime(line->animation().duration());
        stop->animation().setCurrentTime(stop->animation().duration());
        EXPECT_EQ(line->level(), 1);
        // The button stays visible while it fades and is hidden once the animation has reached its
        // end.
        EXPECT_FALSE(dialog->stopButton()->isVisibleTo(&window));
    }
    norvi::editor::ReduceMotion::set(false);
}

} // namespace
} // namespace kadro
