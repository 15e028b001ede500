/*
 * Turns times into content x with pointsPerSecond and lanes into content y with laneHeight, then
 * reads or moves the lanes host. Every public operation looks at the host afresh and does nothing,
 * or returns no value, when there is none. reveal and keep both end in scroll, which limits x to
 * the content, while scrollToLane limits y itself.
 */
#include "Kadro2PanelUI/Core/Timeline/TimelineViewport.h"

#include "KadroShared/Core/Async/MainExecutor.h"

#include <QCursor>

#include <algorithm>
#include <asio/post.hpp>

namespace kadro {

TimelineViewport::TimelineViewport()
    : mouseLocation([] { return QPointF(QCursor::pos()); }), main_(MainExecutor::get()),
      self_(std::make_shared<TimelineViewport*>(this)) {}

void TimelineViewport::scroll(norvi::editor::PaneContentHost& host, double toX, bool animated) {
    const QRectF visible = host.visibleRect();
    // Content 1000 wide in a view of 400 gives a limit of 600; content narrower than the view
    // gives 0, which pins it to the left edge.
    const double limit = std::max(0.0, host.contentSize().width() - visible.width());
    const QPointF origin(std::min(limit, std::max(0.0, toX)), visible.top());
    host.setOrigin(origin, animated ? revealSeconds : 0);
}

void TimelineViewport::reveal(double time) {
    const QPointer<norvi::editor::PaneContentHost> host = lanesHost;
    if (!host) return;
    const double x = time * pointsPerSecond;
    const QRectF visible = host->visibleRect();
    if (visible.left() <= x && x <= visible.right()) return;
    scroll(*host, x - 0.5 * visible.width(), true);
}

void TimelineViewport::scrollToLane(std::int64_t lane) {
    const QPointer<norvi::editor::PaneContentHost> host = lanesHost;
    if (!host) return;
    const QRectF visible = host->visibleRect();
    const double rowY = double(lane) * laneHeight; // the lanes grow downwards
    double y = visible.top();
    // Moves by the least that shows the row: lane 5 at height 68 spans 340 to 408, so a view from
    // 0 to 300 moves to 108.
    if (visible.top() > rowY) y = rowY;
    else if (visible.bottom() < rowY + laneHeight) y = rowY + laneHeight - visible.height();
    if (y == visible.top()) return;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    y = std::clamp(y, 0.0, std::max(0.0, host->contentSize().height() - visible.height()));
    host->setOrigin(QPointF(visible.left(), y));
}

std::optional<double> TimelineViewport::mouseOffset() const {
    const QPointer<norvi::editor::PaneContentHost> host = lanesHost;
    if (!host || !host->isVisible() || !mouseLocation) return std::nullopt;
    const QPointF at = host->mapContentFromGlobal(mouseLocation());
    const QRectF visible = host->visibleRect();
    const bool inside = visible.left() <= at.x() && at.x() < visible.right() && visible.top() <= at.y() &&
                        at.y() < visible.bottom();
    if (!inside) return std::nullopt;
    return at.x() - visible.left();
}

std::optional<double> TimelineViewport::time(double atOffset) const {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // zooms.
    if (!lanesHost || !(pointsPerSecond > 0)) return std::nullopt;
    return (atOffset + lanesHost->visibleRect().left()) / pointsPerSecond;
}

void TimelineViewport::keep(double time, double atOffset) {
    // The weak pointer lets a post that outlives the viewport end quietly. Time 10 at offset 150
    // and 100 points per second puts the left edge at 850.
    asio::post(main_, [weak = std::weak_ptr<TimelineViewport*>(self_), time, atOffset] {
        const auto self = weak.lock();
        if (!self) return;
        TimelineViewport& viewport = **self;
        const QPointer<norvi::editor::PaneContentHost> host = viewport.lanesHost;
        if (host) viewport.scroll(*host, time * viewport.pointsPerSecond - atOffset, false);
    });
}

} // namespace kadro
