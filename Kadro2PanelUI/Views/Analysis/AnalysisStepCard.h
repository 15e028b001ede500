#pragma once
// The card of the analysis dialog that shows how far a run has come: a ring, the file line, the step
// with its counter and detail, a bar and one tick per step. Thin over AnalysisStepCardModel; the ring
// turns while the run is running unless Reduce Motion is on, and the arc and bar ease to new lengths;
// the counter's and the detail's digits roll to new values (at once under Reduce Motion).
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Components/Support/RollingText.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisStepCardModel.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

namespace kadro {

class AnalysisStepCard final : public QWidget {
public:
    static constexpr int cardHeight = 126;

    explicit AnalysisStepCard(std::shared_ptr<SessionAnalysis> analysis, QWidget* parent = nullptr);

    const AnalysisStepCardModel& model() const { return model_; }
    bool isTurning() const { return turning_.isActive(); }
    // The fraction drawn now (it eases towards the model's).
    double shownFraction() const { return shown_; }
    RollingText& counterText() { return counter_; }
    RollingText& detailText() { return detail_; }

    QSize sizeHint() const override { return {544, cardHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QColor tint() const;
    void paintRing(QPainter& p, const QRectF& rect) const;
    void paintTicks(QPainter& p, const QRectF& row) const;
    // Draws the layers of `text` with their right edge at `right` on baseline `y`; the widest's width.
    double paintRolling(QPainter& p, const RollingText& text, const QFont& font, const QColor& colour,
                        double right, double y) const;

    std::shared_ptr<SessionAnalysis> analysis_;
    AnalysisStepCardModel model_;
    double shown_ = 0;
    RollingText counter_{AppMotion::overlay(), *this};
    RollingText detail_{AppMotion::overlay(), *this};
    QVariantAnimation ease_;
    QTimer turning_;
    QElapsedTimer clock_;
    std::unique_ptr<QueuedRefresh> refresh_;
};

} // namespace kadro
