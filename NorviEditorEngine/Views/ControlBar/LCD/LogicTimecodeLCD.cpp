/*
 * Places the rolling digits and the unit badge in one row and fills both from the model. A badge
 * click goes to the model, which changes the engine's grid mode, and refresh() reads the result
 * back. A palette change takes the same path, because the digits' colour is part of their
 * configuration.
 */
#include "NorviEditorEngine/Views/ControlBar/LCD/LogicTimecodeLCD.h"

#include "NorviEditorEngine/Views/ControlBar/LCD/UnitBadge.h"
#include "NorviEditorEngine/Views/ControlBar/PanelSurface.h"
#include "NorviEditorEngine/Views/Ink/LinkCursor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace norvi::editor {


// configuration() reads model_ while digits_ is being created, so model_ has to stay declared
// before digits_ in the class.
LogicTimecodeLCD::LogicTimecodeLCD(MultiTrackEngine& engine, Binding<TimecodeFormat> format, QWidget* parent,
                                   const TimecodeDisplayEnvironment& environment)
    : QWidget(parent), model_(engine, std::move(format)),
      digits_(new TimecodeReadoutView(configuration(), this, environment)), badge_(new UnitBadge(this)),
      refresh_(engine, this, [this] { refresh(); }) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 5, 12, 5);
    row->setSpacing(10);
    row->addWidget(digits_, 0, Qt::AlignVCenter);
    badge_->setToolTip(LogicTimecodeLCDModel::badgeHelp);
    badge_->setAccessibleName(LogicTimecodeLCDModel::badgeAccessibilityLabel);
    linkCursor(*badge_);
    QObject::connect(badge_, &UnitBadge::clicked, this, [this] { model_.toggleUnit(); });
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

TimecodeReadoutView::Configuration LogicTimecodeLCD::configuration() const {
    TimecodeReadoutView::Configuration out = model_.readout();
    // The model fills in the application's text colour; the widget's own palette replaces it, so a
    // palette set on a parent reaches the digits.
    out.color = palette().color(QPalette::WindowText);
    return out;
}

void LogicTimecodeLCD::refresh() {
    digits_->apply(configuration());
    const QString text = QString::fromStdString(model_.badgeText());
    badge_->setText(text);
    // A checkable button flips its own state on a click, so the state is set again from the grid
    // mode. setChecked does not emit clicked, so toggleUnit is not called a second time.
    badge_->setChecked(model_.isMusical());
    badge_->setAccessibleDescription(QString::fromStdString(model_.badgeAccessibilityValue()));
    // The two texts can differ in width, and with a fixed size policy the badge's width comes from
    // its size hint.
    badge_->updateGeometry();
}

void LogicTimecodeLCD::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) refresh();
}

void LogicTimecodeLCD::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor primary = palette().color(QPalette::WindowText);
    paintPanelSurface(painter, QRectF(rect()), 8, tinted(primary, 0.06), tinted(Qt::white, 0.12));
}

} // namespace norvi::editor
