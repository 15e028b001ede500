/*
 * Shows one custom page in a fixed-size dialog and reports its closing a single time. The
 * constructor sizes the sheet from the window's screen, fills it with the web view and lays the
 * close button over it. The button goes through reject() to done(), where the close callback runs.
 */
#include "Kadro2PanelUI/Notifications/NotificationPageSheet.h"

#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Support/SheetVeil.h"
#include "Kadro2PanelUI/Notifications/CustomNotificationWebView.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace kadro {

namespace {

// The 24-point round close button on a translucent plate.
class CloseButton final : public SymbolButton {
public:
    explicit CloseButton(QWidget* parent) : SymbolButton("xmark", 11, parent) {
        setFixedSize(24, 24);
        setSymbolColour(PanelColors::white(0.55));
        setToolTip("Close");
        setAccessibleName("Close");
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before the base class paints the symbol, since a
            // widget can have only one active painter at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(PanelColors::grey(0.24));
            painter.drawEllipse(QRectF(rect()));
        }
        SymbolButton::paintEvent(event);
    }
};

} // namespace

QSize NotificationPageSheet::sheetSize(std::optional<QSize> visibleFrame) {
    // A 1440 × 900 frame leaves 1360 × 820 and is capped to 1280 × 760; 1200 × 700 gives 1120 ×
    // 620. Without a frame the result is 1280 × 740.
    const QSize room = visibleFrame.value_or(QSize(1360, 820)) - QSize(80, 80);
    return {std::min(room.width(), 1280), std::min(room.height(), 760)};
}

NotificationPageSheet::NotificationPageSheet(const InAppNotification& notification, OpenLink onOpenLink,
                                             std::function<void()> onClose, QWidget* window)
    : QDialog(window, Qt::Sheet), notification_(notification), onClose_(std::move(onClose)) {
    SheetVeil::install(*this);
    setPalette(PanelColors::darkPalette());
    setAutoFillBackground(true);
    const QScreen* screen = window && window->screen() ? window->screen() : nullptr;
    setFixedSize(sheetSize(screen ? std::optional(screen->availableGeometry().size()) : std::nullopt));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const auto* custom = notification_.custom()) {
        // The last callback ignores its number, as the sheet keeps the size set above.
        page_ = new CustomNotificationWebView(
            *custom, 1, std::move(onOpenLink), [](double) {}, this);
        layout->addWidget(page_);
    }
    close_ = new CloseButton(this);
    // Placed once by hand, outside the layout, which is enough because the size is fixed: at 1280
    // wide, x is 1280 - 14 - 24 = 1242.
    close_->move(width() - 14 - close_->width(), 14);
    // Keeps the button above the page, which fills the whole sheet.
    close_->raise();
    connect(close_, &QAbstractButton::clicked, this, &QDialog::reject);
}

void NotificationPageSheet::done(int result) {
    QDialog::done(result);
    // Emptying the member first makes a second done() find nothing to run. The callback is held in
    // a local, so it stays valid even if it deletes the sheet; nothing after it touches the sheet.
    if (auto close = std::exchange(onClose_, nullptr)) close();
}

} // namespace kadro
