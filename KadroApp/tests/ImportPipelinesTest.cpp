// The step lists of the three job kinds: steps, names, rows and policies in order, the reorder row,
// replacements through Extras and the row invariant.
#include "KadroApp/Pipeline/ImportPipelines.h"

#include "KadroApp/AAF/MorvaneTrackRenamer.h"
#include "KadroApp/KadroAppFixtures/ScriptedStep.h"
#include "KadroApp/Pipeline/Steps/ColorAndNameTracksStep.h"
#include "KadroApp/Pipeline/Steps/HealthCheckStep.h"
#include "KadroApp/Pipeline/Steps/ImportAAFStep.h"
#include "KadroApp/Pipeline/Steps/ImportMultiAAFStep.h"
#include "KadroApp/Pipeline/Steps/ReorderTracksStep.h"

#include "KadroShared/Core/Async/ManualClock.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace kadro {
namespace {

using Policy = ImportFailurePolicy;
using Row = ImportRow;
using Entry = std::tuple<std::string, Row, Policy>;
using namespace std::chrono_literals;

// Flattens a built pipeline into name, row and policy per step, in running order, so one EXPECT_EQ
// on two vectors catches a missing, extra, moved or relabelled step at once.
std::vector<Entry> entries(const ImportPipeline& pipeline) {
    std::vector<Entry> out;
    for (const auto& step : pipeline.steps)
        out.emplace_back(step->name(), step->row(), step->failurePolicy());
    return out;
}

// The rows a pipeline lists must be exactly the rows its steps report on: a listed row without a
// step fails, and so does a step on an unlisted row. Order is not looked at here, as both sides
// are sets; the tests compare that separately.
void expectRowInvariant(const ImportPipeline& pipeline) {
    std::set<Row> used;
    for (const auto& step : pipeline.steps)
        used.insert(step->row());
    EXPECT_EQ(std::set<Row>(pipeline.rows.begin(), pipeline.rows.end()), used);
    // The set comparison above drops repeats, so a row listed twice would pass it. Then
    // pipeline.rows would hold one element more than the set of used rows, and this check fails.
    EXPECT_EQ(used.size(), pipeline.rows.size()) << "each row listed once";
}

// Finds the nth step of a name, counting from zero. The && evaluates nth-- only when the name
// matches, so other steps do not use up the count. The reference cast throws std::bad_cast if the
// step has another type, and the result points into the pipeline, which must outlive it.
template <class T> const T& stepNamed(const ImportPipeline& pipeline, const std::string& name, int nth = 0) {
    for (const auto& step : pipeline.steps)
        if (step->name() == name && nth-- == 0) return dynamic_cast<const T&>(*step);
    throw std::runtime_error("no step " + name);
}

// One shared instance for all tests here, so that a test can check by pointer that a step holds
// the very object the builder was given.
const auto renamer = std::make_shared<MorvaneTrackRenamer>();

// The steps an AAF list shares after its import, with the split clean-up when asked.
std::vector<Entry> shaping(bool splits) {
    // With splits the rows run combiningStereo, cleaningUpTracks twice, then combiningStereo again
    // for MatchTemplate. Steps of one row therefore need not be neighbours, and a change that
    // derives rows from adjacent steps would list combiningStereo twice.
    std::vector<Entry> out{{"CombineStereo", Row::combiningStereo, Policy::continues}};
    if (splits) out.emplace_back("SplitCleanup", Row::cleaningUpTracks, Policy::continues);
    // The reordering reports on the row of the step just before it: the split clean-up when there
    // is one, else the stereo step.
    out.emplace_back("ReorderTracks", splits ? Row::cleaningUpTracks : Row::combiningStereo,
                     Policy::logsOnly);
    out.emplace_back("MatchTemplate", Row::combiningStereo, Policy::logsOnly);
    out.emplace_back("ColorAndNameTracks", Row::coloringTracks, Policy::continues);
    return out;
}

// The first list is taken by value, so calls can be nested and the shared constant lists stay
// unchanged.
std::vector<Entry> joined(std::vector<Entry> a, const std::vector<Entry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Both AAF lists run these three in this order; the single-AAF list puts CheckFirstClip in front
// of them. Each stops the import on failure, since all of them come before the import step.
const std::vector<Entry> preparation = {{"TemplateAtTop", Row::preparingTracks, Policy::stopsImport},
                                        {"ResolveNameConflicts", Row::preparingTracks, Policy::stopsImport},
                                        {"PrepareTracks", Row::preparingTracks, Policy::stopsImport}};

TEST(ImportPipelines, AAFListsWithAndWithoutSplits) {
    for (const bool splits : {false, true}) {
        SCOPED_TRACE(splits ? "splits" : "no splits");
        // The rows after the import, in the order they are first used. cleaningUpTracks joins only
        // with splits, because without SplitCleanup no step would report on it and the row
        // invariant would fail.
        std::vector<Row> tail{Row::applyingMovements, Row::combiningStereo};
        if (splits) tail.push_back(Row::cleaningUpTracks);
        tail.push_back(Row::coloringTracks);

        const auto single = ImportPipelines::singleAAF(renamer, splits, {}, 5s);
        EXPECT_EQ(entries(single),
                  joined(joined(joined({{"CheckFirstClip", Row::preparingTracks, Policy::stopsImport}}, preparation),
                                {{"ImportAAF", Row::importing, Policy::stopsImport},
                                              {"ImportAAFMarkers", Row::importing, Policy::logsOnly},
                                              {"HealthCheck", Row::applyingMovements, Policy::stopsImport},
                                              {"ApplyMovements", Row::applyingMovements, Policy::continues}}),
                         joined(shaping(splits), {{"BackupAAF", Row::coloringTracks, Policy::logsOnly}})));
        // One check, three preparing steps, four around the import, four shaping steps and one
        // backup make 13; the split clean-up makes 14.
        EXPECT_EQ(single.steps.size(), splits ? 14u : 13u);
        std::vector<Row> rows{Row::preparingTracks, Row::importing};
        rows.insert(rows.end(), tail.begin(), tail.end());
        EXPECT_EQ(single.rows, rows);
        expectRowInvariant(single);

        // Against the single list, the multi list lacks CheckFirstClip and gains
        // CleanupStagingTracks and FinalizeMultiAAF, hence one step more in both variants. The
        // backup stays last, after the finalizing step.
        const auto multi = ImportPipelines::multiAAF(renamer, splits, {}, 5s);
        EXPECT_EQ(
            entries(multi),
            joined(joined(preparation, {{"ImportMultiAAF", Row::importingAAFs, Policy::stopsImport},
                                        {"ImportMultiAAFMarkers", Row::importingAAFs, Policy::logsOnly},
                                        {"HealthCheck", Row::applyingMovements, Policy::stopsImport},
                                        {"ApplyMovements", Row::applyingMovements, Policy::continues},
                                        {"CleanupStagingTracks", Row::applyingMovements, Policy::logsOnly}}),
                   joined(shaping(splits), {{"FinalizeMultiAAF", Row::coloringTracks, Policy::logsOnly},
                                            {"BackupAAF", Row::coloringTracks, Policy::logsOnly}})));
        EXPECT_EQ(multi.steps.size(), splits ? 15u : 14u);
        // The two kinds differ in one row only, the import row at index 1, so the expected list is
        // reused with that element replaced.
        rows[1] = Row::importingAAFs;
        EXPECT_EQ(multi.rows, rows);
        expectRowInvariant(multi);
    }
}

TEST(ImportPipelines, OrganisingCombinesStereoOnlyWhenACategoryAsksForIt) {
    // Three ways of not asking for stereo: no category row at all, a row with its default
    // settings, and a row that says false. All three must give the same list.
    ImportSettings none;
    // Clearing makes this the empty case whatever rows a default ImportSettings starts with.
    none.categorySettings.categoryRows.clear();
    ImportSettings unset = none;
    unset.categorySettings.categoryRows[ClipCategory::music] = CategoryRowSettings{};
    ImportSettings off = none;
    off.categorySettings.categoryRows[ClipCategory::music].isMonoToStereo = false;
    // Music keeps its explicit false and only sfx says true, so a single category is enough to
    // bring the step in and a false elsewhere does not veto it.
    ImportSettings on = off;
    on.categorySettings.categoryRows[ClipCategory::sfx].isMonoToStereo = true;

    // The tail of both organising lists. ColorAndNameTracks appears twice, once per row, so a
    // lookup by name alone finds the colouring one first. MatchTemplate has its own row here and
    // continues on failure, unlike in the AAF lists, where it shares combiningStereo and only
    // logs.
    const std::vector<Entry> after = {{"MatchTemplate", Row::matchingTemplate, Policy::continues},
                                      {"ColorAndNameTracks", Row::coloringTracks, Policy::continues},
                                      {"ColorAndNameTracks", Row::applyingNames, Policy::continues}};
    // Without the stereo step, the reordering falls back to the row of ApplyMovements, and
    // combiningStereo is not listed.
    for (const auto* settings : {&none, &unset, &off}) {
        const auto pipeline = ImportPipelines::zedizove(*settings, {}, 15s);
        EXPECT_EQ(entries(pipeline), joined({{"TemplateAtTop", Row::applyingMovements, Policy::stopsImport},
                                             {"ApplyMovements", Row::applyingMovements, Policy::continues},
                                             {"ReorderTracks", Row::applyingMovements, Policy::logsOnly}},
                                            after));
        EXPECT_EQ(pipeline.rows, (std::vector<Row>{Row::applyingMovements, Row::matchingTemplate,
                                                   Row::coloringTracks, Row::applyingNames}));
        expectRowInvariant(pipeline);
    }
    const auto stereo = ImportPipelines::zedizove(on, {}, 15s);
    EXPECT_EQ(entries(stereo), joined({{"TemplateAtTop", Row::applyingMovements, Policy::stopsImport},
                                       {"ApplyMovements", Row::applyingMovements, Policy::continues},
                                       {"CombineStereo", Row::combiningStereo, Policy::continues},
                                       {"ReorderTracks", Row::combiningStereo, Policy::logsOnly}},
                                      after));
    // The four rows of the lists without stereo plus combiningStereo.
    EXPECT_EQ(stereo.rows.size(), 5u);
    expectRowInvariant(stereo);
    // Organising reorders video tracks too; the single-AAF list builds the same step without them.
    EXPECT_TRUE(stepNamed<ReorderTracksStep>(stereo, "ReorderTracks").includesVideo());
    EXPECT_EQ(stereo.healthWaitLimit, 15s);
}

TEST(ImportPipelines, StepArgumentsFollowTheBuilderArguments) {
    const auto single = ImportPipelines::singleAAF(renamer, false, {}, 5s);
    // The wait given to the builder must turn up both in the health step and in the pipeline's own
    // limit, and the poll interval must agree between the two.
    const auto& health = stepNamed<HealthCheckStep>(single, "HealthCheck");
    EXPECT_EQ(health.message, "Pro Tools not responding after import");
    EXPECT_EQ(health.wait, 5s);
    EXPECT_EQ(health.pollInterval, 1s);
    EXPECT_EQ(single.healthWaitLimit, 5s);
    EXPECT_EQ(single.healthPollInterval, 1s);
    // Compares pointers, so a copy of the renamer would fail.
    EXPECT_EQ(stepNamed<ImportAAFStep>(single, "ImportAAF").renamer, renamer);
    EXPECT_FALSE(stepNamed<ReorderTracksStep>(single, "ReorderTracks").includesVideo());
    // A wait of 7s instead of 5s shows that the value comes from the argument. In the multi list
    // it reaches two steps, the import itself and the health check after it.
    const auto multi = ImportPipelines::multiAAF(renamer, false, {}, 7s);
    EXPECT_EQ(stepNamed<ImportMultiAAFStep>(multi, "ImportMultiAAF").healthWait, 7s);
    EXPECT_EQ(stepNamed<HealthCheckStep>(multi, "HealthCheck").wait, 7s);

    // The wait clock reaches each built pipeline; without one the pipeline waits on the live clock.
    const auto clock = std::make_shared<ManualClock>();
    const auto paced = clock;
    EXPECT_EQ(ImportPipelines::singleAAF(renamer, false, {}, 5s, paced).waitClock, clock);
    EXPECT_EQ(ImportPipelines::multiAAF(renamer, false, {}, 5s, paced).waitClock, clock);
    EXPECT_EQ(ImportPipelines::zedizove({}, {}, 15s, paced).waitClock, clock);
    EXPECT_NE(single.waitClock, nullptr);
    EXPECT_NE(single.waitClock, clock);
}

TEST(ImportPipelines, ExtrasReplaceTheirPlaceOnTheRowTheyAreHanded) {
    auto ran = std::make_shared<std::vector<std::string>>();
    std::vector<Row> handed;
    // Builds a factory that notes the row it is handed and returns a step on that row. The name is
    // captured by value because the outer parameter is gone when the factory runs; `handed` is
    // captured by reference and must outlive the factories.
    auto scripted = [&](std::string name) {
        return [&handed, ran, name](Row row) -> std::shared_ptr<ProToolsImportStep> {
            handed.push_back(row);
            return std::make_shared<testing::ScriptedStep>(name, row, Policy::logsOnly, nullptr, ran);
        };
    };
    // A factory that returns null leaves the built-in choice in place, so these lists must equal
    // those built with empty Extras.
    ImportPipelines::Extras nothing;
    nothing.makeTemplateAtTop = [](Row) { return nullptr; };
    nothing.makeReorderTracks = [](Row) { return nullptr; };
    nothing.makeMatchTemplate = [](Row) { return nullptr; };
    for (const bool splits : {false, true}) {
        EXPECT_EQ(entries(ImportPipelines::singleAAF(renamer, splits, nothing, 5s)),
                  entries(ImportPipelines::singleAAF(renamer, splits, {}, 5s)));
        EXPECT_EQ(entries(ImportPipelines::multiAAF(renamer, splits, nothing, 5s)),
                  entries(ImportPipelines::multiAAF(renamer, splits, {}, 5s)));
    }
    EXPECT_EQ(entries(ImportPipelines::zedizove({}, nothing, 15s)),
              entries(ImportPipelines::zedizove({}, {}, 15s)));

    const ImportPipelines::Extras extras{scripted("Top"), scripted("Reorder"), scripted("Match")};
    const auto pipeline = ImportPipelines::singleAAF(renamer, true, extras, 5s);
    // Each factory is called exactly once, in step order. With splits on, the reordering is handed
    // cleaningUpTracks and the matching after it combiningStereo.
    EXPECT_EQ(handed, (std::vector<Row>{Row::preparingTracks, Row::cleaningUpTracks, Row::combiningStereo}));
    const auto steps = entries(pipeline);
    // Index 0 is CheckFirstClip, so the template step is 1; the split clean-up at 9 puts the
    // reordering at 10 and the matching at 11. The built-in template step stops the import, yet
    // logsOnly is expected here: the replacement keeps its own policy.
    EXPECT_EQ(steps[1], Entry("Top", Row::preparingTracks, Policy::logsOnly));
    EXPECT_EQ(steps[10], Entry("Reorder", Row::cleaningUpTracks, Policy::logsOnly));
    EXPECT_EQ(steps[11], Entry("Match", Row::combiningStereo, Policy::logsOnly));
    expectRowInvariant(pipeline);
}

} // namespace
} // namespace kadro
