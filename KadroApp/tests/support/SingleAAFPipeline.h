/*
 * Builds a ready-to-run import pipeline from an ordered step list and the list of progress rows
 * those steps belong to. Several steps can share a row, and each step carries its own failure
 * policy. The caller picks the wait clock, whether split cleanup is included, the renamer handed
 * to the AAF import, and the health wait.
 */
#pragma once
// Test-only: the single-AAF step list as the daemon's builder will assemble it, with the steps that
// exist so far (template steps come later).
#include "KadroApp/AAF/MorvaneTrackRenamer.h"
#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/Pipeline/Steps/ApplyMovementsStep.h"
#include "KadroApp/Pipeline/Steps/BackupAAFStep.h"
#include "KadroApp/Pipeline/Steps/ColorAndNameTracksStep.h"
#include "KadroApp/Pipeline/Steps/CombineStereoStep.h"
#include "KadroApp/Pipeline/Steps/HealthCheckStep.h"
#include "KadroApp/Pipeline/Steps/ImportAAFMarkersStep.h"
#include "KadroApp/Pipeline/Steps/ImportAAFStep.h"
#include "KadroApp/Pipeline/Steps/PrepareTracksStep.h"
#include "KadroApp/Pipeline/Steps/ReorderTracksStep.h"
#include "KadroApp/Pipeline/Steps/ResolveNameConflictsStep.h"
#include "KadroApp/Pipeline/Steps/SplitCleanupStep.h"

#include <chrono>
#include <memory>

namespace kadro::testing {

inline ImportPipeline
singleAAFPipeline(PollingClock waitClock, bool splits = false,
                  std::shared_ptr<const AAFTrackRenaming> renamer = std::make_shared<MorvaneTrackRenamer>(),
                  Duration healthWait = std::chrono::seconds(5)) {
    using Policy = ImportFailurePolicy;
    using std::make_shared;
    // The order matters: name conflicts are settled and tracks prepared before the AAF import, and
    // movements come after the health check. Those first three steps and the health check stop the
    // import when they fail; a failed marker import is only logged.
    ImportPipeline::Steps steps = {
        make_shared<ResolveNameConflictsStep>("ResolveNameConflicts", ImportRow::preparingTracks,
                                              Policy::stopsImport),
        make_shared<PrepareTracksStep>("PrepareTracks", ImportRow::preparingTracks, Policy::stopsImport),
        make_shared<ImportAAFStep>("ImportAAF", ImportRow::importing, Policy::stopsImport, renamer),
        make_shared<ImportAAFMarkersStep>("ImportAAFMarkers", ImportRow::importing, Policy::logsOnly),
        make_shared<HealthCheckStep>("HealthCheck", ImportRow::applyingMovements, Policy::stopsImport,
                                     "Pro Tools not responding after import", healthWait,
                                     std::chrono::seconds(1)),
        make_shared<ApplyMovementsStep>("ApplyMovements", ImportRow::applyingMovements, Policy::continues),
        make_shared<CombineStereoStep>("CombineStereo", ImportRow::combiningStereo, Policy::continues),
    };
    std::vector<ImportRow> rows = {ImportRow::preparingTracks, ImportRow::importing,
                                   ImportRow::applyingMovements, ImportRow::combiningStereo};
    if (splits) {
        steps.push_back(
            make_shared<SplitCleanupStep>("SplitCleanup", ImportRow::cleaningUpTracks, Policy::continues));
        // The row goes in together with its step, so an import without splits shows no cleanup
        // row.
        rows.push_back(ImportRow::cleaningUpTracks);
    }
    // Without splits there is no cleaningUpTracks row, so the reorder goes under combiningStereo,
    // which is always listed. It runs before ColorAndNameTracks, which can change track names.
    steps.push_back(make_shared<ReorderTracksStep>(
        "ReorderTracks", splits ? ImportRow::cleaningUpTracks : ImportRow::combiningStereo, Policy::logsOnly,
        false));
    // The two flags ask for colours and names in a single step.
    steps.push_back(make_shared<ColorAndNameTracksStep>("ColorAndNameTracks", ImportRow::coloringTracks,
                                                        Policy::continues, true, true));
    steps.push_back(make_shared<BackupAAFStep>("BackupAAF", ImportRow::coloringTracks, Policy::logsOnly));
    // Added last so that it follows the optional cleanup row: five rows without splits, six with
    // them.
    rows.push_back(ImportRow::coloringTracks);
    // healthWait is used twice, by the HealthCheck step and by the pipeline itself.
    return ImportPipeline(std::move(rows), std::move(steps), healthWait, std::chrono::seconds(1), {},
                          std::move(waitClock));
}

} // namespace kadro::testing
