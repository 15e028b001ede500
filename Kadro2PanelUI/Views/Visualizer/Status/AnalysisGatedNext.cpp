/*
 * Wraps one Next button whose enabled state is worked out afresh from the analysis and the project
 * flag: at construction, on each change the analysis publishes and on setHasProject, with
 * isEnabled as the shared rule.
 */
#include "Kadro2PanelUI/Views/Visualizer/Status/AnalysisGatedNext.h"

#include "Kadro2PanelUI/Components/Steps/NextButton.h"
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerModel.h"

#include <QHBoxLayout>

namespace kadro {

// The analysis must not be null: the initialisers dereference it, through the member because the
// parameter has already been moved from.
AnalysisGatedNext::AnalysisGatedNext(std::shared_ptr<SessionAnalysis> analysis, bool hasProject,
                                     std::function<void()> action, QWidget* parent)
    : QWidget(parent), analysis_(std::move(analysis)), hasProject_(hasProject),
      button_(new NextButton("Next", isEnabled(*analysis_, hasProject), std::move(action), this)),
      refresh_(*analysis_, this, [this] { refresh(); }) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button_);
}

bool AnalysisGatedNext::isEnabled(const SessionAnalysis& analysis, bool hasProject) {
    return VisualizerModel::isNextEnabled(&analysis, hasProject);
}

void AnalysisGatedNext::setHasProject(bool hasProject) {
    hasProject_ = hasProject;
    refresh();
}

void AnalysisGatedNext::refresh() {
    button_->setEnabled(isEnabled(*analysis_, hasProject_));
}

} // namespace kadro
