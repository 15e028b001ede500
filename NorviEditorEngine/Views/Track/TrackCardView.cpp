/*
 * Draws one clip card and keeps its child widgets in step with the `TrackCard` it holds. New
 * inputs and refreshes lead to `refreshChildren`, which creates or deletes the waveform canvas and
 * the trim handles and then places them. Painting goes through a kept image of the face, redrawn
 * when its key changes, with the fade level applied on top. Left drags are mapped to content
 * points and handed to the card, which holds the gesture state.
 */
#include "NorviEditorEngine/Views/Track/TrackCardView.h"

#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Track/TrimHandleView.h"
#include "NorviEditorEngine/Views/Waveform/WaveformCanvasView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace norvi::editor {

// With no background filled in by Qt, the corners outside the rounded shape stay see-through, and
// so does the surface when it is not painted here.
TrackCardView::TrackCardView(QWidget* parent) : LeftDragTracking(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

TrackCardView::~TrackCardView() {
    // A look change reported while the members are being destroyed then finds an empty callback.
    card_.onLookChanged = [] {};
}

bool TrackCardView::isDark() const {
    return EditorInk::isDark(*this);
}

QColor TrackCardView::borderColor() const {
    return card_.in.isSelected ? colorFromHex(card_.ink(isDark())) : EditorInk::hairline(isDark());
}

void TrackCardView::setInputs(TrackCard::Inputs inputs) {
    // The inputs go in first, because the refresh reads selection, ink and opacity through
    // `card_`.
    card_.in = std::move(inputs);
    refresh();
}

void TrackCardView::setFadeLevel(double level) {
    if (level == fadeLevel_) return;
    fadeLevel_ = level;
    // The canvas is a child widget that paints itself, so it needs its own copy of the level. A
    // canvas made later receives it in `refreshChildren`.
    if (canvas_) canvas_->setFadeLevel(level);
    update();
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
        // Other methods test this pointer before using the canvas, so it must not dangle.
        canvas_ = nullptr;
    } else {
        if (!canvas_) {
            canvas_ = card_.waveform(ink).makeView(this).release();
            // Presses over the waveform must reach the card, or the body could not be dragged from
            // there.
            canvas_->setAttribute(Qt::WA_TransparentForMouseEvents);
            canvas_->setFadeLevel(fadeLevel_);
            if (card_.opacity() < 1) {
                // The canvas takes ownership of the effect and deletes it along with itself.
                auto* effect = new QGraphicsOpacityEffect(canvas_);
                effect->setOpacity(card_.opacity());
                canvas_->setGraphicsEffect(effect);
            }
            // A child added to a parent that is already visible stays hidden until it is shown.
            canvas_->show();
        }
        card_.waveform(ink).updateView(*canvas_);
    }
    // Both handles are created and deleted together, so testing the leading one is enough.
    if (card_.in.isSelected && !leading_) {
        leading_ = new TrimHandleView(card_, true, this);
        trailing_ = new TrimHandleView(card_, false, this);
        leading_->show();
        trailing_->show();
    } else if (!card_.in.isSelected && leading_) {
        // A trim under way is ended before its handle goes, as a deleted handle can no longer
        // deliver the release.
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
    // The canvas leaves 4 points below the strip and 4 above the bottom edge, hence the 8. On a
    // very low card the height stops at 0 instead of turning negative.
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
    // The inks depend on light or dark, so the canvas and handles need new colours. The face picks
    // up the change through its key at the next paint.
    if (event->type() == QEvent::PaletteChange) refreshChildren();
}

// Gathers what `paintFace` reads from the card and the widget. Anything new that it draws from
// must be added here, or the kept image goes stale. The fade level stays out, so fading reuses one
// image.
TrackCardView::FaceKey TrackCardView::faceKey() const {
    const bool dark = isDark();
    return {size(),
            devicePixelRatioF(),
            dark,
            card_.isMetalDrawn(),
            card_.opacity(),
            borderWidth(),
            borderColor().rgba(),
            palette().color(QPalette::WindowText).rgba(),
            font(),
            card_.in.clip.name};
}

// A face too large to keep (a long clip zoomed in) is drawn each time, clipped to what is exposed.
void TrackCardView::paintEvent(QPaintEvent*) {
    // The limit is 2,097,152 device pixels. At a pixel ratio of 2, a card of 1000 by 96 needs
    // 384,000 and is kept, while one of 6000 by 96 needs 2,304,000 and is drawn directly.
    constexpr double keptPixels = 1 << 21;
    const FaceKey key = faceKey();
    QPainter painter(this);
    if (double(key.size.width()) * key.size.height() * key.pixelRatio * key.pixelRatio > keptPixels) {
        // Frees the memory and, being null, forces a new image once the card is small enough
        // again.
        face_ = QImage();
        return paintFace(painter, key, fadeLevel_);
    }
    if (face_.isNull() || !(key == faceKey_)) {
        face_ = QImage((QSizeF(key.size) * key.pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        // Lets the face be painted in widget points: 300 by 96 at a ratio of 1.5 fills 450 by 144
        // pixels.
        face_.setDevicePixelRatio(key.pixelRatio);
        face_.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254)); // points size the text as on the widget
        face_.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
        // A new QImage starts with undefined pixels, and the corners are never painted over.
        face_.fill(Qt::transparent);
        QPainter facePainter(&face_);
        paintFace(facePainter, key, 1);
        faceKey_ = key;
    }
    // The image was drawn at full opacity, so the fade is applied once, here.
    painter.setOpacity(fadeLevel_);
    painter.drawImage(QPointF(0, 0), face_);
}

void TrackCardView::paintFace(QPainter& painter, const FaceKey& key, double opacity) const {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF r(QPointF(0, 0), QSizeF(key.size));
    shape.addRoundedRect(r, TrackCard::cornerRadius, TrackCard::cornerRadius);
    if (!key.metalDrawn) {
        // `setOpacity` replaces the earlier value, so the two factors are multiplied by hand. The
        // card's own opacity affects the surface alone; strip, name and border use the plain level
        // again.
        painter.setOpacity(opacity * key.opacity);
        painter.fillPath(shape, EditorInk::surface(key.dark));
    }
    painter.setOpacity(opacity);
    painter.save();
    // Keeps the hairline and name inside the rounded corners. The clip is lifted before the border
    // is stroked.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, TrackCard::stripHeight - 1, r.width(), 1), EditorInk::hairline(key.dark));
    QFont font = key.font;
    font.setPointSizeF(10.5);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    QColor text = QColor::fromRgba(key.text);
    text.setAlphaF(0.62f);
    painter.setPen(text);
    // The line's whole height fits above the strip's hairline, descenders and underscores included.
    const QFontMetricsF metrics(font);
    const double top = std::max(0.0, std::min(7.0, TrackCard::stripHeight - 1 - metrics.height()));
    const QRectF strip(8, top, std::max(0.0, r.width() - 16), metrics.height());
    const QString name = painter.fontMetrics().elidedText(QString::fromStdString(key.name), Qt::ElideRight,
                                                          int(strip.width()));
    painter.drawText(strip, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
    painter.restore();
    const double w = key.borderWidth;
    painter.setPen(QPen(QColor::fromRgba(key.border), w));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so moving in by half its width keeps the stroke inside the
    // widget: 1.1 for the selected width of 2.2. The radius shrinks equally to stay concentric
    // with the surface.
    const double inset = w / 2;
    painter.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), TrackCard::cornerRadius - inset,
                            TrackCard::cornerRadius - inset);
}

// Starts from the global position, which does not shift when the card itself moves under the
// pointer.
void TrackCardView::dragBegan(QMouseEvent& event) { card_.bodyPressed(toContent(event.globalPosition())); }

void TrackCardView::dragMoved(QMouseEvent& event) {
    card_.bodyMoved(toContent(event.globalPosition()), PointerKeys::from(event.modifiers()));
}

void TrackCardView::dragEnded(QMouseEvent& event) {
    card_.bodyReleased(toContent(event.globalPosition()), PointerKeys::from(event.modifiers()));
}

void TrackCardView::dragCancelled() { card_.bodyCancelled(); }

} // namespace norvi::editor
