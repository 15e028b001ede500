#pragma once
// The screen that follows one import or organise job: phase title with step count and progress, the
// job card with its status band and step rows, the warnings once finished, Stop (after a confirmation)
// while the run can stop and Start new once it has finished. A thin view over an ImportRun.
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QProgressBar;

namespace kadro {

class FadeVisibility;
class RollingLabel;

class ProcessingView final : public QWidget {
public:
    ProcessingView(ImportRun& run, std::function<void()> onStartNew, QWidget* parent = nullptr);
    ~ProcessingView() override;

    bool isCompact() const;
    // Present while the run has a summary state.
    QLabel* titleLabel() const { return title_; }
    // Present while the run has not finished.
    QProgressBar* progressBar() const { return leavingProgress_ ? nullptr : progress_; }
    // The fraction the bar shows now: the first state's at once, each later one's on the progress motion.
    double shownFraction() const { return shownFraction_; }
    QVariantAnimation& progressMotion() { return progressMotion_; }
    // The count and the percentage count up to each new state's on the structural motion.
    RollingLabel* percentLabel() const { return leavingProgress_ ? nullptr : percent_; }
    RollingLabel* countLabel() const { return count_; }
    // The progress row's fade out once the run has finished, while the row is still there.
    FadeVisibility* progressFade() const { return leavingProgress_.get(); }
    // The parts that fade in as a finished run shows them: warnings, Start new.
    const std::vector<std::unique_ptr<FadeVisibility>>& enteringFades() const { return entering_; }
    QAbstractButton* stopButton() const { return stop_; }
    QAbstractButton* startNewButton() const { return startNew_; }
    QWidget* warningsCard() const { return warnings_; }
    QWidget* jobCard() const { return card_; }
    PresentationFlag& isConfirmingStop() { return isConfirmingStop_; }
    KadroDialogModifier* stopDialog() const { return dialog_; }
    // Present while the run shows a job an earlier helper cut off.
    QWidget* cutJobCard() const { return cutJobCard_; }
    QAbstractButton* removeButton() const { return remove_; }
    QAbstractButton* keepButton() const { return keep_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    // `hadProgress`: the previous state showed a progress bar.
    QWidget* header(const ImportPanelState& state, bool hadProgress);
    // The bar and its percentage; the bar `moves` to the state's fraction, or shows it at once.
    QWidget* progressRow(const ImportPanelState& state, bool moves);
    QWidget* bottomBar(const ImportPanelState& state);
    // The body for a job an earlier helper cut off: its card, then Not now, Keep and Remove.
    void buildCutJob(const CutJobNotice& notice);
    void confirmStop(const ImportPanelState& state);
    void moveProgress(double fraction, bool animated);
    // Fades in a part that the previous state did not have.
    void enter(QWidget* part, bool hadIt);

    ImportRun& run_;
    std::function<void()> onStartNew_;
    std::optional<double> measuredWidth_;
    PresentationFlag isConfirmingStop_;
    QPointer<KadroDialogModifier> dialog_;
    QWidget* body_ = nullptr;
    QLabel* title_ = nullptr;
    QProgressBar* progress_ = nullptr;
    RollingLabel* percent_ = nullptr;
    RollingLabel* count_ = nullptr;
    // What the count and the percentage last showed (none before the first state).
    QString shownCount_, shownPercent_;
    QAbstractButton* stop_ = nullptr;
    QAbstractButton* startNew_ = nullptr;
    QWidget* warnings_ = nullptr;
    QWidget* card_ = nullptr;
    QWidget* cutJobCard_ = nullptr;
    QAbstractButton* remove_ = nullptr;
    QAbstractButton* keep_ = nullptr;
    double shownFraction_ = 0;
    double progressFrom_ = 0, progressTo_ = 0;
    QVariantAnimation progressMotion_;
    std::vector<std::unique_ptr<FadeVisibility>> entering_;
    std::unique_ptr<FadeVisibility> leavingProgress_;
    QueuedRefresh refresh_;
};

} // namespace kadro
