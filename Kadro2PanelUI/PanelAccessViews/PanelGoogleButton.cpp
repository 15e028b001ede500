/*
 * Offers browser sign-in as a round logo button below a divider, and replaces the button with a
 * spinner and a hint while the model is waiting. A click only calls the model's open(); what is
 * visible comes from isWaiting(), read in refresh(). That method is handed to refresh_ as its
 * callback and is also called once at the end of construction, so the first state shown matches
 * the model.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelGoogleButton.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/PanelAccessViews/AccountWidgets.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelGoogleLogo.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelOrDivider.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kadro {

namespace {

// The logo on a white 30 pt disc; the disc is the hit shape.
class LogoButton final : public QAbstractButton {
public:
    explicit LogoButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
        setToolTip("Sign in with Google");
        setAccessibleName("Sign in with Google");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Set before any drawing, so a press dims the disc and the logo together.
        painter.setOpacity(isDown() ? 0.8 : 1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(rect());
        painter.drawPixmap(QRect(6, 6, 18, 18), PanelGoogleLogo::image());
    }
    bool hitButton(const QPoint& pos) const override {
        // Measured from the centre at (15, 15): a press at (2, 2) gives 338, above 225, and
        // misses, while (15, 1) gives 196 and hits.
        const QPointF d = QPointF(pos) - QRectF(rect()).center();
        return d.x() * d.x() + d.y() * d.y() <= 15.0 * 15.0;
    }
};

} // namespace

PanelGoogleButton::PanelGoogleButton(PanelAccess& access, PanelGoogleButtonModel::ErrorLine error, QWidget* parent)
    : QWidget(parent), model_(access, std::move(error)), logo_(new LogoButton(this)), waiting_(new QWidget(this)),
      refresh_(model_, this, [this] { refresh(); }) {
    auto* rows = BoxLayouts::column(this, {}, 12);
    rows->addWidget(new PanelOrDivider(this));
    rows->addWidget(logo_, 0, Qt::AlignHCenter);
    auto* waitingRows = new QVBoxLayout(waiting_);
    waitingRows->setContentsMargins(0, 0, 0, 0);
    auto* spin = new QWidget(waiting_);
    spin->setFixedSize(30, 30);
    // No layout manages the spinner, so it is placed by hand: (30 - 16) / 2 = 7 centres it in a
    // box as large as the logo button.
    AccountWidgets::spinner(16, spin)->move(7, 7);
    waitingRows->addWidget(spin, 0, Qt::AlignHCenter);
    auto* hint = AccountWidgets::text(PanelGoogleButtonModel::hint, TextStyle::footnote,
                                      AccountWidgets::Ink::secondary, QFont::Normal, waiting_);
    hint->setAlignment(Qt::AlignHCenter);
    waitingRows->addWidget(hint);
    rows->addWidget(waiting_);
    QObject::connect(logo_, &QAbstractButton::clicked, this, [this] { model_.open(); });
    refresh();
}

void PanelGoogleButton::refresh() {
    // A box layout gives hidden widgets no room, so the piece shown takes the place of the other.
    logo_->setVisible(!model_.isWaiting());
    waiting_->setVisible(model_.isWaiting());
}

} // namespace kadro
