#pragma once

#include "NorviEditorEngine/Views/Motion/ViewTimer.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ColumnVirtualizationWindow.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RowVirtualizationWindow.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineVirtualizer.h"

#include <functional>
#include <memory>

class QRectF;

namespace norvi::editor {

// The row and column windows the timeline's lanes and gutter build from: decided by the virtualiser
// from the visible rect, each published at most once per turn of the main executor with the value
// decided last. Main thread only.
class TimelineWindows {
public:
    // `onQuiet` asks for the rows again once a fast scroll has gone quiet.
    TimelineWindows(kadro::Executor main, std::shared_ptr<kadro::Clock> clock, std::function<void()> onQuiet);

    RowVirtualizationWindow& rowWindow() { return rowWindow_; }
    RowVirtualizationWindow& gutterRowWindow() { return gutterRowWindow_; }
    ColumnVirtualizationWindow& columnWindow() { return columnWindow_; }
    // How many times the lanes' rows were published.
    int rowPublishes() const noexcept { return rowPublishes_; }

    void updateRows(double rowHeight, const QRectF& visible, double now, bool metal);
    void updateColumns(const QRectF& visible);
    // Publishes nothing more: queued publishes are dropped and the quiet wait ends.
    void stop();

private:
    void scheduleQuietUpdate();
    void publishSoon(bool& pending, std::function<void()> publish);

    kadro::Executor main_;
    ViewTimer quiet_;
    std::function<void()> onQuiet_;
    TimelineVirtualizer virtualizer_;
    RowVirtualizationWindow rowWindow_, gutterRowWindow_;
    ColumnVirtualizationWindow columnWindow_;
    bool pendingRowPublish_ = false, pendingGutterRowPublish_ = false, pendingColumnPublish_ = false;
    int rowPublishes_ = 0;
    std::shared_ptr<TimelineWindows*> self_; // weak handles of queued publishes
};

} // namespace norvi::editor
