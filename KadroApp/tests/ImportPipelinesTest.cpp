// The single-AAF step list: steps, names, rows and policies in order, the reorder row, replacements
// and the row invariant.
#include "KadroApp/Pipeline/ImportPipelines.h"

#include "KadroApp/AAF/MorvaneTrackRenamer.h"
#include "KadroApp/Pipeline/Steps/HealthCheckStep.h"
#include "KadroApp/Pipeline/Steps/ImportAAFStep.h"
#include "KadroApp/Pipeline/Steps/ReorderTracksStep.h"
#include "KadroApp/tests/support/ScriptedStep.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace kadro {
namespace {

using Policy = ImportFailurePolicy;
using Row = ImportRow;
using Entry = std::tuple<std::string, Row, Policy>;
using namespace std::chrono_literals;

std::vector<Entry> entries(const ImportPipeline& pipeline) {
    std::vector<Entry> out;
    for (const auto& step : pipeline.steps)
        out.emplace_back(step->name(), step->row(), step->failurePolicy());
    return out;
}

std::set<Row> stepRows(const ImportPipeline& pipeline) {
    std::set<Row> rows;
    for (const auto& step : pipeline.steps)
        rows.insert(step->row());
    return rows;
}

const auto renamer = std::make_shared<MorvaneTrackRenamer>();

TEST(ImportPipelines, SingleAAFStepsAndRowsWithAndWithoutSplits) {
    struct Case {
        bool splits;
        std::vector<Entry> steps;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {false,
         {{"ResolveNameConflicts", Row::preparingTracks, Policy::stopsImport},
          {"PrepareTracks", Row::preparingTracks, Policy::stopsImport},
          {"ImportAAF", Row::importing, Policy::stopsImport},
          {"ImportAAFMarkers", Row::importing, Policy::logsOnly},
          {"HealthCheck", Row::applyingMovements, Policy::stopsImport},
          {"ApplyMovements", Row::applyingMovements, Policy::continues},
          {"CombineStereo", Row::combiningStereo, Policy::continues},
          {"ReorderTracks", Row::combiningStereo, Policy::logsOnly},
          {"BackupAAF", Row::coloringTracks, Policy::logsOnly}},
         {Row::preparingTracks, Row::importing, Row::applyingMovements, Row::combiningStereo, Row::coloringTracks}},
        {true,
         {{"ResolveNameConflicts", Row::preparingTracks, Policy::stopsImport},
          {"PrepareTracks", Row::preparingTracks, Policy::stopsImport},
          {"ImportAAF", Row::importing, Policy::stopsImport},
          {"ImportAAFMarkers", Row::importing, Policy::logsOnly},
          {"HealthCheck", Row::applyingMovements, Policy::stopsImport},
          {"ApplyMovements", Row::applyingMovements, Policy::continues},
          {"CombineStereo", Row::combiningStereo, Policy::continues},
          {"SplitCleanup", Row::cleaningUpTracks, Policy::continues},
          {"ReorderTracks", Row::cleaningUpTracks, Policy::logsOnly},
          {"BackupAAF", Row::coloringTracks, Policy::logsOnly}},
         {Row::preparingTracks, Row::importing, Row::applyingMovements, Row::combiningStereo,
          Row::cleaningUpTracks, Row::coloringTracks}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splits ? "splits" : "no splits");
        const auto pipeline = ImportPipelines::singleAAF(renamer, c.splits, {}, 5s);
        EXPECT_EQ(entries(pipeline), c.steps);
        EXPECT_EQ(pipeline.rows, c.rows);
        EXPECT_EQ(std::set<Row>(pipeline.rows.begin(), pipeline.rows.end()), stepRows(pipeline));
        EXPECT_EQ(pipeline.healthWaitLimit, 5s);
        EXPECT_EQ(pipeline.healthPollInterval, 1s);
    }
}

TEST(ImportPipelines, StepArgumentsFollowTheBuilderArguments) {
    const auto pipeline = ImportPipelines::singleAAF(renamer, false, {}, 15s);
    const auto& health = dynamic_cast<const HealthCheckStep&>(*pipeline.steps[4]);
    EXPECT_EQ(health.message, "Pro Tools not responding after import");
    EXPECT_EQ(health.wait, 15s);
    EXPECT_EQ(health.pollInterval, 1s);
    EXPECT_EQ(dynamic_cast<const ImportAAFStep&>(*pipeline.steps[2]).renamer, renamer);
    EXPECT_FALSE(dynamic_cast<const ReorderTracksStep&>(*pipeline.steps[7]).includesVideo());
}

TEST(ImportPipelines, ExtrasReplaceTheirPlaceOnTheRowTheyAreHanded) {
    auto ran = std::make_shared<std::vector<std::string>>();
    std::vector<Row> handed;
    auto scripted = [&](std::string name) {
        return [&handed, ran, name](Row row) -> std::shared_ptr<ProToolsImportStep> {
            handed.push_back(row);
            return std::make_shared<testing::ScriptedStep>(name, row, Policy::logsOnly, nullptr, ran);
        };
    };
    ImportPipelines::Extras nothing;
    nothing.makeTemplateAtTop = [](Row) { return nullptr; };
    nothing.makeReorderTracks = [](Row) { return nullptr; };
    nothing.makeMatchTemplate = [](Row) { return nullptr; };
    EXPECT_EQ(entries(ImportPipelines::singleAAF(renamer, false, nothing, 5s)),
              entries(ImportPipelines::singleAAF(renamer, false, {}, 5s)));

    ImportPipelines::Extras extras{scripted("Top"), scripted("Reorder"), scripted("Match")};
    const auto pipeline = ImportPipelines::singleAAF(renamer, true, extras, 5s);
    EXPECT_EQ(handed, (std::vector<Row>{Row::preparingTracks, Row::cleaningUpTracks, Row::combiningStereo}));
    const auto steps = entries(pipeline);
    EXPECT_EQ(steps.front(), Entry("Top", Row::preparingTracks, Policy::logsOnly));
    EXPECT_EQ(steps[9], Entry("Reorder", Row::cleaningUpTracks, Policy::logsOnly));
    EXPECT_EQ(steps[10], Entry("Match", Row::combiningStereo, Policy::logsOnly));
    EXPECT_EQ(std::set<Row>(pipeline.rows.begin(), pipeline.rows.end()), stepRows(pipeline));
}

} // namespace
} // namespace kadro
