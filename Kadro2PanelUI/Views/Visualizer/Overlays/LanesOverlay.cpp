/*
 * Ties an overlay's attachment to its visibility: showing attaches, hiding detaches, and
 * subclasses hear of both through their hooks. A subclass calls attachIfNeeded() again to retry a
 * search that found no layout view.
 */
#include "Kadro2PanelUI/Views/Visualizer/Overlays/LanesOverlay.h"

#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"

namespace kadro {

LanesOverlay::LanesOverlay(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void LanesOverlay::attachIfNeeded() {
    // A call while hidden does nothing, because showEvent makes it again.
    if (!isVisible() || !window()) return;
    attached(lanes_.attach(*this, [this](const QRectF& visible) { scrolled(visible); }));
}

void LanesOverlay::detach() {
    lanes_.detach(*this);
    // An empty rectangle makes the first scroll after the next attach differ from the last one
    // seen.
    shownLanes_ = QRectF();
    detached();
}

void LanesOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    attachIfNeeded();
}

void LanesOverlay::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    detach();
}

norvi::editor::PaneContentHost* LanesOverlay::lanesHost() const {
    return layoutView() ? &layoutView()->lanesHost() : nullptr;
}

std::optional<QRectF> LanesOverlay::visibleLanes() const {
    if (!layoutView() || !layoutView()->isVisible()) return std::nullopt;
    // The position goes through global coordinates, so the overlay and the viewport need no common
    // parent.
    const QWidget& clip = layoutView()->bodyScroll(); // the lanes' viewport
    return QRectF(mapFromGlobal(clip.mapToGlobal(QPointF(0, 0))), QSizeF(clip.size()));
}

bool LanesOverlay::isOnLanes(const QWidget& receiver) const {
    return layoutView() && (&receiver == layoutView() || layoutView()->isAncestorOf(&receiver));
}

} // namespace kadro
