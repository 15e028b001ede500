/*
 * Makes the folder track, then imports the job's AAFs into the session one after another in list
 * order, each with the same fixed request. Nothing happens when the setting is off or the job has
 * no AAF. The first failure ends the loop, is reported as a warning in the run context and then
 * passed on to the caller; imports finished before it are not undone here.
 */
#include "KadroApp/Pipeline/Steps/BackupAAFStep.h"

#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/SessionDataImport.h"

namespace kadro {

norvi::protools::PTSLSessionImport BackupAAFStep::request(std::string aafPath) {
    norvi::protools::PTSLSessionImport r;
    r.sessionPath = std::move(aafPath);
    r.audioOption = norvi::protools::PTSLSessionImport::AudioOption::copyFromSource;
    r.handleMilliseconds = 1000;
    r.videoOption = norvi::protools::PTSLSessionImport::VideoOption::linkToSource;
    r.matchOption = norvi::protools::PTSLSessionImport::MatchOption::importAsNewTrack;
    r.playlistOption = norvi::protools::PTSLSessionImport::PlaylistOption::replaceExisting;
    r.timecodeMapping = norvi::protools::PTSLSessionImport::TimecodeMapping::maintainRelative;
    r.mappedStartTimecode = "01:00:00:00";
    r.adjustsSessionStart = false;
    r.importsClipGain = false;
    r.importsVolumeAutomation = false;
    r.importsClipsAndMedia = true;
    return r;
}

asio::awaitable<void> BackupAAFStep::run(ImportRunContext& context) {
    const ImportJob& job = context.job;
    if (!job.importSettings.createsBackup || job.aafPaths.empty()) co_return;
    std::exception_ptr failure;
    try {
        auto creating = context.session.createFolder(folderName);
        co_await std::move(creating);
        for (const auto& path : job.aafPaths) {
            // The media lookup has to finish first, since its result is handed over with the
            // import request.
            auto checkingMedia = SessionDataImport::mediaOf(path);
            const auto media = co_await std::move(checkingMedia);
            auto importing = context.session.importSessionData(request(path), {}, media);
            co_await std::move(importing);
        }
    } catch (...) {
        // Kept as it was thrown, so the caller can still tell its kind after the warning.
        failure = std::current_exception();
    }
    if (!failure) co_return;
    context.warn("The backup of the original AAF could not be made: " + ImportPipeline::message(failure));
    std::rethrow_exception(failure);
}

} // namespace kadro
