#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineWindows.h"

#include <asio/post.hpp>

#include <chrono>

namespace norvi::editor {

TimelineWindows::TimelineWindows(kadro::Executor main, std::shared_ptr<kadro::Clock> clock,
                                 std::function<void()> onQuiet)
    : main_(main), quiet_(main, std::move(clock)), onQuiet_(std::move(onQuiet)),
      self_(std::make_shared<TimelineWindows*>(this)) {}

void TimelineWindows::updateRows(double rowHeight, const QRectF& visible, double now, bool metal) {
    switch (virtualizer_.updateRows(rowHeight, visible, now, metal)) {
    case TimelineVirtualizer::RowDecision::unchanged:
        return;
    case TimelineVirtualizer::RowDecision::waitForQuiet:
        return scheduleQuietUpdate();
    case TimelineVirtualizer::RowDecision::changed:
        break;
    }
    publishSoon(pendingRowPublish_, [this] {
        ++rowPublishes_;
        rowWindow_.setVisibleRows(virtualizer_.rows());
    });
    publishSoon(pendingGutterRowPublish_, [this] { gutterRowWindow_.setVisibleRows(virtualizer_.rows()); });
}

void TimelineWindows::scheduleQuietUpdate() {
    if (quiet_.isActive()) return;
    quiet_.schedule(std::chrono::milliseconds(120), [this] { onQuiet_(); });
}

void TimelineWindows::updateColumns(const QRectF& visible) {
    if (!virtualizer_.updateColumns(visible)) return;
    publishSoon(pendingColumnPublish_, [this] { columnWindow_.setVisiblePoints(virtualizer_.columns()); });
}

void TimelineWindows::stop() {
    quiet_.stop();
    self_.reset();
}

void TimelineWindows::publishSoon(bool& pending, std::function<void()> publish) {
    if (pending) return;
    pending = true;
    std::weak_ptr<TimelineWindows*> weak = self_;
    asio::post(main_, [weak, &pending, publish = std::move(publish)] {
        if (!weak.lock()) return;
        pending = false;
        publish();
    });
}

} // namespace norvi::editor
