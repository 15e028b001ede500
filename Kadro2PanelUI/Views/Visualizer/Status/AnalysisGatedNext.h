#pragma once
// The screen's Next button while an analysis exists: enabled once a project is loaded and the analysis
// has finished; it follows every change the analysis publishes.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace kadro {

class NextButton;
class SessionAnalysis;

class AnalysisGatedNext final : public QWidget {
public:
    AnalysisGatedNext(std::shared_ptr<SessionAnalysis> analysis, bool hasProject, std::function<void()> action,
                      QWidget* parent = nullptr);

    static bool isEnabled(const SessionAnalysis& analysis, bool hasProject);
    void setHasProject(bool hasProject);
    NextButton& button() const { return *button_; }

private:
    void refresh();

    std::shared_ptr<SessionAnalysis> analysis_;
    bool hasProject_;
    NextButton* button_;
    QueuedRefresh refresh_;
};

} // namespace kadro
