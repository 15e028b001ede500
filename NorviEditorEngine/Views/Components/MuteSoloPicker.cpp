/*
 * Draws a two-cell pill whose thumb is described by a column and an opacity, and turns left clicks
 * into callbacks. A new selection sets the target of both values; they then jump there or are
 * interpolated by one shared animation that repaints at each step. Clicks do not touch the
 * selection, so the thumb moves only once the owner answers with setSelection.
 */
#include "NorviEditorEngine/Views/Components/MuteSoloPicker.h"

#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace norvi::editor {

MuteSoloPicker::MuteSoloPicker(double cellWidth, double cellHeight, double cornerRadius, QWidget* parent)
    : QWidget(parent), cellWidth_(cellWidth), cellHeight_(cellHeight), cornerRadius_(cornerRadius),
      slide_(new QVariantAnimation(this)) {
    setFixedSize(sizeHint());
    slide_->setDuration(200);
    slide_->setEasingCurve(QEasingCurve::InOutQuad);
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
}

QSize MuteSoloPicker::sizeHint() const {
    return QSize(int(cellWidth_ * 2), int(cellHeight_));
}

QRect MuteSoloPicker::cellRect(bool muteCell) const {
    return QRect(muteCell ? 0 : int(cellWidth_), 0, int(cellWidth_), int(cellHeight_));
}

void MuteSoloPicker::setSelection(Selection selection) {
    // The first call goes through even when it passes none, the initial value, so that it uses up
    // the unanimated placement.
    const bool first = !placed_;
    placed_ = true;
    if (!first && selection == selection_) return;
    // This must be stored before the target opacity is read below, because targetOpacity() derives
    // it from the selection.
    selection_ = selection;
    // None leaves the thumb where it is and fades it out.
    if (selection != Selection::none) targetColumn_ = selection == Selection::solo ? 1 : 0;
    if (first || ReduceMotion::isOn()) {
        slide_->stop();
        column_ = targetColumn_;
        thumbOpacity_ = targetOpacity();
        return update();
    }
    animateTo(targetColumn_, targetOpacity());
}

void MuteSoloPicker::animateTo(double column, double opacity) {
    slide_->stop();
    // The animation object is reused, so the previous run's handler has to go; otherwise it would
    // keep writing values based on its own old start and target.
    slide_->disconnect(this);
    // Starting from what is drawn now lets a change in mid-slide continue without a jump: turned
    // back at column 0.4 towards 0, the thumb is at 0.2 when u is 0.5.
    const double fromColumn = column_, fromOpacity = thumbOpacity_;
    QObject::connect(slide_, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& value) {
        const double u = value.toDouble();
        column_ = fromColumn + (column - fromColumn) * u;
        thumbOpacity_ = fromOpacity + (opacity - fromOpacity) * u;
        update();
    });
    slide_->start();
}

QColor MuteSoloPicker::thumbColor() const {
    QColor colour = selection_ == Selection::solo ? QColor(255, 204, 0) : QColor(255, 149, 0);
    colour.setAlphaF(0.9f);
    return colour;
}

QColor MuteSoloPicker::labelColor(bool muteCell) const {
    const bool active = selection_ == (muteCell ? Selection::mute : Selection::solo);
    if (active) return Qt::black;
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.55f);
    return secondary;
}

void MuteSoloPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(0, 0, cellWidth_ * 2, cellHeight_);
    QPainterPath shape;
    shape.addRoundedRect(pill, cornerRadius_, cornerRadius_);
    painter.setClipPath(shape);
    QColor material = palette().color(QPalette::Window).lighter(130);
    material.setAlphaF(0.6f);
    painter.fillPath(shape, material);
    QPainterPath thumb;
    // The thumb is inset by 2 on each side: with cells 20 wide, column 1 puts it at x 22 with a
    // width of 16. Its radius is smaller by the same 2 so that its corners run parallel to the
    // pill's.
    thumb.addRoundedRect(QRectF(cellWidth_ * column_ + 2, 2, cellWidth_ - 4, cellHeight_ - 4),
                         cornerRadius_ - 2, cornerRadius_ - 2);
    painter.setOpacity(thumbOpacity_);
    painter.fillPath(thumb, thumbColor());
    // Without this reset the labels and border would fade along with the thumb.
    painter.setOpacity(1);
    QFont font = painter.font();
    font.setPointSizeF(8.5);
    font.setBold(true);
    painter.setFont(font);
    for (const bool mute : {true, false}) {
        painter.setPen(labelColor(mute));
        labels_.draw(painter, QRectF(cellRect(mute)), Qt::AlignCenter, mute ? "M" : "S");
    }
    QColor border = palette().color(QPalette::WindowText);
    border.setAlphaF(0.12f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards, the one-pixel line lies wholly inside the clip, which would otherwise
    // cut off its outer half.
    painter.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius_ - 0.5, cornerRadius_ - 0.5);
}

void MuteSoloPicker::mousePressEvent(QMouseEvent* event) {
    // Accepting the left press is what brings the matching release to this widget; other buttons
    // are passed on to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void MuteSoloPicker::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the pill drops the click. Inside, the cell under the release decides, not
    // the one that was pressed.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    (event->position().x() < cellWidth_ ? onMute : onSolo)();
}

} // namespace norvi::editor
