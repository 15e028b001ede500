#pragma once
// The visualiser's handle on the scroll position of the editor's lanes: where the mouse is over them,
// which time lies under an offset, and scrolling to a time or a lane. It keeps no scroll state: every
// operation reads and moves the lanes host of the layout view, held weakly. Main thread only.
#include "KadroShared/Core/Async/Executor.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace kadro {

class TimelineViewport {
public:
    // Where the mouse is on the screen; the cursor by default.
    using MouseLocation = std::function<QPointF()>;

    static constexpr double revealSeconds = 0.3; // the ease-out of a reveal

    TimelineViewport(); // on the main executor

    QPointer<norvi::editor::PaneContentHost> lanesHost;
    double pointsPerSecond = 50.0;
    double laneHeight = 68.0;
    MouseLocation mouseLocation;

    // Scrolls, animated, to put the time mid-view when it lies outside the visible lanes.
    void reveal(double time);
    // Scrolls at once so that the whole row of the lane shows.
    void scrollToLane(std::int64_t lane);
    // The mouse's distance from the left edge of the visible lanes; none outside them.
    std::optional<double> mouseOffset() const;
    std::optional<double> time(double atOffset) const;
    // On the next turn of the main executor, scrolls at once to put the time at that offset, at the
    // zoom in force then.
    void keep(double time, double atOffset);

private:
    void scroll(norvi::editor::PaneContentHost& host, double toX, bool animated);

    Executor main_;
    std::shared_ptr<TimelineViewport*> self_;
};

} // namespace kadro
