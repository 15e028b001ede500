#pragma once
// The analysis sheet: header with the subject and status pill, the multi-AAF pager or the session
// facts with the AAF check's issues, the step card, the other-job notice, the skipped-files and failure
// lines, and Stop
// (confirmed first), Export PDF and the continue or close button. Thin over AnalysisDialogModel; the
// only state of its own is the pager's index and the stop confirmation.
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportRendering.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialogModel.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kadro {

class AnalysisReportButton;
class AnalysisStepCard;
class ChromeButton;
class ElidedLabel;
class KadroCTAButton;

class AnalysisDialog final : public QWidget {
    Q_OBJECT // found by type among a screen's children

public:
    static constexpr int dialogWidth = 600;
    static constexpr int contentWidth = 544;

    // No `onStop`: no Stop button. No renderer: no report button.
    AnalysisDialog(std::shared_ptr<SessionAnalysis> analysis, std::function<void()> onContinue,
                   std::function<void()> onStop, std::shared_ptr<const AAFReportRendering> reportRenderer,
                   std::shared_ptr<Clock> clock, QWidget* parent = nullptr);
    ~AnalysisDialog() override;

    const AnalysisDialogModel& model() const { return model_; }
    int pagerIndex() const { return AnalysisDialogModel::clampedIndex(pagerIndex_, pageCount()); }
    PresentationFlag& confirmsStop() { return confirmsStop_; }
    // How many times the layout animation ran (it runs only when the layout key changes).
    int layoutAnimations() const { return layoutAnimations_; }
    // The height easing between layouts, running while the layout changes.
    const QVariantAnimation& layoutAnimation() const { return layoutEase_; }

    ChromeButton* stopButton() const { return stop_; }
    AnalysisReportButton* reportButton() const { return report_; }
    KadroCTAButton* mainButton() const { return main_; }
    QWidget* pagerBack() const { return back_; }
    QWidget* pagerForward() const { return forward_; }
    AnalysisStepCard* stepCard() const { return card_; }
    KadroDialogModifier* stopCard() const { return stopCard_.data(); }
    // The issue panel and the message lines now shown, or none.
    QWidget* issuesPanelView() const { return issuesPanel_; }
    QWidget* noticeLineView() const { return noticeLine_; }
    QWidget* skippedLineView() const { return skippedLine_; }
    QWidget* rateLineView() const { return rateLine_; }
    QWidget* extractionLineView() const { return extractionLine_; }
    QWidget* failureLineView() const { return failureLine_; }

    // As tall as its content at its fixed width (wrapped lines included).
    QSize sizeHint() const override;
    // The height it may take; a taller content scrolls its body so that the step card and the footer
    // stay in view. None: as tall as its content.
    void setRoom(std::optional<int> height);
    QScrollArea* bodyView() const { return bodyScroll_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void rebuildBody();
    void fadeInArrivals(const AnalysisDialogModel& before);
    QWidget* pager();
    QWidget* infoPanel(const std::optional<AnalysisDialogModel::Rows>& rows);
    QWidget* issuesPanel(const AAFCheckVerdict& verdict);
    QWidget* messageLine(const QString& symbol, const QString& text, const QColor& colour);
    int pageCount() const { return model_.pages ? int(model_.pages->size()) : 0; }
    void animateLayout();
    int fittingHeight() const;
    void fitBody();
    void fitHeight();

    std::shared_ptr<SessionAnalysis> analysis_;
    std::function<void()> onContinue_, onStop_;
    AnalysisDialogModel model_;
    int pagerIndex_ = 0;
    PresentationFlag confirmsStop_;
    QPointer<KadroDialogModifier> stopCard_;
    int layoutAnimations_ = 0;
    QVariantAnimation layoutEase_;

    ElidedLabel* subject_;
    QWidget* pill_;
    std::optional<int> room_;
    QScrollArea* bodyScroll_;
    QWidget* bodyBox_;
    QVBoxLayout* body_;
    QVBoxLayout* lines_;
    AnalysisStepCard* card_;
    ChromeButton* stop_;
    AnalysisReportButton* report_ = nullptr;
    KadroCTAButton* main_;
    QWidget* back_ = nullptr;
    QWidget* forward_ = nullptr;
    QWidget* issuesPanel_ = nullptr;
    QWidget* noticeLine_ = nullptr;
    QWidget* skippedLine_ = nullptr;
    QWidget* rateLine_ = nullptr;
    QWidget* extractionLine_ = nullptr;
    QWidget* failureLine_ = nullptr;
    std::unique_ptr<QueuedRefresh> refresh_;
};

} // namespace kadro
