#pragma once
// The import run's part of the root model: whether the session-data screen can run, the job built from
// the held analysis and the screens' state, its confirmation, its refusals, and its admission and start.
// Main thread only.
#include "Kadro2PanelUI/Core/Pipeline/ImportJobBuilder.h"
#include "Kadro2PanelUI/Core/Services/Splitter/RunConfirmation.h"
#include "Kadro2PanelUI/Views/Root/PanelContentServices.h"
#include "Kadro2PanelUI/Views/Root/PanelModelPart.h"

#include "KadroShared/Models/Jobs/ImportJob.h"

#include <optional>
#include <string>

namespace kadro {

class PanelAnalysisModel;

class PanelImportRunModel final : public PanelModelPart {
public:
    static constexpr const char* noSessionRefusal = "Open a session in Pro Tools before importing.";
    static constexpr const char* organizeLine = "Tracks in the session are renamed, recoloured and moved.";
    static constexpr const char* beforeStartLine =
        "Import is off until \u201cMap start timecode to\u201d is chosen.";

    PanelImportRunModel(const PanelContentServices& services, PanelAnalysisModel& analysis);
    PanelImportRunModel(const PanelImportRunModel&) = delete;
    PanelImportRunModel& operator=(const PanelImportRunModel&) = delete;

    std::string sessionDataActionTitle() const;
    bool canRun() const;
    // An AAF import whose project holds no audio clip: the run is refused before it is offered.
    bool holdsNothingToImport() const;
    ImportJobBuilder::Request importRequest() const;
    void confirmImport();
    const std::optional<RunConfirmation>& runConfirmation() const { return runConfirmation_; }
    const std::optional<ImportJob>& confirmedJob() const { return confirmedJob_; }
    // Does nothing while the confirmation offers no run.
    void confirmRun();
    void cancelRun();
    // Starting new lets go of the confirmed job.
    void forgetConfirmedJob();
    std::optional<std::string> refusal() const;
    void clearRefusal();
    void leaveProcessing();

    static std::string refusalText(ImportJobBuilder::Refusal refusal);

private:
    void startImport(const ImportJob& job);

    const PanelContentServices& services_;
    PanelAnalysisModel& analysis_;
    std::optional<ImportJob> confirmedJob_;
    std::optional<RunConfirmation> runConfirmation_;
};

} // namespace kadro
