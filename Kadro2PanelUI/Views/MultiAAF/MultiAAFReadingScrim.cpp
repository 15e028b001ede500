#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFReadingScrim.h"

#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFLook.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kadro {
namespace {

namespace look = multi_aaf_look;

// A small indeterminate spinner: a ring with a brighter arc turning.
class Spinner final : public QWidget {
public:
    Spinner(const int& angle, QWidget* parent) : QWidget(parent), angle_(angle) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(PanelColors::white(0.2), 2.5));
        painter.drawEllipse(ring);
        painter.setPen(QPen(look::secondary(), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, -angle_ * 16, 90 * 16);
    }

private:
    const int& angle_;
};

} // namespace

MultiAAFReadingScrim::MultiAAFReadingScrim(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->addStretch(1);
    spinner_ = new Spinner(angle_, this);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    status_ = new QLabel(this);
    QFont f = look::font(TextStyle::body);
    f.setStyleHint(QFont::TypeWriter); // digits of equal width
    status_->setFont(f);
    look::colour(*status_, look::secondary());
    column->addWidget(status_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    startTimer(40);
}

void MultiAAFReadingScrim::setStatus(const QString& status) { status_->setText(status); }

QString MultiAAFReadingScrim::status() const { return status_->text(); }

void MultiAAFReadingScrim::timerEvent(QTimerEvent*) {
    angle_ = (angle_ + 12) % 360;
    spinner_->update();
}

void MultiAAFReadingScrim::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), PanelColors::black(0.54));
}

} // namespace kadro
