#pragma once
// The session-data step: how the session data is imported (left) and how the tracks land on the
// template's tracks (right), with the step blocks, Back and the forward button below. It only calls
// the two actions it is given; the step model holds everything else.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataViewModel.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QScrollArea;

namespace kadro {

class MatchTemplateColumn;
class NextButton;
class SessionDataColumn;
class StepBlocksView;

class SessionDataView final : public QWidget {
public:
    SessionDataView(SessionDataViewModel& model, std::function<void()> onPrevious, std::function<void()> onNext,
                    QString actionTitle, bool canRun, QWidget* parent = nullptr);

    void setCanRun(bool canRun);
    SessionDataColumn* optionsColumn() const { return options_; }
    QScrollArea* optionsScroll() const { return optionsScroll_; }
    MatchTemplateColumn* matchingColumn() const { return matching_; }
    StepBlocksView* stepBlocks() const { return steps_; }
    QAbstractButton* backButton() const { return back_; }
    NextButton* nextButton() const { return next_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* header();
    QWidget* columns();
    QWidget* bottomBar();
    void refresh();

    SessionDataViewModel& model_;
    std::function<void()> onPrevious_, onNext_;
    QString actionTitle_;
    bool canRun_;
    SessionDataColumn* options_ = nullptr;
    QScrollArea* optionsScroll_ = nullptr;
    MatchTemplateColumn* matching_ = nullptr;
    StepBlocksView* steps_ = nullptr;
    QAbstractButton* back_ = nullptr;
    NextButton* next_ = nullptr;
    QueuedRefresh refresh_;
};

} // namespace kadro
