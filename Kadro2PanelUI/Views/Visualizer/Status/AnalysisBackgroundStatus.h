#pragma once
// The header pill shown while the analysis still classifies clips: a spinner, the progress text (kept
// as wide as the widest text of the count) and a stop button that asks before the analysis is
// abandoned. Too narrow for the text, the pill drops it; the tooltip always gives it.
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;

namespace kadro {

class ActivitySpinner;
class KadroDialogModifier;
class SessionAnalysis;

class AnalysisBackgroundStatus final : public QWidget {
public:
    static constexpr const char* stopTitle = "Stop the analysis?";
    static constexpr const char* stopMessage = "Nothing analyzed so far is kept, and Kadro goes back to the start.";

    AnalysisBackgroundStatus(std::shared_ptr<SessionAnalysis> analysis, std::function<void()> onStop,
                             QWidget* parent = nullptr);
    ~AnalysisBackgroundStatus() override;

    // Whether the text is shown (the full pill) rather than the compact pill.
    bool isFull() const;
    QString statusText() const;
    QAbstractButton* stopButton() const { return stop_; }
    PresentationFlag& confirmsStop() { return confirmsStop_; }
    KadroDialogModifier* dialog() const { return dialog_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double textWidth() const;
    void place();
    void refresh();

    std::shared_ptr<SessionAnalysis> analysis_;
    std::function<void()> onStop_;
    ActivitySpinner* spinner_;
    QAbstractButton* stop_ = nullptr;
    PresentationFlag confirmsStop_;
    KadroDialogModifier* dialog_ = nullptr;
    QueuedRefresh refresh_;
};

} // namespace kadro
