/*
 * Takes an import from the button press to its start in two steps. confirmImport() checks the
 * state, has a job built from importRequest() and publishes that job with a confirmation text;
 * confirmRun() takes the job back out and passes it to startImport(), which asks for admission and
 * starts the shared import run. Refusals are kept in that run, not here. The job is fixed when the
 * confirmation is made, so later edits on the screens do not reach it.
 */
#include "Kadro2PanelUI/Views/Root/PanelImportRunModel.h"

#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialogModel.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeModel.h"
#include "Kadro2PanelUI/Views/Root/PanelAnalysisModel.h"

#include "KadroShared/Core/Coding/Uuid.h"

#include <algorithm>
#include <filesystem>

namespace kadro {

namespace {

// Searches from the beginning after each removal, so a match formed by joining the two ends goes
// too: ".pt.ptxx" without ".ptx" first becomes ".ptx" and then "". The part must not be empty,
// since an empty one is found forever.
std::string withoutAll(std::string text, const std::string& part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part))
        text.erase(at, part.size());
    return text;
}

// The check's critical findings, every AAF's: the confirmation names them again before the run.
std::string criticalLine(const SessionAnalysis& analysis) {
    // Collects the single verdict's findings first, then those of each page that has a check.
    // Nothing is merged, so a finding present in two pages is named twice.
    std::vector<morvane::CheckEntry> items;
    if (const auto verdict = analysis.verdict()) items = verdict->failItems;
    if (const auto& pages = analysis.pages())
        for (const auto& page : *pages)
            if (page.check)
                for (auto& item : AAFCheckVerdict(*page.check).failItems) items.push_back(std::move(item));
    // An empty text means no critical finding, and both callers test for that.
    if (items.empty()) return {};
    std::string named;
    for (const auto& item : items)
        named += (named.empty() ? "" : "; ") + item.label +
                 (AnalysisDialogModel::showsIssueValue(item.value) ? ": " + item.value : "");
    // One finding gives "found a critical issue (A).", two give "found 2 critical issues (A; B:
    // value).", with the value only where the dialog model would show it too.
    return (items.size() == 1 ? std::string("The AAF check found a critical issue (")
                              : "The AAF check found " + std::to_string(items.size()) + " critical issues (") +
           named + ").";
}

} // namespace

// Both arguments are kept as references and must outlive this object.
PanelImportRunModel::PanelImportRunModel(const PanelContentServices& services, PanelAnalysisModel& analysis)
    : services_(services), analysis_(analysis) {}

std::string PanelImportRunModel::sessionDataActionTitle() const {
    return analysis_.holdsProToolsAnalysis() ? "Zedizove" : "Import";
}

bool PanelImportRunModel::canRun() const {
    const auto& analysis = analysis_.analysis();
    // Needs an open session, a finished analysis and something to import. The session-data screen
    // uses the answer for its action.
    return services_.sessions->currentSession().has_value() && analysis &&
           analysis->phase().kind == AnalysisPhase::Kind::finished && !holdsNothingToImport();
}

bool PanelImportRunModel::holdsNothingToImport() const {
    const auto& analysis = analysis_.analysis();
    // Without an analysis the answer is false, because nothing is known yet, and a Pro Tools
    // analysis is exempt from the clip test. Otherwise either the analysis or a loaded project
    // without audio clips is enough; a missing project alone is not.
    if (!analysis || analysis_.holdsProToolsAnalysis()) return false;
    const auto& project = services_.projectManager->project();
    return analysis->holdsNothingToImport() || (project && !project->holdsAudioClips());
}

ImportJobBuilder::Request PanelImportRunModel::importRequest() const {
    // Gathers the current state without judging it. With no analysis the kind, the paths and the
    // finished flag keep their defaults, and the builder decides whether to refuse.
    ImportJobBuilder::Request request;
    if (const auto& analysis = analysis_.analysis()) {
        const auto& source = analysis->source().value;
        // Any source other than an arrange plan or a Zedizove source counts as a single AAF.
        request.kind = std::holds_alternative<MultiAAFArrangePlan>(source) ? ImportJob::Kind::multiAAF
                       : std::holds_alternative<ZedizoveSource>(source)    ? ImportJob::Kind::zedizove
                                                                           : ImportJob::Kind::singleAAF;
        request.aafPaths = analysis->aafPaths();
        request.isAnalysisFinished = analysis->phase().kind == AnalysisPhase::Kind::finished;
        request.multiAAFManifest = analysis->multiAAFManifest();
    }
    request.original = services_.projectManager->originalProject();
    request.edited = services_.projectManager->project();
    request.importSettings = services_.importSettings();
    request.openSession = services_.sessions->currentSession();
    request.templatePath = services_.templatePath();
    if (services_.sessionData) {
        request.sessionData = services_.sessionData->sessionData();
        request.importsTemplateTracks = services_.sessionData->importsTemplateTracks();
        request.trackRoutings = services_.sessionData->trackRoutings();
    }
    request.templateTrackNames = services_.templateTrackNames();
    request.requiresOpenSession = true;
    return request;
}

std::string PanelImportRunModel::refusalText(ImportJobBuilder::Refusal refusal) {
    switch (refusal) {
    case ImportJobBuilder::Refusal::noProject: return "There is no project to import.";
    case ImportJobBuilder::Refusal::analysisRunning: return "Wait for the analysis to finish.";
    case ImportJobBuilder::Refusal::noAAF: return "The AAF of this project is no longer known. Open it again.";
    case ImportJobBuilder::Refusal::noProToolsSession: return "No session is open in Pro Tools";
    }
    // Reached only by a value outside the cases above.
    return "The import cannot start.";
}

void PanelImportRunModel::confirmImport() {
    const auto session = services_.sessions->currentSession();
    auto& run = *services_.importRun;
    // The checks run in a fixed order and the first that applies ends the call, so the user gets
    // one refusal at a time. The session comes first because its name is used further down.
    if (!session) {
        run.setRefusal(noSessionRefusal);
        return;
    }
    // A run that can still be stopped is brought back into view instead of a second one being
    // confirmed.
    if (run.canStop()) {
        run.setPresented(true);
        return;
    }
    if (holdsNothingToImport()) {
        run.setRefusal(Project::nothingToImportText);
        return;
    }
    const auto result = ImportJobBuilder::job(importRequest());
    if (const auto* refused = std::get_if<ImportJobBuilder::Refusal>(&result)) {
        run.setRefusal(refusalText(*refused));
        return;
    }

    // The tracks that land: the session-data rows (a merged pair once, no empty track the job deletes).
    long long tracks = 0;
    // The count serves only the button's label: 1 gives "Import 1 Track", 0 gives "Import 0
    // Tracks". Without session data the project's audio tracks are counted, and without a project
    // it stays 0.
    if (services_.sessionData)
        tracks = static_cast<long long>(services_.sessionData->rows().size());
    else if (const auto& project = services_.projectManager->project())
        tracks = std::count_if(project->tracks.begin(), project->tracks.end(),
                               [](const Track& t) { return t.mediaType == MediaType::audio; });
    const bool organize = analysis_.holdsProToolsAnalysis();
    // A local description of the target, made for the destination text; it is not part of the job.
    SplitOutput output;
    output.id = Uuid::random();
    output.filename = session->name;
    output.target = SplitOutput::Target::currentSession;
    output.importsTemplateTracks = services_.sessionData && services_.sessionData->importsTemplateTracks();

    std::string message = RunConfirmation::destination({output}, session->name);
    if (const auto path = services_.templatePath(); path && output.importsTemplateTracks) {
        // The longer ending goes first: removing ".ptx" first would turn "Mix.ptxt" into "Mixt".
        const auto name = withoutAll(withoutAll(std::filesystem::path(*path).filename().string(), ".ptxt"), ".ptx");
        message += "\nTemplate tracks from " + name + ".";
    }
    if (organize) message += std::string("\n") + organizeLine;
    // The job refuses an import whose first clip lands before the session start at its first step: it
    // is not offered, and the confirmation says what lets it run.
    bool refused = false;
    // Critical findings are only named and leave the run possible, while a before-start notice
    // turns it off.
    if (const auto& analysis = analysis_.analysis()) {
        if (const auto critical = criticalLine(*analysis); !critical.empty()) message += "\n" + critical;
        if (const auto before = analysis->beforeStartNotice()) {
            message += "\n" + *before + "\n" + beforeStartLine;
            refused = true;
        }
    }
    // Published before the confirmation, so whoever reacts to an offered confirmation finds its
    // job in place.
    if (!refused) publish(confirmedJob_, std::optional<ImportJob>(std::get<ImportJob>(result)));
    RunConfirmation confirmation;
    confirmation.title = organize ? "Zedizove the Pro Tools session?" : "Import into Pro Tools?";
    confirmation.primary = std::string(organize ? "Zedizove" : "Import") + " " + std::to_string(tracks) + " Track" +
                           (tracks == 1 ? "" : "s");
    confirmation.message = std::move(message);
    confirmation.canConfirm = !refused;
    publish(runConfirmation_, std::optional<RunConfirmation>(std::move(confirmation)));
}

void PanelImportRunModel::confirmRun() {
    // A confirmation that offers no run stays up until it is cancelled.
    if (runConfirmation_ && !runConfirmation_->canConfirm) return;
    // Copied before the fields are cleared. Clearing comes before the start, so a second call
    // finds no job and starts nothing.
    const auto job = confirmedJob_;
    publish(runConfirmation_, std::optional<RunConfirmation>());
    publish(confirmedJob_, std::optional<ImportJob>());
    if (!job) return;
    startImport(*job);
}

// Admitted at once when signed in; otherwise the account state keeps a deferred start that asks again.
void PanelImportRunModel::startImport(const ImportJob& job) {
    const std::string kind = job.kind == ImportJob::Kind::zedizove ? "Zedizove" : "Import";
    const std::string id = job.id.text();
    // The deferred start may be called much later, so it holds the run weakly and captures no
    // `this`; if the run is gone by then, nothing happens.
    std::weak_ptr<ImportRun> weakRun = services_.importRun;
    const auto& analysis = analysis_.analysis();
    const auto findings = analysis ? criticalLine(*analysis) : std::string();
    analysis_.noteJob(job.id);
    // Set to nothing when there are no findings, so those of an earlier run do not linger.
    services_.importRun->setCheckFindings(findings.empty() ? std::nullopt : std::optional(findings));
    PanelAccess* access = services_.access;
    // Without an access object there is no admission to ask for.
    if (!access) {
        services_.importRun->start(job);
        return;
    }
    const auto deferred = [access, weakRun, job, kind, id] {
        auto run = weakRun.lock();
        // The second request passes an empty callback, so a deferred start does not queue itself
        // again.
        if (run && access->admitRun(id, kind, {})) run->start(job);
    };
    if (access->admitRun(id, kind, deferred)) services_.importRun->start(job);
}

void PanelImportRunModel::cancelRun() {
    // Drops only what was waiting for an answer; a run already started is not touched.
    publish(runConfirmation_, std::optional<RunConfirmation>());
    publish(confirmedJob_, std::optional<ImportJob>());
}

void PanelImportRunModel::forgetConfirmedJob() {
    publish(confirmedJob_, std::optional<ImportJob>());
}

std::optional<std::string> PanelImportRunModel::refusal() const {
    return services_.importRun->refusal();
}

void PanelImportRunModel::clearRefusal() {
    services_.importRun->setRefusal(std::nullopt);
}

void PanelImportRunModel::leaveProcessing() {
    // Only takes the run out of view. It goes on, and confirmImport() presents it again while it
    // can be stopped.
    services_.importRun->setPresented(false);
}

} // namespace kadro
