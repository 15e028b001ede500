#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFUnreadableNotice.h"

#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFLook.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kadro {

namespace look = multi_aaf_look;

MultiAAFUnreadableNotice::MultiAAFUnreadableNotice(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    text_ = new QLabel(this);
    text_->setFont(look::font(TextStyle::body));
    look::colour(*text_, look::label());
    row->addWidget(text_);
}

void MultiAAFUnreadableNotice::setText(const QString& text) {
    text_->setText(text);
    adjustSize();
}

QString MultiAAFUnreadableNotice::text() const { return text_->text(); }

void MultiAAFUnreadableNotice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    look::paintPlate(painter, rect(), PanelColors::grey(47 / 255.0), QColor(), 8);
    look::paintPlate(painter, rect(), look::white255(15), look::white255(20), 8);
}

} // namespace kadro
