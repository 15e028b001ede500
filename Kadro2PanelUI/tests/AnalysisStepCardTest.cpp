// The analysis step card's derived values by phase and file progress, and the card over a running
// analysis: it turns while running (not under Reduce Motion) and stops when the run ends.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisStepCard.h"
#include "Kadro2PanelUI/tests/SessionAnalysisFakes.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using FP = SessionAnalysis::FileProgress;
using Look = AnalysisStepCardModel::Tick::Look;
using Tint = AnalysisStepCardModel::Tint;

// Passed to the model as its source of step names, so the card's wording can differ by kind of
// source while the phases stay the same.
std::string aafLabel(AnalysisStep s) {
    switch (s) {
    case AnalysisStep::reading: return "Reading AAF file";
    case AnalysisStep::extracting: return "Extracting audio";
    case AnalysisStep::classifying: return "Classifying clips";
    }
    // Reached only by a value that none of the cases names; without it, such a value would run off
    // the end of a non-void function, which is undefined behaviour.
    return {};
}
// Differs from the AAF labels in the extracting step alone and falls back to them for the rest.
std::string sessionLabel(AnalysisStep s) { return s == AnalysisStep::extracting ? "Preparing audio" : aafLabel(s); }

// The three steps each fill a third of the arc, and a step's share is split evenly between the
// files. Extracting with one of four files behind it gives 1/3 + (1/4)/3 = 1/3 + 1/12. Classifying
// clip 1 of 2 in the second of two files gives (1 + 0.5)/2 = 0.75 of the last third.
TEST(AnalysisStepCardModel, FractionsCountersAndDetails) {
    struct Case {
        AnalysisPhase phase;
        // The zero-based index of the current file, the number of files and a name. Without it the
        // step's own progress fills the whole third. Reading and failed phases leave it out of the
        // fraction.
        std::optional<FP> fp;
        double fraction;
        int counter;
        // The percentage covers the clips of the current file, not the whole run: 1 of 2 clips
        // shows 50% even where the files together have filled 75% of the step. 1 of 8 is 12.5% and
        // shows as 13%.
        const char* detail;
    };
    // A clip total of zero must count as no progress rather than be divided by: with file 1 of 4
    // it gives 2/3 + 1/12. Weighing evidence and reorganizing count the current file as complete,
    // so reorganizing the first of two files adds 0.5/3. A failure falls back to the start of its
    // step, 1/3 for extracting, whatever the file progress was.
    const Case cases[] = {
        {AnalysisPhase::reading(), std::nullopt, 0, 1, "Reading\u2026"},
        {AnalysisPhase::reading(), FP{1, 4, "b"}, 0, 1, "Reading\u2026"},
        {AnalysisPhase::extracting(), std::nullopt, 1.0 / 3, 2, "Extracting\u2026"},
        {AnalysisPhase::extracting(), FP{1, 4, "b"}, 1.0 / 3 + 1.0 / 12, 2, "Extracting\u2026"},
        {AnalysisPhase::classifying(ClassificationProgress::classifyingClips(1, 8)), std::nullopt, 2.0 / 3 + 1.0 / 24, 3,
         "1 / 8 \u00b7 13%"},
        {AnalysisPhase::classifying(ClassificationProgress::classifyingClips(1, 2)), FP{1, 2, "b"}, 2.0 / 3 + 0.75 / 3, 3,
         "1 / 2 \u00b7 50%"},
        {AnalysisPhase::classifying(ClassificationProgress::classifyingClips(0, 0)), std::nullopt, 2.0 / 3, 3, "Starting\u2026"},
        {AnalysisPhase::classifying(ClassificationProgress::classifyingClips(0, 0)), FP{1, 4, "b"}, 2.0 / 3 + 1.0 / 12, 3,
         "Starting\u2026"},
        {AnalysisPhase::classifying(ClassificationProgress::pairingTracks()), std::nullopt, 2.0 / 3, 3, "Starting\u2026"},
        {AnalysisPhase::classifying(ClassificationProgress::weighingEvidence()), std::nullopt, 1, 3, "Organizing\u2026"},
        {AnalysisPhase::classifying(ClassificationProgress::reorganizing()), FP{0, 2, "a"}, 2.0 / 3 + 0.5 / 3, 3, "Organizing\u2026"},
        {AnalysisPhase::classifying(ClassificationProgress::finished(37)), std::nullopt, 1, 3, "37 clips"},
        {AnalysisPhase::failed(AnalysisStep::extracting, "x"), FP{1, 4, "b"}, 1.0 / 3, 2, "Failed"},
        {AnalysisPhase::failed(AnalysisStep::classifying, "x"), std::nullopt, 2.0 / 3, 3, "Failed"},
        {AnalysisPhase::finished(), std::nullopt, 1, 3, "Done"},
    };
    for (const auto& c : cases) {
        const auto m = AnalysisStepCardModel::of(c.phase, c.fp, aafLabel, "a.aaf");
        // Compared within a tolerance because sums of thirds and twelfths are not exact in binary
        // floating point.
        EXPECT_NEAR(m.fraction, c.fraction, 1e-9) << c.detail;
        EXPECT_EQ(m.counter, c.counter) << c.detail;
        EXPECT_EQ(m.detail, c.detail);
    }
    // The same phase gives "Extracting…" with the AAF labels, so the detail has to follow the
    // label function that is passed in.
    EXPECT_EQ(AnalysisStepCardModel::of(AnalysisPhase::extracting(), std::nullopt, sessionLabel, "s").detail, "Preparing\u2026");
    // The fraction is 0 here, yet the arc ends at 0.02, so the drawn end must not be taken for the
    // progress itself.
    EXPECT_EQ(AnalysisStepCardModel::of(AnalysisPhase::reading(), std::nullopt, aafLabel, "a").arcEnd(), 0.02);
}

TEST(AnalysisStepCardModel, TicksTintsAndLabels) {
    // Reduces the ticks to look and symbol pairs in step order, so one comparison checks their
    // number, order and appearance.
    const auto looks = [](const AnalysisStepCardModel& m) {
        std::vector<std::pair<Look, std::string>> out;
        for (const auto& t : m.ticks) out.emplace_back(t.look, t.symbol);
        return out;
    };
    const auto reading = AnalysisStepCardModel::of(AnalysisPhase::reading(), std::nullopt, aafLabel, "a");
    EXPECT_EQ(looks(reading), (std::vector<std::pair<Look, std::string>>{
                                  {Look::current, "circle.dotted"}, {Look::later, "circle"}, {Look::later, "circle"}}));
    EXPECT_EQ(reading.stepLabel, "Reading AAF file");
    EXPECT_EQ(reading.counterText(), "1/3");
    EXPECT_EQ(reading.tint, Tint::running);
    EXPECT_TRUE(reading.isRunning);

    // Steps before the failed one stay done and those after it stay later; the label remains that
    // of the step that failed.
    const auto failed = AnalysisStepCardModel::of(AnalysisPhase::failed(AnalysisStep::extracting, "x"), std::nullopt, sessionLabel, "s");
    EXPECT_EQ(looks(failed), (std::vector<std::pair<Look, std::string>>{{Look::done, "checkmark.circle.fill"},
                                                                         {Look::failed, "xmark.circle.fill"},
                                                                         {Look::later, "circle"}}));
    EXPECT_EQ(failed.stepLabel, "Preparing audio");
    EXPECT_EQ(failed.tint, Tint::failed);
    EXPECT_FALSE(failed.isRunning);

    // A finished phase has no current step, so its label comes from neither label function, and
    // the counter stays at the last step, 3/3.
    const auto done = AnalysisStepCardModel::of(AnalysisPhase::finished(), std::nullopt, aafLabel, "a");
    EXPECT_EQ(done.stepLabel, "Analysis complete");
    EXPECT_EQ(done.counterText(), "3/3");
    EXPECT_EQ(done.tint, Tint::finished);
    for (const auto& t : done.ticks) EXPECT_EQ(t.look, Look::done);
}

// A started run of one AAF whose reading waits on the "session:a.aaf" gate.
std::shared_ptr<SessionAnalysis> heldAnalysis(const std::shared_ptr<testing::FakeAAFReader>& reader) {
    // The fake is keyed by file name, although the source below is given the path /m/a.aaf.
    reader->sessions["a.aaf"] = {};
    // Held before `start()`, so the run cannot get past reading until the test opens the gate. The
    // caller keeps the reader for that purpose.
    reader->gates.hold("session:a.aaf");
    SessionAnalysis::Services s;
    s.reader = reader;
    s.classifier = std::make_shared<testing::FakeClassifier>();
    s.projectManager = std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
    s.settings = [] { return ImportSettings{}; };
    s.clock = std::make_shared<ManualClock>();
    auto analysis = std::make_shared<SessionAnalysis>(AnalysisSource::aaf("/m/a.aaf"), s);
    analysis->start();
    return analysis;
}

TEST(AnalysisStepCard, TurnsWhileRunningOnlyWithoutReduceMotion) {
    auto reader = std::make_shared<testing::FakeAAFReader>();
    auto analysis = heldAnalysis(reader);
    AnalysisStepCard card(analysis);
    EXPECT_TRUE(card.isTurning());
    // Reduce Motion is shared by the whole process. It is switched on before the second card is
    // built, over the same running analysis, so the setting is all that differs between the two
    // cards.
    norvi::editor::ReduceMotion::set(true);
    AnalysisStepCard still(analysis);
    EXPECT_FALSE(still.isTurning());
    // Put back so that later tests in the same process start with motion on.
    norvi::editor::ReduceMotion::set(false);
    // Cancelled before the gate opens, so the held reading resumes into a run that has already
    // ended instead of carrying on to the next step.
    analysis->cancel();
    reader->gates.open("session:a.aaf");
}

TEST(AnalysisStepCard, TheCounterAndDetailRollToNewDigits) {
    for (const bool reduce : {false, true}) {
        // Set before the card exists, so the card is built and updated under one setting
        // throughout the pass.
        norvi::editor::ReduceMotion::set(reduce);
        auto reader = std::make_shared<testing::FakeAAFReader>();
        // A second gate, held before the run starts, stops it in extracting. Otherwise the counter
        // could move on from 2 while the roll is being examined.
        reader->gates.hold("extract:a.aaf");
        auto analysis = heldAnalysis(reader);
        AnalysisStepCard card(analysis);
        card.resize(544, AnalysisStepCard::cardHeight);
        ASSERT_EQ(card.counterText().text(), "1");
        EXPECT_EQ(card.counterText().animation().state(), QAbstractAnimation::Stopped) << "the first digits show at once";

        reader->gates.open("session:a.aaf");
        // The change reaches the card through the event loop, so the loop has to be turned until
        // the new digit is there.
        ASSERT_TRUE(testing::pumpUntil([&] { return card.counterText().text() == "2"; }));
        QVariantAnimation& roll = card.counterText().animation();
        if (reduce) {
            EXPECT_EQ(roll.state(), QAbstractAnimation::Stopped) << "reduce motion: at once";
            EXPECT_EQ(card.counterText().layers().size(), 1u);
        } else {
            // Checked before the time is set by hand, because moving an animation to its end stops
            // it.
            EXPECT_EQ(roll.state(), QAbstractAnimation::Running);
            EXPECT_EQ(roll.duration(), 200);
            // Pumping may already have let the roll advance, so it is put back to its first frame.
            // The values below then don't depend on the machine's speed.
            roll.setCurrentTime(0);
            const auto start = card.counterText().layers();
            ASSERT_EQ(start.size(), 2u);
            EXPECT_EQ(start[0].text, "1");
            EXPECT_EQ(start[0].opacity, 1);
            EXPECT_EQ(start[1].text, "2");
            EXPECT_EQ(start[1].shift, 0.5) << "the new digit comes up from below";
            EXPECT_EQ(start[1].opacity, 0);
            // The full duration: the old digit's layer must be gone and the new one at rest with
            // no shift.
            roll.setCurrentTime(200);
            const auto end = card.counterText().layers();
            ASSERT_EQ(end.size(), 1u);
            EXPECT_EQ(end[0].text, "2");
            EXPECT_EQ(end[0].shift, 0);
            EXPECT_EQ(card.detailText().text(), QString::fromStdString(card.model().detail));
        }
        // Cancelled first, as in the test above, so opening the gate lets the held extraction
        // finish without moving the run on.
        analysis->cancel();
        reader->gates.open("extract:a.aaf");
    }
    norvi::editor::ReduceMotion::set(false);
}

} // namespace
} // namespace kadro
