#pragma once
// The analysis screen's part of the root model: the one held analysis, made for the analysis route's
// source, and the hand-offs of the analysis dialog, the arrangement and the visualiser. Main thread only.
#include "Kadro2PanelUI/Views/Root/PanelContentServices.h"
#include "Kadro2PanelUI/Views/Root/PanelModelPart.h"

#include "KadroShared/Core/Coding/Uuid.h"

#include <functional>
#include <memory>
#include <optional>

namespace kadro {

struct MultiAAFArrangePlan;

class PanelAnalysisModel final : public PanelModelPart {
public:
    // `startNew` is the root's: a failed or stopped analysis starts new; `analysisChanged` is told after
    // the held analysis told its change.
    PanelAnalysisModel(const PanelContentServices& services, std::function<void()> startNew,
                       std::function<void()> analysisChanged);
    ~PanelAnalysisModel() override;
    PanelAnalysisModel(const PanelAnalysisModel&) = delete;
    PanelAnalysisModel& operator=(const PanelAnalysisModel&) = delete;

    const std::shared_ptr<SessionAnalysis>& analysis() const { return analysis_; }
    // Holds an analysis of `source` and starts it, unless the held one is of it already.
    void ensureAnalysis(const AnalysisSource& source);
    // Cancels and lets go of the held analysis (starting new).
    void drop();
    bool holdsProToolsAnalysis() const;
    bool holdsMultiAAFAnalysis() const;
    // The last job started from the analysis held.
    const std::optional<Uuid>& job() const { return job_; }
    void noteJob(const Uuid& id) { job_ = id; }

    bool settingsAreFromAAF() const;
    bool showsAnalysisDialog() const;
    void continueFromAnalysis();
    void stopAnalysis();
    void arrangementFinished(const MultiAAFArrangePlan& spec);
    void goToVisualizer();
    void splitterShown();
    void toggleOriginal();
    void showSource();
    bool offersPreviousFromVisualizer() const;
    void previousFromVisualizer();
    void nextFromVisualizer();

private:
    void holdAnalysis(std::shared_ptr<SessionAnalysis> analysis);

    const PanelContentServices& services_;
    std::function<void()> startNew_;
    std::function<void()> analysisChanged_;
    std::shared_ptr<SessionAnalysis> analysis_;
    std::optional<Uuid> job_;
    ObservableObject::Token analysisToken_ = 0;
};

} // namespace kadro
