/*
 * Checks a request and, if nothing stands against it, copies its contents into a new job;
 * otherwise the reason is returned in the same variant.
 */
#include "Kadro2PanelUI/Core/Pipeline/ImportJobBuilder.h"

namespace kadro {

namespace {

// The first failing check decides the reason, so a request without projects reports noProject even
// while its analysis runs. The project check also guards job(), which dereferences both optionals.
std::optional<ImportJobBuilder::Refusal> importJobRefusal(const ImportJobBuilder::Request& r) {
    using Refusal = ImportJobBuilder::Refusal;
    if (!r.original || !r.edited) return Refusal::noProject;
    if (!r.isAnalysisFinished) return Refusal::analysisRunning;
    if (r.kind != ImportJob::Kind::zedizove && r.aafPaths.empty()) return Refusal::noAAF;
    if (r.requiresOpenSession && !r.openSession) return Refusal::noProToolsSession;
    return std::nullopt;
}

} // namespace

ImportJobBuilder::Result ImportJobBuilder::job(const Request& r) {
    if (auto refusal = importJobRefusal(r)) return *refusal;

    ImportJob job;
    job.id = Uuid::random();
    job.createdAt = Date::now();
    job.kind = r.kind;
    job.aafPaths = r.aafPaths;
    job.original = *r.original;
    job.edited = *r.edited;
    job.importSettings = r.importSettings;
    job.sessionData = r.sessionData;
    job.multiAAFManifest = r.multiAAFManifest;
    job.templatePath = r.templatePath;
    job.importsTemplateTracks = r.importsTemplateTracks;
    job.trackRoutings = r.trackRoutings;
    job.templateTrackNames = r.templateTrackNames;
    job.templateTracks = r.templateTracks;
    // The target is recorded whenever a session is open, even if the request does not require one;
    // a session without a path gives an empty path.
    if (r.openSession) {
        ProToolsSessionIdentity target;
        target.name = r.openSession->name;
        target.path = r.openSession->path.value_or("");
        job.targetSession = std::move(target);
    }
    // A job that splits the session into several is never made here.
    job.splitCategories.reset();
    return job;
}

} // namespace kadro
