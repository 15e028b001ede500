/*
 * Builds the ordered step lists and the matching row lists for three kinds of job. Both AAF jobs
 * share their preparation and shaping steps and differ in the import between them, while the third
 * works without an import step. Several steps can sit under one row, and each row listed must have
 * at least one step, or the pipeline's constructor throws. The policy given to each step decides
 * whether its failure ends the run, marks the row and goes on, or is only logged.
 */
#include "KadroApp/Pipeline/ImportPipelines.h"

#include "KadroApp/Pipeline/Steps/ApplyMovementsStep.h"
#include "KadroApp/Pipeline/Steps/BackupAAFStep.h"
#include "KadroApp/Pipeline/Steps/CleanupStagingTracksStep.h"
#include "KadroApp/Pipeline/Steps/ColorAndNameTracksStep.h"
#include "KadroApp/Pipeline/Steps/CombineStereoStep.h"
#include "KadroApp/Pipeline/Steps/FinalizeMultiAAFStep.h"
#include "KadroApp/Pipeline/Steps/FirstClipCheckStep.h"
#include "KadroApp/Pipeline/Steps/HealthCheckStep.h"
#include "KadroApp/Pipeline/Steps/ImportAAFMarkersStep.h"
#include "KadroApp/Pipeline/Steps/ImportAAFStep.h"
#include "KadroApp/Pipeline/Steps/ImportMultiAAFMarkersStep.h"
#include "KadroApp/Pipeline/Steps/ImportMultiAAFStep.h"
#include "KadroApp/Pipeline/Steps/MatchTemplateStep.h"
#include "KadroApp/Pipeline/Steps/PrepareTracksStep.h"
#include "KadroApp/Pipeline/Steps/ReorderTracksStep.h"
#include "KadroApp/Pipeline/Steps/ResolveNameConflictsStep.h"
#include "KadroApp/Pipeline/Steps/SplitCleanupStep.h"
#include "KadroApp/Pipeline/Steps/TemplateAtTopStep.h"
#include "KadroApp/Pipeline/Template/TemplateMaterializer.h"

namespace kadro {

namespace {

using Policy = ImportFailurePolicy;
using Row = ImportRow;
using Step = std::shared_ptr<ProToolsImportStep>;
using std::make_shared;
// Also sets how many probes fit in the wait: a healthWait of 30 seconds allows 30 failed probes
// before the pipeline gives up.
constexpr Duration healthPollInterval = std::chrono::seconds(1);

// The factory's step for the place, else the default one.
template <class MakeDefault>
Step placed(const ImportPipelines::Extras::Factory& factory, Row row, MakeDefault makeDefault) {
    // An empty factory and one that returns null both lead to the default, which is built only
    // then. A step from the factory should report the row it was given, since the row lists below
    // count on it.
    if (factory)
        if (Step step = factory(row)) return step;
    return makeDefault();
}

Step templateAtTop(const ImportPipelines::Extras& extras, Row row) {
    return placed(extras.makeTemplateAtTop, row, [row] {
        return make_shared<TemplateAtTopStep>(row, TemplateMaterializer::standard(), Policy::stopsImport);
    });
}

// A factory is given the row alone, so includesVideo reaches only the default step.
Step reorderTracks(const ImportPipelines::Extras& extras, Row row, bool includesVideo) {
    return placed(extras.makeReorderTracks, row, [row, includesVideo] {
        return make_shared<ReorderTracksStep>("ReorderTracks", row, Policy::logsOnly, includesVideo);
    });
}

Step matchTemplate(const ImportPipelines::Extras& extras, Row row) {
    return placed(extras.makeMatchTemplate, row, [row] { return make_shared<MatchTemplateStep>(row); });
}

// Sits under the row of the movements that follow it. If Pro Tools does not recover after the
// import, that row fails and the movements are not tried.
Step healthCheck(Duration healthWait) {
    return make_shared<HealthCheckStep>("HealthCheck", Row::applyingMovements, Policy::stopsImport,
                                        ImportPipelines::healthCheckMessage, healthWait, healthPollInterval);
}

// A failure here marks the row, yet the later steps still run on the tracks as they are.
Step applyMovements(Row row) {
    return make_shared<ApplyMovementsStep>("ApplyMovements", row, Policy::continues);
}

// The steps of both AAF lists after their import: stereo, split clean-up, reorder, template, colours.
void appendShaping(ImportPipeline::Steps& steps, const ImportPipelines::Extras& extras, bool splits) {
    // The value of `splits` must be the one given to aafRows: it adds the clean-up step here and
    // its row there, and one without the other is rejected by the pipeline.
    steps.push_back(make_shared<CombineStereoStep>("CombineStereo", Row::combiningStereo, Policy::continues));
    if (splits)
        steps.push_back(
            make_shared<SplitCleanupStep>("SplitCleanup", Row::cleaningUpTracks, Policy::continues));
    // The reorder step shows under the row of the step before it.
    steps.push_back(reorderTracks(extras, splits ? Row::cleaningUpTracks : Row::combiningStereo, false));
    // Goes back to the stereo row after the clean-up. With splits the rows run stereo, clean-up,
    // clean-up, stereo, colours, so the stereo row stays running until this step is done, after
    // the clean-up row has completed.
    steps.push_back(matchTemplate(extras, Row::combiningStereo));
    // Both flags are on, so one step does under one row what zedizove spreads over two steps with
    // one flag each.
    steps.push_back(make_shared<ColorAndNameTracksStep>("ColorAndNameTracks", Row::coloringTracks,
                                                        Policy::continues, true, true));
}

// Gives five rows without splits and six with them. The order is the display order, which also
// decides what counts as \"after\" when a failure skips rows.
std::vector<Row> aafRows(Row importRow, bool splits) {
    std::vector<Row> rows{Row::preparingTracks, importRow, Row::applyingMovements, Row::combiningStereo};
    if (splits) rows.push_back(Row::cleaningUpTracks);
    rows.push_back(Row::coloringTracks);
    return rows;
}

// By default these three steps all stop the import on failure, so nothing is imported into a
// session that could not be prepared. They share one row, which completes after the last of them.
ImportPipeline::Steps preparation(const ImportPipelines::Extras& extras) {
    return {templateAtTop(extras, Row::preparingTracks),
            make_shared<ResolveNameConflictsStep>("ResolveNameConflicts", Row::preparingTracks,
                                                  Policy::stopsImport),
            make_shared<PrepareTracksStep>("PrepareTracks", Row::preparingTracks, Policy::stopsImport)};
}

} // namespace

ImportPipeline ImportPipelines::singleAAF(std::shared_ptr<const AAFTrackRenaming> renamer, bool splits,
                                          Extras extras, Duration healthWait,
                                          std::shared_ptr<Clock> waitClock) {
    // Nothing is made for an import the host would refuse.
    ImportPipeline::Steps steps{
        make_shared<FirstClipCheckStep>("CheckFirstClip", Row::preparingTracks, Policy::stopsImport)};
    for (auto& step : preparation(extras))
        steps.push_back(std::move(step));
    steps.push_back(
        make_shared<ImportAAFStep>("ImportAAF", Row::importing, Policy::stopsImport, std::move(renamer)));
    // Markers are only logged when they fail, so the import row can still complete without them.
    steps.push_back(make_shared<ImportAAFMarkersStep>("ImportAAFMarkers", Row::importing, Policy::logsOnly));
    steps.push_back(healthCheck(healthWait));
    steps.push_back(applyMovements(Row::applyingMovements));
    appendShaping(steps, extras, splits);
    // Runs last but shares the colour row, which therefore stays running until the backup has
    // ended. A failed backup is only logged and does not mark the row.
    steps.push_back(make_shared<BackupAAFStep>("BackupAAF", Row::coloringTracks, Policy::logsOnly));
    // The empty argument is the date source, which makes the rows use the current date.
    return ImportPipeline(aafRows(Row::importing, splits), std::move(steps), healthWait, healthPollInterval,
                          {}, std::move(waitClock));
}

ImportPipeline ImportPipelines::multiAAF(std::shared_ptr<const AAFTrackRenaming> renamer, bool splits,
                                         Extras extras, Duration healthWait,
                                         std::shared_ptr<Clock> waitClock) {
    auto steps = preparation(extras);
    // Takes healthWait as well, unlike the single import step; the same value serves the health
    // check after it and the pipeline's own first wait.
    steps.push_back(make_shared<ImportMultiAAFStep>("ImportMultiAAF", Row::importingAAFs, Policy::stopsImport,
                                                    std::move(renamer), healthWait));
    steps.push_back(make_shared<ImportMultiAAFMarkersStep>("ImportMultiAAFMarkers", Row::importingAAFs,
                                                           Policy::logsOnly));
    steps.push_back(healthCheck(healthWait));
    steps.push_back(applyMovements(Row::applyingMovements));
    // Placed after the movements and before the shaping steps. It still runs when the movements
    // failed, and the row then stays failed even if this step succeeds.
    steps.push_back(make_shared<CleanupStagingTracksStep>("CleanupStagingTracks", Row::applyingMovements,
                                                          Policy::logsOnly));
    appendShaping(steps, extras, splits);
    // Finalizing comes before the backup, and a failure in it is only logged, so the backup is
    // still tried.
    steps.push_back(
        make_shared<FinalizeMultiAAFStep>("FinalizeMultiAAF", Row::coloringTracks, Policy::logsOnly));
    steps.push_back(make_shared<BackupAAFStep>("BackupAAF", Row::coloringTracks, Policy::logsOnly));
    return ImportPipeline(aafRows(Row::importingAAFs, splits), std::move(steps), healthWait,
                          healthPollInterval, {}, std::move(waitClock));
}

ImportPipeline ImportPipelines::zedizove(const ImportSettings& settings, Extras extras, Duration healthWait,
                                         std::shared_ptr<Clock> waitClock) {
    // Read once, because it decides three things that must agree: the stereo step, the stereo row
    // and the row the reorder step is shown under.
    const bool stereo = wantsStereoCombining(settings);
    ImportPipeline::Steps steps{templateAtTop(extras, Row::applyingMovements),
                                applyMovements(Row::applyingMovements)};
    std::vector<Row> rows{Row::applyingMovements};
    if (stereo) {
        steps.push_back(
            make_shared<CombineStereoStep>("CombineStereo", Row::combiningStereo, Policy::continues));
        rows.push_back(Row::combiningStereo);
    }
    // Without stereo there is no stereo row in the list, so the reorder falls back to the
    // movements row; naming a row that is not listed would make the constructor throw.
    steps.push_back(reorderTracks(extras, stereo ? Row::combiningStereo : Row::applyingMovements, true));
    steps.push_back(matchTemplate(extras, Row::matchingTemplate));
    // Colours and names are separate steps here, so each has its own row and can fail without
    // marking the other.
    steps.push_back(make_shared<ColorAndNameTracksStep>("ColorAndNameTracks", Row::coloringTracks,
                                                        Policy::continues, true, false));
    steps.push_back(make_shared<ColorAndNameTracksStep>("ColorAndNameTracks", Row::applyingNames,
                                                        Policy::continues, false, true));
    // Added in the order of their steps. With stereo this makes seven steps on five rows, without
    // it six steps on four.
    rows.insert(rows.end(), {Row::matchingTemplate, Row::coloringTracks, Row::applyingNames});
    return ImportPipeline(std::move(rows), std::move(steps), healthWait, healthPollInterval, {},
                          std::move(waitClock));
}

bool ImportPipelines::wantsStereoCombining(const ImportSettings& settings) {
    return settings.categorySettings.mergesAnyMonoPairs();
}

} // namespace kadro
