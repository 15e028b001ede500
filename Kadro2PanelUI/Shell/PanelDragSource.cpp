/*
 * Lays a cover over a widget and turns a press and a far enough move into one drag. The press
 * position is the gesture's state: a press sets it, a release or the start of a drag clears it.
 * beginDrag() then takes the panel's context, validates the clip and hands a QDrag with a lazy
 * payload and a picture to the session starter, which by default blocks until the drag ends.
 */
#include "Kadro2PanelUI/Shell/PanelDragSource.h"

#include "Kadro2PanelUI/Components/Support/ResizeWatch.h"
#include "Kadro2PanelUI/Shell/PanelClipMimeData.h"
#include "Kadro2PanelUI/Shell/PanelHostingWidgetBase.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"

#include <QDrag>
#include <QEvent>
#include <QMouseEvent>

#include <cmath>

namespace kadro {

PanelDragSource::PanelDragSource(QWidget* content, quillon::PanelDragClip clip, std::optional<QPixmap> image,
                                 std::optional<int> width)
    : QWidget(content), content_(content), clip_(std::move(clip)), image_(std::move(image)), width_(width),
      startSession_([](QDrag& drag) { drag.exec(Qt::CopyAction); }) {
    setAttribute(Qt::WA_NoSystemBackground);
    ResizeWatch::cover(*this, *content);
    // Puts the cover above the content's existing children, so presses reach it first.
    raise();
}

PanelDragSource* panelDrag(QWidget* content, quillon::PanelDragClip clip, std::optional<QPixmap> image,
                           std::optional<int> width) {
    return new PanelDragSource(content, std::move(clip), std::move(image), width);
}

QPixmap PanelDragSource::dragImage() {
    if (image_) return *image_;
    if (!rendered_) {
        // Drawn once, at the screen's scale, and at the given width when there is one.
        auto pixmap = content_->grab();
        // The width is in logical units while scaledToWidth() counts device pixels: 120 at a ratio
        // of 2 asks for 240.
        if (width_ && *width_ > 0 && !pixmap.isNull())
            pixmap = pixmap.scaledToWidth(static_cast<int>(*width_ * pixmap.devicePixelRatio()),
                                          Qt::SmoothTransformation);
        rendered_ = pixmap;
    }
    return *rendered_;
}

void PanelDragSource::mousePressEvent(QMouseEvent* event) {
    pressOrigin_ = event->position();
    event->accept();
}

void PanelDragSource::mouseReleaseEvent(QMouseEvent* event) {
    pressOrigin_.reset();
    event->accept();
}

void PanelDragSource::mouseMoveEvent(QMouseEvent* event) {
    if (!pressOrigin_) return;
    const auto delta = event->position() - *pressOrigin_;
    // A move of (2, 2) is about 2.83 long and starts nothing; (3, 0) starts the drag.
    if (std::hypot(delta.x(), delta.y()) < startDistance) return;
    // Cleared first, because the session may run its own event loop, and a further move in it must
    // not start a second drag.
    pressOrigin_.reset();
    beginDrag();
}

void PanelDragSource::beginDrag() {
    const auto& context = PanelHostingWidgetBase::contextOf(this);
    if (!context.makeDragPayload) return;
    std::optional<quillon::PanelDragClip> checked;
    try {
        checked = clip_.validatedForDrag();
    } catch (const quillon::QuillonError& refusal) {
        if (context.log) context.log("drag refused for " + clip_.name() + ": " + refusal.what());
        return;
    }
    auto* drag = new QDrag(this);
    // The mime data gets its own checked clip and maker, so setClip() during the drag doesn't
    // change what is dropped.
    drag->setMimeData(new PanelClipMimeData(std::move(*checked), context.makeDragPayload));
    const auto image = dragImage();
    if (!image.isNull()) drag->setPixmap(image);
    startSession_(*drag);
    drag->deleteLater();
}

} // namespace kadro
