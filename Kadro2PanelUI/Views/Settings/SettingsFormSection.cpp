/*
 * Arranges a settings group in an outer column of header, plate and whatever is appended after it,
 * with a second column inside the plate for ordinary rows. addRow feeds the inner column, while
 * addBareRow and setFootnote append to the outer one in the order they are called. The plate
 * paints its own background and works out the hairlines from the inner layout's geometry.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsFormSection.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLabel.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kadro {

// The rounded plate behind the rows, with a hairline between two rows.
class SettingsFormSection::Plate final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelColors::white(0.05));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // The cast holds because the section's constructor installs rows_, a QVBoxLayout, on the
        // plate; another kind of layout there would break it.
        const auto* column = static_cast<QVBoxLayout*>(layout());
        painter.setPen(QPen(PanelColors::white(0.08), 1));
        // Starting at the second item gives one line fewer than there are rows, so a single row
        // has none.
        for (int i = 1; i < column->count(); ++i) {
            // With a spacing of 12 the line sits 6 above the row: a row whose top is 40 gets y =
            // 34, drawn at 34.5 so the pen fills one unit.
            const int y = column->itemAt(i)->geometry().top() - column->spacing() / 2;
            painter.drawLine(QPointF(12, y + 0.5), QPointF(width() - 12, y + 0.5));
        }
    }
};

SettingsFormSection::SettingsFormSection(std::optional<QString> header, QWidget* parent)
    : QWidget(parent), header_(std::move(header)), plate_(new Plate), rows_(new QVBoxLayout(plate_)) {
    auto* column = BoxLayouts::column(this, {}, 6);
    if (header_) {
        auto* title = SettingsLabel::make(*header_, TextStyle::subheadline, QFont::DemiBold, PanelColors::white(0.85));
        title->setContentsMargins(4, 0, 0, 0);
        column->addWidget(title);
    }
    rows_->setContentsMargins(12, 8, 12, 8);
    rows_->setSpacing(12);
    // The plate stays hidden until addRow brings the first row; otherwise its margins would show
    // as an empty box.
    plate_->hide();
    column->addWidget(plate_);
}

SettingsFormSection& SettingsFormSection::addRow(QWidget* row) {
    rows_->addWidget(row);
    plate_->show();
    return *this;
}

SettingsFormSection& SettingsFormSection::addBareRow(QWidget* row) {
    // layout() is the section's outer column, so the widget lands below the plate, even if more
    // rows are added to the plate later.
    layout()->addWidget(row);
    return *this;
}

SettingsFormSection& SettingsFormSection::setFootnote(SettingsFootnote* footnote) {
    footnote_ = footnote;
    footnote->setContentsMargins(4, 0, 0, 0);
    // Appended at the end of the outer column, so a bare row added after this call would appear
    // beneath the footnote.
    layout()->addWidget(footnote);
    return *this;
}

} // namespace kadro
