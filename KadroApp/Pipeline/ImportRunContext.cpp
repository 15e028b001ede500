/*
 * Carries names and warnings from step to step: steps fill the maps and lists, and the lookups
 * here combine them into the name a later step must use. The session is held by reference and has
 * to outlive the context.
 */
#include "KadroApp/Pipeline/ImportRunContext.h"

#include "KadroApp/Pipeline/MultiAAF/MultiAAFLabelPositions.h"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

ImportRunContext::ImportRunContext(ImportJob job, ProToolsSessionControlling& session, OnDetail onDetail,
                                   std::shared_ptr<Clock> waitClock)
    : job(MultiAAFLabelPositions::counted(std::move(job))), session(session), onDetail(std::move(onDetail)), waitClock(std::move(waitClock)) {}

void ImportRunContext::warn(const std::string& message, std::vector<IssueItem> items) {
    warningDetails.push_back(ImportWarning{message, std::move(items)});
    Log::ptsl().info("[Import] Warning: " + message);
}

std::string ImportRunContext::proToolsName(const Track& track) const {
    // Looked up by track id and first, since it holds the latest name. With "FX" renamed to "FX 2"
    // for the import and no live name, the result is "FX 2".
    if (auto live = liveNames.find(track.id); live != liveNames.end()) return live->second;
    if (auto renamed = renamedForImport.find(track.proToolsName); renamed != renamedForImport.end())
        return renamed->second;
    return track.proToolsName;
}

std::set<std::string> ImportRunContext::namesTheStyleKeeps() const {
    std::set<std::string> kept = job.importSettings.categorySettings.allTemplateTrackNames();
    kept.insert(job.templateTrackNames.begin(), job.templateTrackNames.end());
    kept.insert(preexistingTrackNames.begin(), preexistingTrackNames.end());
    // Here the job's own tracks are the session's existing ones, so their names are kept too.
    if (job.kind == ImportJob::Kind::zedizove)
        for (const auto& track : job.original.tracks)
            kept.insert(track.proToolsName);
    return kept;
}

void ImportRunContext::reportDetail(const std::string& text) const {
    if (currentRow && onDetail) onDetail(*currentRow, text);
}

} // namespace kadro
