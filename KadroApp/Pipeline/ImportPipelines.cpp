#include "KadroApp/Pipeline/ImportPipelines.h"

#include "KadroApp/Pipeline/Steps/ApplyMovementsStep.h"
#include "KadroApp/Pipeline/Steps/BackupAAFStep.h"
#include "KadroApp/Pipeline/Steps/CombineStereoStep.h"
#include "KadroApp/Pipeline/Steps/HealthCheckStep.h"
#include "KadroApp/Pipeline/Steps/ImportAAFMarkersStep.h"
#include "KadroApp/Pipeline/Steps/ImportAAFStep.h"
#include "KadroApp/Pipeline/Steps/PrepareTracksStep.h"
#include "KadroApp/Pipeline/Steps/ReorderTracksStep.h"
#include "KadroApp/Pipeline/Steps/ResolveNameConflictsStep.h"
#include "KadroApp/Pipeline/Steps/SplitCleanupStep.h"

#include <algorithm>

namespace kadro {

namespace {

using Policy = ImportFailurePolicy;
using Step = std::shared_ptr<ProToolsImportStep>;
constexpr Duration healthPollInterval = std::chrono::seconds(1);

// The factory's step for the place, else none.
Step replacement(const ImportPipelines::Extras::Factory& factory, ImportRow row) {
    return factory ? factory(row) : nullptr;
}

// The rows of `order` that some step uses, in that order.
std::vector<ImportRow> usedRows(const ImportPipeline::Steps& steps, std::initializer_list<ImportRow> order) {
    std::vector<ImportRow> rows;
    for (const ImportRow row : order)
        if (std::any_of(steps.begin(), steps.end(), [row](const Step& s) { return s->row() == row; }))
            rows.push_back(row);
    return rows;
}

} // namespace

ImportPipeline ImportPipelines::singleAAF(std::shared_ptr<const AAFTrackRenaming> renamer, bool splits,
                                          Extras extras, Duration healthWait) {
    using std::make_shared;
    ImportPipeline::Steps steps;
    if (auto templateAtTop = replacement(extras.makeTemplateAtTop, ImportRow::preparingTracks))
        steps.push_back(std::move(templateAtTop));
    steps.push_back(make_shared<ResolveNameConflictsStep>("ResolveNameConflicts", ImportRow::preparingTracks,
                                                          Policy::stopsImport));
    steps.push_back(make_shared<PrepareTracksStep>("PrepareTracks", ImportRow::preparingTracks, Policy::stopsImport));
    steps.push_back(make_shared<ImportAAFStep>("ImportAAF", ImportRow::importing, Policy::stopsImport,
                                               std::move(renamer)));
    steps.push_back(make_shared<ImportAAFMarkersStep>("ImportAAFMarkers", ImportRow::importing, Policy::logsOnly));
    steps.push_back(make_shared<HealthCheckStep>("HealthCheck", ImportRow::applyingMovements, Policy::stopsImport,
                                                 healthCheckMessage, healthWait, healthPollInterval));
    steps.push_back(
        make_shared<ApplyMovementsStep>("ApplyMovements", ImportRow::applyingMovements, Policy::continues));
    steps.push_back(make_shared<CombineStereoStep>("CombineStereo", ImportRow::combiningStereo, Policy::continues));
    if (splits)
        steps.push_back(
            make_shared<SplitCleanupStep>("SplitCleanup", ImportRow::cleaningUpTracks, Policy::continues));
    // The reorder step shows under the row of the step before it.
    const ImportRow reorderRow = splits ? ImportRow::cleaningUpTracks : ImportRow::combiningStereo;
    Step reorder = replacement(extras.makeReorderTracks, reorderRow);
    steps.push_back(reorder ? std::move(reorder)
                            : make_shared<ReorderTracksStep>("ReorderTracks", reorderRow, Policy::logsOnly, false));
    if (auto matchTemplate = replacement(extras.makeMatchTemplate, ImportRow::combiningStereo))
        steps.push_back(std::move(matchTemplate));
    steps.push_back(make_shared<BackupAAFStep>("BackupAAF", ImportRow::coloringTracks, Policy::logsOnly));

    auto rows = usedRows(steps, {ImportRow::preparingTracks, ImportRow::importing, ImportRow::applyingMovements,
                                 ImportRow::combiningStereo, ImportRow::cleaningUpTracks,
                                 ImportRow::coloringTracks});
    return ImportPipeline(std::move(rows), std::move(steps), healthWait, healthPollInterval);
}

} // namespace kadro
