#include "NorviEditorEngine/Views/Track/TrackCardView.h"

#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Track/TrimHandleView.h"
#include "NorviEditorEngine/Views/Waveform/WaveformCanvasView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace norvi::editor {

TrackCardView::TrackCardView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

TrackCardView::~TrackCardView() {
    card_.onLookChanged = [] {};
}

bool TrackCardView::isDark() const {
    return EditorInk::isDark(*this);
}

QColor TrackCardView::borderColor() const {
    return card_.in.isSelected ? colorFromHex(card_.ink(isDark())) : EditorInk::hairline(isDark());
}

void TrackCardView::setInputs(TrackCard::Inputs inputs) {
    card_.in = std::move(inputs);
    refresh();
}

void TrackCardView::refresh() {
    refreshChildren();
    update();
}

// The canvas exists only while the card draws its own waveform; the handles only while selected.
void TrackCardView::refreshChildren() {
    const QColor ink = colorFromHex(card_.ink(isDark()));
    if (card_.isMetalDrawn()) {
        delete canvas_;
        canvas_ = nullptr;
    } else {
        if (!canvas_) {
            canvas_ = card_.waveform(ink).makeView(this).release();
            canvas_->setAttribute(Qt::WA_TransparentForMouseEvents);
            if (card_.opacity() < 1) {
                auto* effect = new QGraphicsOpacityEffect(canvas_);
                effect->setOpacity(card_.opacity());
                canvas_->setGraphicsEffect(effect);
            }
            canvas_->show();
        }
        card_.waveform(ink).updateView(*canvas_);
    }
    if (card_.in.isSelected && !leading_) {
        leading_ = new TrimHandleView(card_, true, this);
        trailing_ = new TrimHandleView(card_, false, this);
        leading_->show();
        trailing_->show();
    } else if (!card_.in.isSelected && leading_) {
        card_.trimCancelled();
        delete leading_;
        delete trailing_;
        leading_ = trailing_ = nullptr;
    }
    for (TrimHandleView* handle : {leading_, trailing_})
        if (handle) handle->ink = ink;
    placeChildren();
}

void TrackCardView::placeChildren() {
    const QRectF r = rect();
    if (canvas_)
        canvas_->setGeometry(QRectF(0, TrackCard::stripHeight + 4, r.width(),
                                    std::max(0.0, r.height() - TrackCard::stripHeight - 8))
                                 .toRect());
    const double handleHeight =
        std::max(0.0, r.height() - TrackCard::trimTopInset - TrackCard::trimBottomInset);
    if (leading_)
        leading_->setGeometry(0, int(TrackCard::trimTopInset), int(TrackCard::trimHitWidth),
                              int(handleHeight));
    if (trailing_)
        trailing_->setGeometry(int(r.width() - TrackCard::trimHitWidth), int(TrackCard::trimTopInset),
                               int(TrackCard::trimHitWidth), int(handleHeight));
}

void TrackCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeChildren();
}

void TrackCardView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) refreshChildren();
}

void TrackCardView::paintEvent(QPaintEvent*) {
    const bool dark = isDark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF r = QRectF(rect());
    shape.addRoundedRect(r, TrackCard::cornerRadius, TrackCard::cornerRadius);
    if (!card_.isMetalDrawn()) {
        painter.setOpacity(card_.opacity());
        painter.fillPath(shape, EditorInk::surface(dark));
        painter.setOpacity(1);
    }
    painter.save();
    painter.setClipPath(shape);
    const QColor hairline = EditorInk::hairline(dark);
    painter.fillRect(QRectF(0, TrackCard::stripHeight - 1, r.width(), 1), hairline);
    QFont font = painter.font();
    font.setPointSizeF(10.5);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    QColor text = palette().color(QPalette::WindowText);
    text.setAlphaF(0.62f);
    painter.setPen(text);
    const QRectF strip(8, 7, std::max(0.0, r.width() - 16), TrackCard::stripHeight - 7);
    const QString name = painter.fontMetrics().elidedText(QString::fromStdString(card_.in.clip.name),
                                                          Qt::ElideRight, int(strip.width()));
    painter.drawText(strip, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
    painter.restore();
    const double w = borderWidth();
    painter.setPen(QPen(borderColor(), w));
    painter.setBrush(Qt::NoBrush);
    const double inset = w / 2;
    painter.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), TrackCard::cornerRadius - inset,
                            TrackCard::cornerRadius - inset);
}

void TrackCardView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    pressed_ = true;
    card_.bodyPressed(toContent(event->globalPosition()));
}

void TrackCardView::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_) card_.bodyMoved(toContent(event->globalPosition()), PointerKeys::from(event->modifiers()));
}

void TrackCardView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton) return;
    pressed_ = false;
    card_.bodyReleased(toContent(event->globalPosition()), PointerKeys::from(event->modifiers()));
}

void TrackCardView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (pressed_) (pressed_ = false, card_.bodyCancelled());
}

} // namespace norvi::editor
