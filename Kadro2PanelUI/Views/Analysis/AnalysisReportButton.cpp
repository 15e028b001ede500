/*
 * A self-painted button whose icon, text and colour follow the state of a shared exporter. A press
 * fetches the report and starts the export as a task; the refresh then brings each state back as a
 * new look, width and enabled flag. Hovering runs on its own animation and touches only the
 * painted plate.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisReportButton.h"

#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisPalette.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace kadro {

using State = AAFReportExport::State;

// `sizeHint` and `paintEvent` both take their text from here, so the measured width fits what is
// drawn.
AnalysisReportButton::Look AnalysisReportButton::look(State state) {
    switch (state) {
    case State::idle: return {"square.and.arrow.up", "Export PDF", PanelColors::white(0.6)};
    case State::exporting: return {"square.and.arrow.up", QString::fromUtf8("Exporting\u2026"), PanelColors::white(0.6)};
    case State::saved: return {"checkmark", "Report saved", AnalysisPalette::green()};
    case State::failed: return {"exclamationmark.circle", "Export failed", AnalysisPalette::red()};
    }
    return {};
}

AnalysisReportButton::AnalysisReportButton(std::shared_ptr<AAFReportExport> exporter, ReportSource report,
                                           QWidget* parent)
    : HoverTracking(parent), export_(std::move(exporter)), report_(std::move(report)) {
    setToolTip("Save the AAF check as a PDF report");
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    AppMotion::microFeedback().apply(hoverEase_);
    // `hover_` keeps the last animated value, which painting reads and the next animation starts
    // from.
    connect(&hoverEase_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        hover_ = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] { press(); });
    refresh_ = std::make_unique<QueuedRefresh>(*export_, this, [this] {
        // A disabled button takes no clicks, so no second press gets through while the state is
        // exporting. The geometry is updated as well because each text has its own width.
        setEnabled(export_->state() != State::exporting);
        updateGeometry();
        update();
    });
}

void AnalysisReportButton::press() {
    // The source is asked at the moment of the press, not when the button is built. Without a
    // report the press does nothing.
    auto report = report_();
    if (!report) return;
    // The task holds the exporter, which may outlive the button.
    spawn(MainExecutor::get(),
          [](std::shared_ptr<AAFReportExport> exporter, AAFCheckReport r) -> asio::awaitable<void> {
              // The exporter and report come in as parameters, which live in the coroutine's
              // frame. Captures would belong to the temporary lambda and be gone once the
              // coroutine resumes.
              co_await exporter->exportReport(std::move(r));
          }(export_, std::move(*report)),
          "[AafCheck] export");
}

QSize AnalysisReportButton::sizeHint() const {
    const auto l = look(export_->state());
    const QFontMetrics metrics(PanelFont::of(TextStyle::callout));
    // Margin, icon, gap, text and margin; a text 70 wide gives 116.
    return {12 + 16 + 6 + metrics.horizontalAdvance(l.text) + 12, 32};
}

void AnalysisReportButton::hoverChanged() {
    hoverEase_.stop();
    // Starting from the current value lets a pointer that leaves halfway fade back without a jump.
    hoverEase_.setStartValue(hover_);
    hoverEase_.setEndValue(isHovered() ? 1.0 : 0.0);
    hoverEase_.start();
}

void AnalysisReportButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto l = look(export_->state());
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 7, 7);
    // Only the idle look gets a plate; its opacity grows with the hover value up to 0.06.
    if (export_->state() == State::idle && hover_ > 0) p.fillPath(plate, PanelColors::white(0.06 * hover_));
    const auto font = PanelFont::of(TextStyle::callout);
    const QFontMetricsF metrics(font);
    const double contentWidth = 16 + 6 + metrics.horizontalAdvance(l.text);
    double x = (width() - contentWidth) / 2;
    norvi::editor::EditorIcons::paint(p, l.symbol, QRectF(x, (height() - 16) / 2.0, 16, 16), l.colour);
    p.setFont(font);
    p.setPen(l.colour);
    // The text starts 22 in, past the 16 of the icon and the gap of 6.
    p.drawText(QRectF(x + 22, 0, contentWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, l.text);
}

} // namespace kadro
