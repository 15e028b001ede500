#pragma once

#include "NorviEditorEngine/Views/Motion/ViewTimer.h"

#include <QRectF>
#include <QWidget>

#include <functional>

namespace norvi::editor {

// A scrolling pane over a virtual document: the widget is the viewport, and the document is only a
// size and an origin (no widget is as wide as the content, which may exceed Qt's widget size limit).
// Children placed in document coordinates are cut to the visible part. The origin stays within the
// document; every change calls `onBoundsChanged`, animated or not.
class PaneScrollView : public QWidget {
public:
    PaneScrollView(kadro::Executor main, std::shared_ptr<kadro::Clock> clock, QWidget* parent = nullptr);

    QSizeF documentSize() const noexcept { return documentSize_; }
    // Keeps the origin inside the new size.
    void setDocumentSize(QSizeF size);
    QPointF origin() const noexcept { return origin_; }
    QRectF visibleRect() const { return QRectF(origin_, QSizeF(size())); }
    // Scrolls at once; a running animation stops.
    void scrollTo(QPointF origin);
    // Scrolls with an ease-out over `seconds`, one step per 1/60 s.
    void animateTo(QPointF origin, double seconds);
    bool isAnimating() const { return animation_.isActive(); }
    // Puts `child` over the visible part of a document rectangle; false (geometry untouched) when
    // none of it shows.
    bool place(QWidget& child, const QRectF& documentRect) const;
    // Bottom inset below the document's end.
    void setBottomInset(double inset);
    double bottomInset() const noexcept { return bottomInset_; }

    // The executor and clock of the pane's animations, for the motion of what it hosts.
    const kadro::Executor& motionExecutor() const noexcept { return animation_.executor(); }
    const std::shared_ptr<kadro::Clock>& motionClock() const noexcept { return animation_.sharedClock(); }

    std::function<void()> onBoundsChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;
    QPointF clamped(QPointF origin) const;

private:
    void setOrigin(QPointF origin);

    QSizeF documentSize_;
    QPointF origin_;
    double bottomInset_ = 0;
    ViewTimer animation_;
};

} // namespace norvi::editor
