/*
 * Shows a background analysis as a pill with a spinner, its status text and, if a stop callback
 * was given, a stop button. refresh() ties it together: the constructor calls it and also hands it
 * to refresh_ as the callback; it hides the pill when there is no status and otherwise measures,
 * places and repaints it. A click on stop only sets confirmsStop_, and onStop_ runs from the
 * dialog bound to that flag.
 */
#include "Kadro2PanelUI/Views/Visualizer/Status/AnalysisBackgroundStatus.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Support/ActivitySpinner.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kadro {

namespace {

constexpr int spinnerSide = 12, stopSide = 16, spacing = 8, padX = 10, padY = 6;

// The stop symbol on a faint disc.
class StopButton final : public QAbstractButton {
public:
    explicit StopButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(stopSide, stopSide);
        setToolTip("Stop the analysis");
        setAccessibleName("Stop the analysis");
        // A click must not take the keyboard focus from the widget that holds it.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelColors::white(0.08));
        painter.drawEllipse(QRectF(rect()));
        // Centred on the disc: 4.5 + 7 + 4.5 makes the side of 16.
        norvi::editor::EditorIcons::paint(painter, "stop.fill", QRectF(4.5, 4.5, 7, 7), PanelColors::secondaryLabel(*this));
    }
};

QFont statusFont() {
    QFont font = PanelFont::of(TextStyle::subheadline);
    font.setStyleHint(QFont::Monospace, QFont::PreferMatch);
    return font;
}

} // namespace

// The analysis must not be null, as refresh_ is built from *analysis_. With an empty onStop no
// button is made, and the size hints leave out its room.
AnalysisBackgroundStatus::AnalysisBackgroundStatus(std::shared_ptr<SessionAnalysis> analysis,
                                                   std::function<void()> onStop, QWidget* parent)
    : QWidget(parent), analysis_(std::move(analysis)), onStop_(std::move(onStop)),
      spinner_(new ActivitySpinner(spinnerSide, this)), refresh_(*analysis_, this, [this] { refresh(); }) {
    setFont(statusFont());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (onStop_) {
        stop_ = new StopButton(this);
        connect(stop_, &QAbstractButton::clicked, this, [this] { confirmsStop_.set(true); });
    }
    dialog_ = kadroDialog(*this, stopTitle, confirmsStop_, QString(stopMessage),
                          {{"Keep analyzing", KadroDialogButton::Role::cancel, true, [] {}},
                           {"Stop", KadroDialogButton::Role::destructive, false, [this] {
                                if (onStop_) onStop_();
                            }}});
    refresh();
}

AnalysisBackgroundStatus::~AnalysisBackgroundStatus() {
    delete dialog_; // it observes the flag, a member that goes before the children
}

QString AnalysisBackgroundStatus::statusText() const {
    return QString::fromStdString(analysis_->backgroundStatus().value_or(""));
}

// Measures the widest status the analysis announces, so the pill keeps its width while the text
// changes; a longer current text still wins. Rounding up, 143.2 to 144, keeps the later int
// conversion from cutting it.
double AnalysisBackgroundStatus::textWidth() const {
    const auto widest = analysis_->backgroundStatusWidest();
    const auto shown = analysis_->backgroundStatus();
    const QFontMetricsF metrics(font());
    const double wide = metrics.horizontalAdvance(QString::fromStdString(widest.value_or(shown.value_or(""))));
    return std::ceil(std::max(wide, metrics.horizontalAdvance(statusText())));
}

// The size without text: 56 x 30 with the stop button, 32 x 30 without, the height being the same
// in both cases.
QSize AnalysisBackgroundStatus::minimumSizeHint() const {
    const int buttons = spinnerSide + (stop_ ? spacing + stopSide : 0);
    return {padX * 2 + buttons, padY * 2 + stopSide + 2};
}

QSize AnalysisBackgroundStatus::sizeHint() const {
    const QSize compact = minimumSizeHint();
    return {compact.width() + spacing + int(textWidth()), compact.height()};
}

// With a text width of 144 and a stop button the full width is 56 + 8 + 144 = 208; at 207 the text
// is left out.
bool AnalysisBackgroundStatus::isFull() const {
    return width() >= sizeHint().width();
}

void AnalysisBackgroundStatus::place() {
    const int mid = height() / 2;
    spinner_->move(padX, mid - spinnerSide / 2);
    if (stop_) stop_->move(width() - padX - stopSide, mid - stopSide / 2);
}

void AnalysisBackgroundStatus::resizeEvent(QResizeEvent*) {
    place();
}

void AnalysisBackgroundStatus::refresh() {
    const auto status = analysis_->backgroundStatus();
    if (!status) {
        confirmsStop_.set(false); // the analysis moved on: the question is gone, nothing is stopped
        hide();
        return;
    }
    setToolTip(statusText());
    // The size hint depends on the status, so the layout has to ask for it again.
    updateGeometry();
    show();
    // Called directly because an unchanged size brings no resizeEvent.
    place();
    update();
}

void AnalysisBackgroundStatus::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(pill, PanelColors::white(0.06));
    // A narrower pill keeps its spinner and button, and the full text stays available as the
    // tooltip.
    if (!isFull()) return;
    painter.setPen(PanelColors::secondaryLabel(*this));
    const QRectF text(padX + spinnerSide + spacing, 0, textWidth() + 1, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, statusText());
}

} // namespace kadro
